#include "transfer/send_wait_main.h"

namespace tarnwick::transfer {

SendWaitMain::SendWaitMain(toolkit::Application& app, toolkit::Form& mainForm,
                           TFormSendWait& waitForm, toolkit::Form& sendForm,
                           std::function<bool()> stillWanted)
    : shared_(std::make_shared<Shared>()) {
  thread_ = std::thread([&app, &mainForm, &waitForm, &sendForm,
                         stillWanted = std::move(stillWanted), shared = shared_] {
    Execute(app, mainForm, waitForm, sendForm, stillWanted, shared);
    shared->finished = true;
  });
}

SendWaitMain::~SendWaitMain() {
  shared_->abandoned = true;
  if (shared_->finished) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

void SendWaitMain::Execute(toolkit::Application& app, toolkit::Form& mainForm,
                           TFormSendWait& waitForm, toolkit::Form& sendForm,
                           const std::function<bool()>& stillWanted,
                           const std::shared_ptr<Shared>& shared) {
  // Positions live on this thread's stack: two workers of quick presses of
  // "送信" may run at once.
  int mainLeft = 0, mainWidth = 0, mainTop = 0, mainHeight = 0;
  int dialogWidth = 0, dialogHeight = 0;
  // A step that never ran (the window thread dropped it on its way out) ends
  // the worker as surely as one that found the dialogs gone.
  bool ran = false;
  app.Invoke([&] {
    if (shared->abandoned) return;
    ran = true;
    mainLeft = mainForm.Left();
    mainWidth = mainForm.Width();
    mainTop = mainForm.Top();
    mainHeight = mainForm.Height();
    dialogWidth = waitForm.Width();
    dialogHeight = waitForm.Height();
  });
  if (!ran) return;
  const int left = mainLeft + mainWidth / 2 - dialogWidth / 2;
  const int top = mainTop + mainHeight / 2 - dialogHeight / 2;
  ran = false;
  app.Invoke([&] {
    if (shared->abandoned) return;
    ran = true;
    waitForm.SetLeft(left);
    waitForm.SetTop(top);
  });
  if (!ran) return;
  app.Invoke([&] {
    if (shared->abandoned || !stillWanted()) return;
    sendForm.SetEnabled(false);
    waitForm.Show();
  });
}

}  // namespace tarnwick::transfer
