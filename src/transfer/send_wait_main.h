#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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
  // Tells a worker still under way to stop and joins it. Its steps wait on
  // their own signal rather than on the window thread, so this never
  // deadlocks and no worker outlives the windows it works on.
  ~SendWaitMain();
  SendWaitMain(const SendWaitMain&) = delete;
  SendWaitMain& operator=(const SendWaitMain&) = delete;

  bool Finished() const { return shared_->finished; }

 private:
  struct Shared {
    std::atomic<bool> finished{false};
    std::mutex mutex;
    std::condition_variable stepDone;
    bool abandoned = false;
    int posted = 0;  // steps handed to the window thread
    int done = 0;    // steps it has run
  };
  static void Execute(toolkit::Application& app, toolkit::Form& mainForm, TFormSendWait& waitForm,
                      toolkit::Form& sendForm, const std::function<bool()>& stillWanted,
                      const std::shared_ptr<Shared>& shared);
  // Runs step on the window thread and waits for it; false when the worker
  // was abandoned first.
  static bool OnWindowThread(toolkit::Application& app, const std::shared_ptr<Shared>& shared,
                             std::function<void()> step);

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace tarnwick::transfer
