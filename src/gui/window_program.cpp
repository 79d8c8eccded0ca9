#include "gui/window_program.h"

#include <QApplication>

#include "qt/pictures.h"

namespace tarnwick::qt {

WindowProgram::WindowProgram(toolkit::Dialogs& dialogs, app::ProgramPlaces places,
                             const std::vector<std::string>& args)
    : program_(dialogs, dispatcher_, std::move(places), args) {
  // The main form has run its close handler and decided to end, so the loop
  // ends outright. quit() would first ask every window to close: the main
  // window passes that to the form, which runs the handler a second time (a
  // second save prompt, a second position write), and the window, closed only
  // through the model, stays and so cancels the quit.
  program_.App().OnTerminate([] { QCoreApplication::exit(0); });
  // Qt's own boxes and file dialogs take the application's icon; the desktop
  // entry's name lets a Wayland compositor, which ignores window icons, find
  // the entry and show its icon for our windows.
  QGuiApplication::setWindowIcon(PictureIcon("program", 32));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tarnwick.Tarnwick"));
  for (toolkit::Form* form : program_.App().Forms())
    windows_.push_back(std::make_unique<FormWindow>(*form));
}

std::vector<FormWindow*> WindowProgram::Windows() const {
  std::vector<FormWindow*> windows;
  for (const auto& window : windows_)
    windows.push_back(window.get());
  return windows;
}

FormWindow* WindowProgram::WindowOf(const toolkit::Form& form) const {
  for (const auto& window : windows_) {
    if (&window->Model() == &form) return window.get();
  }
  return nullptr;
}

int WindowProgram::Exec() {
  program_.MainForm().Show();
  return program_.App().Terminated() ? 0 : QApplication::exec();
}

}  // namespace tarnwick::qt
