// The real main window and its dialogs under Qt's own event loop: ending the
// program, the tool bar docked and floating, the version dialog's keys.
#include <sys/inotify.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <cstdio>
#include <memory>

#include "app/program.h"
#include "comm/port_access.h"
#include "gui/window_program.h"
#include "qt/qt_dialogs.h"
#include "qt_tests.h"

using namespace tarnwick;

namespace {

app::ProgramPlaces PlacesIn(const QString& folder) {
  const std::string dir = folder.toStdString() + "/";
  return {dir, dir + "TARNWK.INI", dir};
}

void KeepOffTheMachinesPorts() {
  for (int port = 1; port <= 4; ++port)
    qputenv(QByteArray("TARNWICK_COM") + QByteArray::number(port), "/nonexistent/tty");
}

// An environment variable set (or, given a null value, unset) for a scope.
class EnvironmentFor {
 public:
  EnvironmentFor(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) {
    Set(value);
  }
  ~EnvironmentFor() { Set(old_); }

 private:
  void Set(const QByteArray& value) {
    if (value.isNull()) {
      qunsetenv(name_);
    } else {
      qputenv(name_, value);
    }
  }
  const char* name_;
  QByteArray old_;
};

QAction* MenuAction(QMainWindow& window, const QString& caption) {
  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->text() == caption) return action;
  }
  return nullptr;
}

// The main window and its dialogs as the window program builds them, in a
// fresh folder, with scripted message boxes.
struct MainWindow {
  QTemporaryDir folder;
  toolkit::ScriptedDialogs dialogs;
  std::unique_ptr<qt::WindowProgram> windows;

  MainWindow() {
    KeepOffTheMachinesPorts();
    windows = std::make_unique<qt::WindowProgram>(dialogs, PlacesIn(folder.path()),
                                                  std::vector<std::string>{});
  }
  app::TFormSetDA128& Main() { return windows->Program().MainForm(); }
  qt::FormWindow& Window(const toolkit::Form& form) { return *windows->WindowOf(form); }
  bool Show() {
    Main().Show();
    return QTest::qWaitForWindowExposed(&Window(Main()));
  }
  QToolBar* ToolBar() {
    return qobject_cast<QToolBar*>(Window(Main()).WidgetFor(*Main().ToolbarMain));
  }
};

// What is wrong with the tool bar's items, or nothing: each must show whole
// inside the bar, to the right of the one before it.
QString ToolBarItemsProblem(QToolBar* bar) {
  QWidget* previous = nullptr;
  for (QAction* action : bar->actions()) {
    QWidget* item = bar->widgetForAction(action);
    if (!item) continue;
    const QString name = QString("%1 at %2..%3")
                             .arg(item->metaObject()->className())
                             .arg(item->x())
                             .arg(item->geometry().right());
    if (!item->isVisible()) return name + " is hidden";
    if (!bar->rect().contains(item->geometry())) return name + " is cut off by the bar's edge";
    if (previous && item->x() <= previous->geometry().right()) {
      return QString("%1 overlaps the %2 before it, at %3..%4")
          .arg(name)
          .arg(previous->metaObject()->className())
          .arg(previous->x())
          .arg(previous->geometry().right());
    }
    previous = item;
  }
  return {};
}

// Drags the tool bar by its handle to a point on the screen, the way a mouse
// does it: the press, the moves in steps and the release all go to the bar,
// which follows the pointer once it has come loose.
void DragToolBar(QToolBar* bar, QPoint to) {
  QStyleOptionToolBar option;
  option.initFrom(bar);
  option.state |= QStyle::State_Horizontal;
  option.features = QStyleOptionToolBar::Movable;
  const QPoint handle =
      bar->style()->subElementRect(QStyle::SE_ToolBarHandle, &option, bar).center();
  const QPoint from = bar->mapToGlobal(handle);
  QTest::mousePress(bar, Qt::LeftButton, {}, handle);
  constexpr int kSteps = 10;
  for (int step = 1; step <= kSteps; ++step)
    QTest::mouseMove(bar, bar->mapFromGlobal(from + (to - from) * step / kSteps));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFromGlobal(to));
}

// Counts the times a file in a folder is written whole (in place, or renamed
// into place). The kernel keeps the events until they are read.
class FileWrites {
 public:
  FileWrites(const QString& folder, const QString& name) : name_(name.toStdString()) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) {
      watch_ =
          inotify_add_watch(fd_, folder.toLocal8Bit().constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
  }
  ~FileWrites() {
    if (fd_ >= 0) close(fd_);
  }
  bool Watching() const { return watch_ >= 0; }
  int Count() {
    alignas(inotify_event) char buffer[4096];
    ssize_t length;
    while ((length = read(fd_, buffer, sizeof buffer)) > 0) {
      for (char* at = buffer; at < buffer + length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && name_ == event->name) {
          // A replacement is renamed into place before it is closed, so its close under the
          // file's name is the same write.
          const bool closesTheReplacement = (event->mask & IN_CLOSE_WRITE) && lastWasMove_;
          if (!closesTheReplacement) ++count_;
          lastWasMove_ = (event->mask & IN_MOVED_TO) != 0;
        }
        at += sizeof(inotify_event) + event->len;
      }
    }
    return count_;
  }

 private:
  std::string name_;
  int fd_ = -1;
  int watch_ = -1;
  int count_ = 0;
  bool lastWasMove_ = false;
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void exitEndsTheProcessOnce_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("prompts");
    QTest::newRow("menu, unchanged document") << "menu" << false << 0;
    QTest::newRow("menu, changed document not saved") << "menu" << true << 1;
    QTest::newRow("close box, changed document not saved") << "close-box" << true << 1;
  }
  void exitEndsTheProcessOnce() {
    QFETCH(QString, how);
    QFETCH(bool, changed);
    QFETCH(int, prompts);
    QTemporaryDir folder;
    FileWrites positionWrites(folder.path(), "TARNWK.INI");
    QVERIFY(positionWrites.Watching());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--exit-child", folder.path(), changed ? "changed" : "unchanged", how});
    QVERIFY(child.waitForStarted(10000));
    const bool ended = child.waitForFinished(20000);
    if (!ended) {
      child.kill();
      child.waitForFinished(10000);
    }
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    const int shown = output.count("prompt:");
    QVERIFY2(ended, qPrintable("the program is still running after " + QString::number(shown) +
                               " prompt(s)"));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(shown, prompts);
    QCOMPARE(positionWrites.Count(), 1);
  }

  void toolBarItemsStaySideBySide_data() {
    QTest::addColumn<QList<int>>("selections");
    QTest::addColumn<QString>("status");
    QTest::newRow("a port identified") << QList<int>{1} << "DA128 Firmware Version 2.30";
    QTest::newRow("identification failed") << QList<int>{1, -1} << "";
    QTest::newRow("a long version")
        << QList<int>{3}
        << "DA128 Firmware Version 2.30 Rev.B build 20260114 with a name far longer than the bar";
  }
  void toolBarItemsStaySideBySide() {
    QFETCH(QList<int>, selections);
    QFETCH(QString, status);
    MainWindow w;
    QVERIFY(w.Show());
    QToolBar* bar = w.ToolBar();
    QVERIFY(bar);
    // As the identification does it: the selector set from code, then the status text.
    for (int selection : selections) {
      w.Main().ComboBoxComm->SetItemIndex(selection);
      QCoreApplication::processEvents();
      const QString problem = ToolBarItemsProblem(bar);
      QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    w.Main().StatusBarSetDA128->SetSimpleText(status.toStdString());
    QCoreApplication::processEvents();
    const QString problem = ToolBarItemsProblem(bar);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  void aFloatingToolBarShowsEveryItemAndThePagesStay() {
    MainWindow w;
    QVERIFY(w.Show());
    qt::FormWindow& window = w.Window(w.Main());
    window.setAnimated(false);  // where the layout puts things, without waiting for the slide
    QToolBar* bar = w.ToolBar();
    QWidget* pages = window.WidgetFor(*w.Main().PageSetDA128);
    const QPoint pagesAt = pages->mapTo(&window, QPoint(0, 0));
    w.Main().ComboBoxComm->SetItemIndex(1);

    DragToolBar(bar, window.frameGeometry().topLeft() + QPoint(150, -150));
    QVERIFY(bar->isFloating());
    QCoreApplication::processEvents();
    QCOMPARE(pages->mapTo(&window, QPoint(0, 0)), pagesAt);
    const QString problem = ToolBarItemsProblem(bar);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    auto* overflow = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
    QVERIFY(!overflow || !overflow->isVisible());

    // Back in the dock it is the dock's strip again.
    DragToolBar(bar, window.mapToGlobal(QPoint(300, window.menuWidget()->height() + 8)));
    QVERIFY(!bar->isFloating());
    QCoreApplication::processEvents();
    QCOMPARE(bar->height(), w.Main().ToolbarMain->Bounds().height);
    QCOMPARE(pages->mapTo(&window, QPoint(0, 0)), pagesAt);
    const QString docked = ToolBarItemsProblem(bar);
    QVERIFY2(docked.isEmpty(), qPrintable(docked));
  }

  void enterClosesTheVersionDialogAsOkDoes() {
    MainWindow w;
    QVERIFY(w.Show());
    auto& dialog = w.windows->Program().VersionForm();
    qt::FormWindow& window = w.Window(dialog);
    qt::FormWindow& mainWindow = w.Window(w.Main());
    QWidget* ok = window.WidgetFor(*dialog.VersionButton);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      // The user comes from the main window; without a window manager nobody
      // hands it the activation back when the dialog goes.
      mainWindow.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
      QVERIFY(w.Main().About1->UserClick());
      QVERIFY(QTest::qWaitForWindowActive(&window));
      QCOMPARE(QApplication::focusWidget(), ok);
      QTest::keyClick(QApplication::focusWidget(), key);
      QVERIFY(!dialog.Visible());
      QVERIFY(!window.isVisible());
      QVERIFY(w.Main().Enabled());
    }
  }

  void thePortDialogFitsAndItsOkRenamesTheSelectorsPorts() {
    QTemporaryDir config;
    EnvironmentFor test("XDG_CONFIG_HOME", config.path().toUtf8());
    MainWindow w;
    EnvironmentFor noVariable("TARNWICK_COM1", {});
    QVERIFY(w.Show());
    auto& dialog = w.windows->Program().PortAssignmentForm();
    qt::FormWindow& window = w.Window(dialog);
    QAction* item = MenuAction(w.Window(w.Main()), "ｼﾘｱﾙﾎﾟｰﾄの割り当て(&P)...");
    QVERIFY(item);
    item->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!w.Main().Enabled());

    // Every control shows whole, inside the window and clear of the others.
    const QRect client(0, 0, dialog.ClientWidth(), dialog.ClientHeight());
    std::vector<std::pair<QString, QRect>> placed;
    for (const auto& child : dialog.Children()) {
      QWidget* widget = window.WidgetFor(*child);
      QVERIFY(widget);
      const QRect at(widget->mapTo(&window, QPoint(0, 0)), widget->size());
      const QString name = QString::fromStdString(child->Name());
      QVERIFY2(client.contains(at), qPrintable(name + " is cut off"));
      if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap()) {
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(name + " is too narrow for its caption"));
      }
      for (const auto& [other, rect] : placed) {
        QVERIFY2(!rect.intersects(at), qPrintable(name + " overlaps " + other));
      }
      placed.emplace_back(name, at);
    }

    // The longest advice there is still shows whole.
    dialog.AccessLabel->SetCaption(
        comm::AccessAdvice({comm::AccessProblem::kNotInGroup, "dialout"},
                           "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ123-if00-port0"));
    auto* advice = qobject_cast<QLabel*>(window.WidgetFor(*dialog.AccessLabel));
    QVERIFY(advice->wordWrap());
    QVERIFY(advice->heightForWidth(advice->width()) <= advice->height());

    auto* box = qobject_cast<QComboBox*>(window.WidgetFor(*dialog.PortPathBox[0]));
    QVERIFY(box);
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, "/dev/pts/42");
    QTest::keyClick(box, Qt::Key_Return);  // OK is the default button
    QVERIFY(!window.isVisible());
    QVERIFY(w.Main().Enabled());
    auto* selector = qobject_cast<QComboBox*>(w.Window(w.Main()).WidgetFor(*w.Main().ComboBoxComm));
    QVERIFY(selector);
    QCOMPARE(selector->itemData(0, Qt::ToolTipRole).toString(), QString("/dev/pts/42"));
    QFile file(config.path() + "/tarnwick/ports.conf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("COM1=/dev/pts/42\r\n"));
  }
};

std::unique_ptr<QObject> MakeMainWindowTest() {
  return std::make_unique<MainWindowTest>();
}

namespace {

// Answers each message box No once its own loop runs, and says it was there.
class PromptAnswerer : public QObject {
 public:
  PromptAnswerer() { qApp->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box && event->type() == QEvent::Show) {
      std::printf("prompt: %s\n", box->text().toUtf8().constData());
      std::fflush(stdout);
      QTimer::singleShot(0, box, [box] {
        // A box without No (an error) is answered too, so the count tells.
        QAbstractButton* answer = box->buttons().value(0);
        for (QAbstractButton* button : box->buttons()) {
          if (box->buttonRole(button) == QMessageBox::NoRole) answer = button;
        }
        if (answer) answer->click();
      });
    }
    return false;
  }
};

}  // namespace

int RunExitChild(int argc, char** argv) {
  if (argc < 5) return 2;
  KeepOffTheMachinesPorts();
  qt::QtDialogs dialogs;
  qt::WindowProgram windows(dialogs, PlacesIn(QString::fromLocal8Bit(argv[2])), {});
  app::TFormSetDA128& main = windows.Program().MainForm();
  if (std::string(argv[3]) == "changed") main.MarkSettingsChanged();
  qt::FormWindow* window = windows.WindowOf(main);
  QAction* exit = MenuAction(*window, "終了(&X)");
  if (!exit) return 3;
  PromptAnswerer answerer;
  if (std::string(argv[4]) == "menu") {
    QTimer::singleShot(0, exit, &QAction::trigger);
  } else {
    QTimer::singleShot(0, window, &QWidget::close);
  }
  return windows.Exec();
}

#include "main_window_test.moc"
