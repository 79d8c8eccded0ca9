/*
 * Runs every Qt test object of the suite inside one QApplication that assumes 96 DPI. Started with
 * "--exit-child" as its first argument, the same executable acts instead as the child process of
 * the main window's exit test: it runs that program and returns its exit code. The test objects
 * are built only on the normal path.
 */
#include <QApplication>
#include <QtTest>
#include <cstring>

#include "qt_tests.h"
#include "support/qt_test_runner.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setAttribute(Qt::AA_Use96Dpi, true);
  if (argc > 1 && std::strcmp(argv[1], "--exit-child") == 0) return RunExitChild(argc, argv);
  const std::unique_ptr<QObject> renderer = MakeRendererTest();
  const std::unique_ptr<QObject> controlKinds = MakeControlKindsTest();
  const std::unique_ptr<QObject> barsAndMenus = MakeBarsAndMenusTest();
  const std::unique_ptr<QObject> mainWindow = MakeMainWindowTest();
  const std::unique_ptr<QObject> desktop = MakeDesktopTest();
  const std::unique_ptr<QObject> pictures = MakePicturesTest();
  const std::unique_ptr<QObject> openedChanges = MakeOpenedChangesTest();
  const std::unique_ptr<QObject> startupArguments = MakeStartupArgumentsTest();
  return tarnwick::testing::RunQtTests(
      {renderer.get(), controlKinds.get(), barsAndMenus.get(), mainWindow.get(), desktop.get(),
       pictures.get(), openedChanges.get(), startupArguments.get()},
      argc, argv);
}
