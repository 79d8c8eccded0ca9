#include <QApplication>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <vector>

#include "qt_tests.h"

namespace {

bool HasFunction(const QObject& test, const char* arg) {
  QByteArray name(arg);
  const int tag = name.indexOf(':');  // "function:row"
  if (tag >= 0) name.truncate(tag);
  return test.metaObject()->indexOfMethod(name + "()") >= 0;
}

// Runs every class; a test function named on the command line goes to the
// class that has it, and a class that has none of the named ones is skipped.
int RunAll(const std::vector<QObject*>& tests, int argc, char** argv) {
  int failed = 0;
  for (QObject* test : tests) {
    std::vector<char*> args{argv[0]};
    bool named = false;
    bool mine = false;
    for (int i = 1; i < argc; ++i) {
      const bool function = std::any_of(tests.begin(), tests.end(),
                                        [&](QObject* t) { return HasFunction(*t, argv[i]); });
      if (!function) {
        args.push_back(argv[i]);
      } else {
        named = true;
        if (HasFunction(*test, argv[i])) {
          args.push_back(argv[i]);
          mine = true;
        }
      }
    }
    if (named && !mine) continue;
    failed += QTest::qExec(test, static_cast<int>(args.size()), args.data());
  }
  return failed;
}

}  // namespace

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
  return RunAll({renderer.get(), controlKinds.get(), barsAndMenus.get(), mainWindow.get(),
                 desktop.get(), pictures.get()},
                argc, argv);
}
