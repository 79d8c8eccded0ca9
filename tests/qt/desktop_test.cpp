// How the program meets the desktop: Qt's own texts in Japanese, the screens
// a kept window position must fall on, the file dialogs' titles and filters,
// and the keys of the file menu.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "gui/window_program.h"
#include "qt/program_setup.h"
#include "qt/qt_dialogs.h"
#include "qt_tests.h"

using namespace tarnwick;

namespace {

// The program in a fresh folder with scripted dialogs, its windows made but
// not shown.
struct ProgramInFolder {
  // Removed with everything written into it when the struct goes, so each test starts with no
  // settings file.
  QTemporaryDir folder;
  toolkit::ScriptedDialogs dialogs;
  std::unique_ptr<qt::WindowProgram> windows;

  explicit ProgramInFolder(const QByteArray& positionFile = {}) {
    // Points ports 1 to 4 at a device path that does not exist, so making the program opens no
    // real serial port.
    for (int port = 1; port <= 4; ++port)
      qputenv(QByteArray("TARNWICK_COM") + QByteArray::number(port), "/nonexistent/tty");
    const std::string dir = folder.path().toStdString() + "/";
    // A default QByteArray is null, so no file is written; an empty but non-null array would write
    // an empty TARNWK.INI. The file must exist before the constructor below, which reads the kept
    // position.
    if (!positionFile.isNull()) {
      QFile file(folder.filePath("TARNWK.INI"));
      if (file.open(QIODevice::WriteOnly)) file.write(positionFile);
    }
    // The one temporary folder serves as every place the program uses, with TARNWK.INI inside it.
    windows = std::make_unique<qt::WindowProgram>(
        dialogs, app::ProgramPlaces{dir, dir + "TARNWK.INI", dir}, std::vector<std::string>{});
  }
  app::TFormSetDA128& Main() { return windows->Program().MainForm(); }
  qt::FormWindow& MainWindow() { return *windows->WindowOf(Main()); }
};

// The names a file dialog lists, sorted; empty until its folder is read.
QStringList ShownNames(QFileDialog& dialog) {
  auto* view = dialog.findChild<QListView*>("listView");
  // Before the dialog has read its folder there is no model yet; the empty list makes the QTRY
  // comparisons retry.
  if (!view || !view->model()) return {};
  QStringList names;
  for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
    names << view->model()->index(row, 0, view->rootIndex()).data().toString();
  // Sorted so the check does not depend on the model's row order; QString sorts by code point, so
  // "B.TWK" and "README" come before "a.at".
  names.sort();
  return names;
}

// Qt's own non-native dialog title for the mode, in whatever language is installed, so expected
// titles follow Qt's texts rather than fixed words.
QString QtsOwnTitle(QFileDialog::AcceptMode mode) {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(mode);
  return dialog.windowTitle();
}

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void qtsOwnTextsAreJapanese() {
    QTranslator translator;
    QVERIFY2(qt::LoadJapaneseQtTexts(translator), "qt6-translations-l10n is not installed");
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QString accept = dialog.labelText(QFileDialog::Accept);
    const QString reject = dialog.labelText(QFileDialog::Reject);
    // Removed before comparing: a failing QCOMPARE returns at once and would leave Qt's texts in
    // Japanese for later tests.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(accept, QString("開く(&O)"));
    QCOMPARE(reject, QString("キャンセル"));
  }

  void screenAreasAreWhatQtReports() {
    const std::vector<toolkit::ScreenRect> areas = qt::QtScreenAreas();
    // One area per screen, the first being that screen's available geometry.
    QCOMPARE(areas.size(), size_t(QGuiApplication::screens().size()));
    QVERIFY(!areas.empty());
    const QRect first = QGuiApplication::screens().first()->availableGeometry();
    QCOMPARE(areas[0], (toolkit::ScreenRect{first.x(), first.y(), first.width(), first.height()}));
  }

  void aPositionOffEveryScreenFallsBackToTheDesignPosition_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("another layout's far corner")
        << QByteArray("99999\r\n-99999\r\n") << QPoint(275, 176);
    QTest::newRow("far below the screen") << QByteArray("10\r\n5000\r\n") << QPoint(275, 176);
    QTest::newRow("on the screen") << QByteArray("10\r\n20\r\n") << QPoint(10, 20);
  }
  void aPositionOffEveryScreenFallsBackToTheDesignPosition() {
    QFETCH(QByteArray, file);
    QFETCH(QPoint, position);
    const qt::ScreenAreasFromQt screens;
    ProgramInFolder program(file);
    // A rejected position is replaced silently, with no message box.
    QVERIFY(program.dialogs.Boxes().empty());
    // The form has the position before it is shown, and the window takes it once exposed.
    QCOMPARE(QPoint(program.Main().Left(), program.Main().Top()), position);
    program.Main().Show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.MainWindow()));
    QCOMPARE(program.MainWindow().pos(), position);
  }

  void fileDialogsShowEveryFileAndSayWhatTheyAreFor_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("matching");
    const QStringList settingsFiles{"B.TWK", "office.twk"};
    QTest::newRow("open") << "Open1" << QtsOwnTitle(QFileDialog::AcceptOpen) << settingsFiles;
    QTest::newRow("save as") << "SaveAs1" << QtsOwnTitle(QFileDialog::AcceptSave) << settingsFiles;
    // The export's filter matches both "a.at" and "office.AT", so its suffix is matched regardless
    // of case.
    QTest::newRow("AT export") << "ATSaveAs1"
                               << "ATコマンドファイルの保存" << QStringList{"a.at", "office.AT"};
    // The export and Save As share a dialog: Save As has its own title back.
    QTest::newRow("save as after the export")
        << "ATSaveAs1 SaveAs1" << QtsOwnTitle(QFileDialog::AcceptSave) << settingsFiles;
  }
  void fileDialogsShowEveryFileAndSayWhatTheyAreFor() {
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(QStringList, matching);
    ProgramInFolder program;
    const QStringList everything{"B.TWK", "README", "a.at", "notes.txt", "office.AT", "office.twk"};
    for (const QString& name : everything) {
      QFile file(program.folder.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Several commands are clicked in order; "ATSaveAs1 SaveAs1" runs the export and then Save As,
    // and only the last file request is checked.
    for (const QString& name : command.split(' ')) {
      for (toolkit::MenuItem* item :
           {program.Main().Open1, program.Main().SaveAs1, program.Main().ATSaveAs1}) {
        if (item->Name() == name.toStdString()) QVERIFY(item->UserClick());
      }
    }
    QVERIFY(!program.dialogs.FileRequests().empty());
    QFileDialog dialog;
    // The recorded request is applied to a real QFileDialog to see its title and listing.
    qt::SetUpFileDialog(dialog, program.dialogs.FileRequests().back());
    QCOMPARE(dialog.windowTitle(), title);
    dialog.show();
    // The folder is read after the dialog shows, so the listing is polled for up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(ShownNames(dialog), matching, 10000);
    // The first filter is the command's own; the second lists every file.
    QCOMPARE(dialog.nameFilters().size(), 2);
    QCOMPARE(dialog.nameFilters()[1], QString("すべてのファイル (*)"));
    dialog.selectNameFilter(dialog.nameFilters()[1]);
    QTRY_COMPARE_WITH_TIMEOUT(ShownNames(dialog), everything, 10000);
  }

  void theFileMenusKeysReachItsCommands_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("savePrompt");  // else the save dialog
    QTest::newRow("Ctrl+N: New asks about the changes") << int(Qt::Key_N) << true;
    QTest::newRow("Ctrl+O: Open asks about the changes") << int(Qt::Key_O) << true;
    QTest::newRow("Ctrl+S: Save asks for a name") << int(Qt::Key_S) << false;
    QTest::newRow("Ctrl+Q: 終了 asks about the changes") << int(Qt::Key_Q) << true;
  }
  void theFileMenusKeysReachItsCommands() {
    QFETCH(int, key);
    QFETCH(bool, savePrompt);
    ProgramInFolder program;
    program.Main().Show();
    qt::FormWindow& window = program.MainWindow();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // With unsaved changes, New, Open and 終了 ask first, while Save of the untitled document asks
    // for a name.
    program.Main().MarkSettingsChanged();
    QTest::keyClick(&window, Qt::Key(key), Qt::ControlModifier);
    if (savePrompt) {
      // The scripted box's answer cancels, so no file dialog follows.
      QCOMPARE(program.dialogs.Boxes().size(), size_t(1));
      QCOMPARE(program.dialogs.Boxes()[0].text,
               std::string("(無題) は更新されています。保存しますか?"));
      QVERIFY(program.dialogs.FileRequests().empty());
    } else {
      QVERIFY(program.dialogs.Boxes().empty());
      QCOMPARE(program.dialogs.FileRequests().size(), size_t(1));
      QVERIFY(program.dialogs.FileRequests()[0].save);
    }
    // Cancelled: the program goes on with the changes.
    QVERIFY(!program.windows->Program().App().Terminated());
    QCOMPARE(program.Main().SettingsChanged, 1);
  }
};

// Gives main() the test object to run with the others.
std::unique_ptr<QObject> MakeDesktopTest() {
  return std::make_unique<DesktopTest>();
}

#include "desktop_test.moc"
