// The box Open shows for the text values it had to change, as a real Qt box in
// Qt's own event loop: once, whole on the screen, and the document changed.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <memory>
#include <optional>
#include <variant>

#include "app/program.h"
#include "gui/window_program.h"
#include "qt/qt_dialogs.h"
#include "qt_tests.h"

using namespace tarnwick;

namespace {

// Real message boxes; the open dialog answers with the file at once.
class BoxesAndAChosenFile : public toolkit::Dialogs {
 public:
  explicit BoxesAndAChosenFile(std::string file) : file_(std::move(file)) {}
  toolkit::MsgResult MessageBox(const std::string& text, const std::string& caption,
                                toolkit::MsgIcon icon, toolkit::MsgButtons buttons) override {
    return boxes_.MessageBox(text, caption, icon, buttons);
  }
  std::optional<std::string> FileDialog(const toolkit::FileDialogRequest&) override {
    return file_;
  }

 private:
  qt::QtDialogs boxes_;
  std::string file_;
};

// Notes every message box that comes up, what is wrong with how it shows,
// and answers it with its OK as a user would.
class BoxWatcher : public QObject {
 public:
  BoxWatcher() { qApp->installEventFilter(this); }
  ~BoxWatcher() override { qApp->removeEventFilter(this); }
  QStringList texts;
  QStringList problems;

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (!box || event->type() != QEvent::Show) return false;
    texts << box->text();
    // Once the box has its final size.
    QTimer::singleShot(0, box, [this, box] {
      const QString problem = HowItShows(*box);
      if (!problem.isEmpty()) problems << problem;
      if (QAbstractButton* ok = box->buttons().value(0)) QTest::mouseClick(ok, Qt::LeftButton);
      if (box->isVisible()) box->done(0);
    });
    return false;
  }

 private:
  static QString HowItShows(QMessageBox& box) {
    const QRect screen = box.screen()->availableGeometry();
    // Where it goes is the window manager's business; it must fit.
    const QSize size = box.frameGeometry().size();
    if (size.width() > screen.width() || size.height() > screen.height()) {
      return QString("the box (%1 x %2) is larger than the screen")
          .arg(size.width())
          .arg(size.height());
    }
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    if (!label) return "no text label";
    if (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                          : label->sizeHint().width() > label->width()) {
      return "the text is cut off";
    }
    for (QAbstractButton* button : box.buttons()) {
      if (!button->isVisible() ||
          !box.rect().contains(QRect(button->mapTo(&box, QPoint(0, 0)), button->size()))) {
        return "a button is outside the box";
      }
    }
    return {};
  }
};

app::ProgramPlaces PlacesIn(const QTemporaryDir& folder) {
  const std::string dir = folder.path().toStdString() + "/";
  return {dir, dir + "TARNWK.INI", dir};
}

// Every text setting of both halves holding a control character and a byte
// that is no character: the longest box there can be.
std::string EveryTextBroken(app::TFormSetDA128& main) {
  const auto list = [](const std::vector<settings::CatalogueRow>& rows) {
    std::string codes;
    for (const auto& row : rows) {
      if (std::holds_alternative<settings::TextRow>(row.setting)) codes += row.code + "a\x01\xFF,";
    }
    return codes;
  };
  return list(main.Data().Rows()) + "\r\n" + list(main.Analog().Rows()) + "\r\n1.71\r\n";
}

}  // namespace

class OpenedChangesTest : public QObject {
  Q_OBJECT

 private slots:
  void theBoxComesOnceWholeAndTheDocumentIsChanged_data() {
    QTest::addColumn<QString>("file");  // "every text": every text setting broken
    QTest::addColumn<bool>("atStartUp");
    QTest::addColumn<int>("boxes");
    QTest::newRow("a control character, by Open") << "21a\tb,\r\n\r\n1.71\r\n" << false << 1;
    QTest::newRow("every text setting broken, by Open") << "every text" << false << 1;
    QTest::newRow("every text setting broken, at start-up") << "every text" << true << 1;
    QTest::newRow("a clean file, by Open") << "21ab,\r\n\r\n1.71\r\n" << false << 0;
  }
  void theBoxComesOnceWholeAndTheDocumentIsChanged() {
    QFETCH(QString, file);
    QFETCH(bool, atStartUp);
    QFETCH(int, boxes);
    for (int port = 1; port <= 4; ++port)
      qputenv(QByteArray("TARNWICK_COM") + QByteArray::number(port), "/nonexistent/tty");
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/opened.TWK";
    std::string bytes = file.toStdString();
    if (file == "every text") {
      // The rows come from a program of their own, before the file exists.
      toolkit::ScriptedDialogs quiet;
      qt::WindowProgram rows(quiet, PlacesIn(folder), {});
      bytes = EveryTextBroken(rows.Program().MainForm());
    }
    std::ofstream(path, std::ios::binary) << bytes;

    BoxWatcher watcher;
    BoxesAndAChosenFile dialogs(path);
    qt::WindowProgram windows(
        dialogs, PlacesIn(folder),
        atStartUp ? std::vector<std::string>{path} : std::vector<std::string>{});
    app::TFormSetDA128& main = windows.Program().MainForm();
    qt::FormWindow& window = *windows.WindowOf(main);
    main.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!atStartUp) {
      QAction* open = nullptr;
      for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == "開く(&O)...") open = action;
      }
      QVERIFY(open);
      open->trigger();
    }
    // The box is modal: Open (and start-up) went on only once it was answered.
    QCOMPARE(QString::fromStdString(main.DocumentPath), QString::fromStdString(path));
    QCOMPARE(watcher.texts.size(), boxes);
    QVERIFY2(watcher.problems.isEmpty(), qPrintable(watcher.problems.join("; ")));
    const QString shownAs = boxes ? "opened.TWK(変更) - Tarnwick" : "opened.TWK - Tarnwick";
    QCOMPARE(window.windowTitle(), shownAs);
    QCOMPARE(main.SettingsChanged, boxes);
  }
};

std::unique_ptr<QObject> MakeOpenedChangesTest() {
  return std::make_unique<OpenedChangesTest>();
}

#include "opened_changes_test.moc"
