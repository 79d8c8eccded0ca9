#include "transfer/send_wait_main.h"

namespace tarnwick::transfer {

SendWaitMain::SendWaitMain(toolkit::Application& app, toolkit::Form& mainForm,
                           TFormSendWait& waitForm, toolkit::Form& sendForm,
                           std::function<bool()> stillWanted)
    : shared_(std::make_shared<Shared>()) {
  thread_ = std::thread([&app, &mainForm, &waitForm, &sendForm,
                         stillWanted = std::move(stillWanted), shared = shared_] {
    Execute(app, mainForm, waitForm, sendForm, stillWanted, shared);
    // Abandoned before its last step: there is nobody left to tell.
    shared->finished = true;
  });
}

SendWaitMain::~SendWaitMain() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->abandoned = true;
  }
  shared_->stepDone.notify_all();
  thread_.join();
}

bool SendWaitMain::OnWindowThread(toolkit::Application& app, const std::shared_ptr<Shared>& shared,
                                  std::function<void()> step) {
  int ticket = 0;
  {
    std::lock_guard lock(shared->mutex);
    if (shared->abandoned) return false;
    ticket = ++shared->posted;
  }
  app.Post([shared, ticket, step = std::move(step)] {
    {
      // Abandoning happens on this thread too, so it cannot start while the
      // step runs.
      std::lock_guard lock(shared->mutex);
      if (shared->abandoned) return;
    }
    step();
    {
      std::lock_guard lock(shared->mutex);
      shared->done = ticket;
    }
    shared->stepDone.notify_all();
  });
  std::unique_lock lock(shared->mutex);
  shared->stepDone.wait(lock, [&] { return shared->abandoned || shared->done >= ticket; });
  return !shared->abandoned;
}

void SendWaitMain::Execute(toolkit::Application& app, toolkit::Form& mainForm,
                           TFormSendWait& waitForm, toolkit::Form& sendForm,
                           const std::function<bool()>& stillWanted,
                           const std::shared_ptr<Shared>& shared) {
  // Positions live on this thread's stack: two workers of quick presses of
  // "送信" may run at once.
  int mainLeft = 0, mainWidth = 0, mainTop = 0, mainHeight = 0;
  int dialogWidth = 0, dialogHeight = 0;
  const bool measured = OnWindowThread(app, shared, [&] {
    mainLeft = mainForm.Left();
    mainWidth = mainForm.Width();
    mainTop = mainForm.Top();
    mainHeight = mainForm.Height();
    dialogWidth = waitForm.Width();
    dialogHeight = waitForm.Height();
  });
  if (!measured) return;
  const int left = toolkit::CentredStart(mainLeft, mainWidth, dialogWidth);
  const int top = toolkit::CentredStart(mainTop, mainHeight, dialogHeight);
  const bool placed = OnWindowThread(app, shared, [&] {
    waitForm.SetLeft(left);
    waitForm.SetTop(top);
  });
  if (!placed) return;
  OnWindowThread(app, shared, [&] {
    // Set here, on the window thread, so whoever pumps it waiting for the
    // worker to be done sees the change.
    shared->finished = true;
    if (!stillWanted()) return;
    sendForm.SetEnabled(false);
    waitForm.Show();
  });
}

}  // namespace tarnwick::transfer
