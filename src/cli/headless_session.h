#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/program.h"
#include "toolkit/toolkit.h"

namespace tarnwick::cli {

// Exit statuses of every command.
enum ExitCode { kSuccess = 0, kDeviceFailed = 1, kUsage = 2, kFileError = 3 };

// The window's own forms, run without a screen: message boxes are recorded
// (and their texts become the command's errors), the window thread is this
// thread, pumped while a command waits for the device.
class HeadlessSession {
 public:
  HeadlessSession();

  app::Program& Program() { return *program_; }
  app::TFormSetDA128& Main() { return program_->MainForm(); }
  toolkit::ScriptedDialogs& Dialogs() { return dialogs_; }

  // Pumps the window thread until done() holds; false after the time-out.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  // The texts of the boxes shown since the last call, written to standard
  // error (except those with the caption `skip`); true when there were any.
  bool ReportBoxes(std::string_view skip = {});
  size_t BoxCount() const { return dialogs_.Boxes().size(); }
  std::string LastBoxText() const;

  // "--port N" and "--port COMN" mean COM N as in the window; anything else
  // with a "/" or "\\" is a device path, used as COM1.
  static int UsePort(const std::string& port);

 private:
  toolkit::ScriptedDialogs dialogs_;
  toolkit::ManualDispatcher dispatcher_;
  std::unique_ptr<app::Program> program_;
  size_t reported_ = 0;
};

}  // namespace tarnwick::cli
