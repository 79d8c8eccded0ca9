// The program's pictures: every window shows the scalable SVG that the
// desktop entry names, and the tool bar's pictures are drawn for the screen's
// pixel ratio, so they stay sharp on a screen scaled to 150 % or 200 %.
#include <QAction>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "gui/window_program.h"
#include "qt/pictures.h"
#include "qt_tests.h"

using namespace tarnwick;

namespace {

// The window program in a fresh folder, its windows made but not shown.
struct Windows {
  QTemporaryDir folder;
  toolkit::ScriptedDialogs dialogs;
  std::unique_ptr<qt::WindowProgram> program;

  Windows() {
    for (int port = 1; port <= 4; ++port)
      qputenv(QByteArray("TARNWICK_COM") + QByteArray::number(port), "/nonexistent/tty");
    const std::string dir = folder.path().toStdString() + "/";
    program = std::make_unique<qt::WindowProgram>(
        dialogs, app::ProgramPlaces{dir, dir + "TARNWK.INI", dir}, std::vector<std::string>{});
  }
  qt::FormWindow& Main() { return *program->WindowOf(program->Program().MainForm()); }
  QList<QAction*> ToolBarPictures() {
    QList<QAction*> pictures;
    for (QToolBar* bar : Main().findChildren<QToolBar*>()) {
      for (QAction* action : bar->actions()) {
        if (!action->icon().isNull()) pictures << action;
      }
    }
    return pictures;
  }
};

QImage Shown(const QIcon& icon, int size, QIcon::Mode mode = QIcon::Normal) {
  return icon.pixmap(QSize(size, size), 1.0, mode).toImage();
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void everyWindowShowsTheProgramsSvg() {
    Windows windows;
    const QIcon svg(QString::fromLatin1(qt::kProgramIconResource));
    // Drawn whole at a size far from any bitmap's: it is the SVG, and Qt can
    // draw it.
    QVERIFY2(Shown(svg, 256).size() == QSize(256, 256),
             "the built-in SVG does not draw: is libqt6svg6 (Qt's SVG icon plugin) there?");
    QCOMPARE(Shown(windows.Main().windowIcon(), 256), Shown(svg, 256));
    // Qt's own message boxes and file dialogs take the application's.
    QCOMPARE(Shown(QGuiApplication::windowIcon(), 64), Shown(svg, 64));
  }

  void toolBarPicturesAreDrawnForThePixelRatio() {
    Windows windows;
    const QList<QAction*> pictures = windows.ToolBarPictures();
    QVERIFY(!pictures.isEmpty());
    for (QAction* action : pictures) {
      for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        for (qreal ratio : {1.0, 1.5, 2.0}) {
          const QPixmap pixmap = action->icon().pixmap(QSize(16, 16), ratio, mode);
          QCOMPARE(pixmap.size(), QSize(16, 16) * ratio);
          QCOMPARE(pixmap.devicePixelRatio(), ratio);
        }
      }
    }
  }

  void disabledToolBarPicturesLookDisabled() {
    Windows windows;
    for (QAction* action : windows.ToolBarPictures())
      QVERIFY(Shown(action->icon(), 16, QIcon::Disabled) != Shown(action->icon(), 16));
  }
};

std::unique_ptr<QObject> MakePicturesTest() {
  return std::make_unique<PicturesTest>();
}

#include "pictures_test.moc"
