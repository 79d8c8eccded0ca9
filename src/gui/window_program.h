#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "qt/form_window.h"
#include "qt/qt_dispatcher.h"

namespace tarnwick::qt {

// The program with every form rendered as a Qt window, and the program's end
// tied to the end of Qt's event loop. The window program and its tests start
// here alike.
class WindowProgram {
 public:
  WindowProgram(toolkit::Dialogs& dialogs, app::ProgramPlaces places,
                const std::vector<std::string>& args);

  app::Program& Program() { return program_; }
  // In the order the program created the forms: the main window first.
  std::vector<FormWindow*> Windows() const;
  FormWindow* WindowOf(const toolkit::Form& form) const;

  // Shows the main window and runs the event loop until the program ends.
  int Exec();

 private:
  QtDispatcher dispatcher_;
  app::Program program_;
  // After the program: the windows observe its controls, so they go first.
  std::vector<std::unique_ptr<FormWindow>> windows_;
};

}  // namespace tarnwick::qt
