#include "toolkit/application.h"

#include <exception>

#include "toolkit/errors.h"
#include "toolkit/form.h"

namespace tarnwick::toolkit {

Application::Application(Dialogs& dialogs, Dispatcher& dispatcher)
    : dialogs_(dialogs), dispatcher_(dispatcher) {}

void Application::SetTitle(const std::string& title) {
  title_ = title;
  for (auto& observer : titleObservers_)
    observer();
}

void Application::RegisterForm(Form& form) {
  if (!mainForm_) mainForm_ = &form;
  forms_.push_back(&form);
}

void Application::Guard(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

void Application::ShowException(const std::exception& error) {
  dialogs_.MessageBox(UserText(error), title_, MsgIcon::kError, MsgButtons::kOk);
}

void Application::Post(std::function<void()> fn) {
  dispatcher_.Post([this, fn = std::move(fn)] { Guard(fn); });
}

void Application::Invoke(std::function<void()> fn) {
  dispatcher_.Invoke([this, fn = std::move(fn)] { Guard(fn); });
}

void Application::PostDelayed(std::chrono::milliseconds delay, std::function<void()> fn) {
  dispatcher_.PostDelayed(delay, [this, fn = std::move(fn)] { Guard(fn); });
}

void Application::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  for (auto& observer : terminateObservers_)
    observer();
}

}  // namespace tarnwick::toolkit
