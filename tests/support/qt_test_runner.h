// Runs several QtTest classes in one executable.
#pragma once

#include <QObject>
#include <QtTest>
#include <algorithm>
#include <vector>

namespace tarnwick::testing {

inline bool HasFunction(const QObject& test, const char* arg) {
  QByteArray name(arg);
  const int tag = name.indexOf(':');  // "function:row"
  if (tag >= 0) name.truncate(tag);
  return test.metaObject()->indexOfMethod(name + "()") >= 0;
}

// Runs every class; a test function named on the command line goes to the
// class that has it, and a class that has none of the named ones is skipped.
inline int RunQtTests(const std::vector<QObject*>& tests, int argc, char** argv) {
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

}  // namespace tarnwick::testing
