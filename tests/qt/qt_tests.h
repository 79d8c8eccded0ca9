#pragma once

#include <QObject>
#include <memory>

// The QtTest classes of test_qt.
std::unique_ptr<QObject> MakeRendererTest();
std::unique_ptr<QObject> MakeControlKindsTest();
std::unique_ptr<QObject> MakeBarsAndMenusTest();
std::unique_ptr<QObject> MakeMainWindowTest();
std::unique_ptr<QObject> MakeDesktopTest();
std::unique_ptr<QObject> MakePicturesTest();
std::unique_ptr<QObject> MakeOpenedChangesTest();
std::unique_ptr<QObject> MakeStartupArgumentsTest();

// The window program as a child process of the exit test: started with
// "--exit-child FOLDER changed|unchanged menu|close-box", it marks the
// document changed or not, chooses ﾌｧｲﾙ → 終了 or closes the main window once
// its loop runs, answers every message box No and prints one "prompt:" line
// per box.
int RunExitChild(int argc, char** argv);
