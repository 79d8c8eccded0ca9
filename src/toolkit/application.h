#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/dialogs.h"
#include "toolkit/dispatcher.h"

namespace tarnwick::toolkit {

class Form;

// What belongs to the program as a whole rather than to one window: the title
// in the task bar, the main form, the standard error box, the end of the
// program.
class Application {
 public:
  Application(Dialogs& dialogs, Dispatcher& dispatcher);

  Dialogs& GetDialogs() { return dialogs_; }
  Dispatcher& GetDispatcher() { return dispatcher_; }

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);

  // The first form created becomes the main form; closing it ends the program.
  Form* MainForm() const { return mainForm_; }
  void RegisterForm(Form& form);
  const std::vector<Form*>& Forms() const { return forms_; }

  // Runs fn; an exception escaping it is shown in the standard error box
  // (its text, the application title as caption, one OK button).
  void Guard(const std::function<void()>& fn);
  void ShowException(const std::exception& error);

  // Work for the window thread from any thread, guarded like a handler.
  void Post(std::function<void()> fn);
  void Invoke(std::function<void()> fn);
  void PostDelayed(std::chrono::milliseconds delay, std::function<void()> fn);

  void Terminate();
  bool Terminated() const { return terminated_; }

  using Observer = std::function<void()>;
  void OnTitleChange(Observer observer) { titleObservers_.push_back(std::move(observer)); }
  void OnTerminate(Observer observer) { terminateObservers_.push_back(std::move(observer)); }

 private:
  Dialogs& dialogs_;
  Dispatcher& dispatcher_;
  std::string title_;
  Form* mainForm_ = nullptr;
  std::vector<Form*> forms_;
  bool terminated_ = false;
  std::vector<Observer> titleObservers_;
  std::vector<Observer> terminateObservers_;
};

}  // namespace tarnwick::toolkit
