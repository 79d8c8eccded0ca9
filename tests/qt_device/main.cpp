/*
 * Builds the QApplication before both device test objects and returns the runner's result as the
 * exit status.
 */
#include <QApplication>

#include "qt_device_tests.h"
#include "support/qt_test_runner.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::unique_ptr<QObject> deviceMenu = MakeDeviceMenuTest();
  const std::unique_ptr<QObject> sendWindow = MakeSendWindowTest();
  return tarnwick::testing::RunQtTests({deviceMenu.get(), sendWindow.get()}, argc, argv);
}
