#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "toolkit/toolkit.h"
#include "transfer/send_wait_form.h"

namespace tarnwick::transfer {

// The short-lived worker that brings the progress dialog up: it centres the
// dialog on the main window, disables the send dialog and shows the progress
// dialog, each step on the window thread while it waits. It starts at once.
class SendWaitMain {
 public:
  // `stillWanted` runs on the window thread before the last step; when it
  // says no (the transfer has already finished, or was abandoned) neither
  // dialog is touched.
  SendWaitMain(toolkit::Application& app, toolkit::Form& mainForm, TFormSendWait& waitForm,
               toolkit::Form& sendForm, std::function<bool()> stillWanted);
  // Joins a finished worker. One still waiting for the window thread cannot
  // be joined from it: it is told to stop and left to end alone.
  ~SendWaitMain();
  SendWaitMain(const SendWaitMain&) = delete;
  SendWaitMain& operator=(const SendWaitMain&) = delete;

  bool Finished() const { return shared_->finished; }

 private:
  struct Shared {
    std::atomic<bool> finished{false};
    // Written and read on the window thread only, so the steps see it.
    bool abandoned = false;
  };
  static void Execute(toolkit::Application& app, toolkit::Form& mainForm, TFormSendWait& waitForm,
                      toolkit::Form& sendForm, const std::function<bool()>& stillWanted,
                      const std::shared_ptr<Shared>& shared);

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace tarnwick::transfer
