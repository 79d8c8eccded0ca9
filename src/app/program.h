#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/port_assignment_form.h"
#include "app/program_directory.h"
#include "app/version_form.h"
#include "comm/port_discovery.h"
#include "toolkit/toolkit.h"
#include "transfer/send_form.h"
#include "transfer/send_wait_form.h"

namespace tarnwick::app {

// The program's windows, created in the order the program entry gives: the
// main window (which runs its creation handler), the send dialog, the version
// dialog, the progress dialog and the port assignment dialog. The window
// itself, the CLI and the tests all start from here.
class Program {
 public:
  Program(toolkit::Dialogs& dialogs, toolkit::Dispatcher& dispatcher, ProgramPlaces places,
          const std::vector<std::string>& args);

  toolkit::Application& App() { return app_; }
  TFormSetDA128& MainForm() { return *mainForm_; }
  transfer::TFormSendDA128& SendForm() { return *sendForm_; }
  TFormDA128Version& VersionForm() { return *versionForm_; }
  transfer::TFormSendWait& SendWaitForm() { return *sendWaitForm_; }
  TFormPortAssignment& PortAssignmentForm() { return *portAssignmentForm_; }

 private:
  toolkit::Application app_;
  std::unique_ptr<TFormSetDA128> mainForm_;
  std::unique_ptr<transfer::TFormSendDA128> sendForm_;
  std::unique_ptr<TFormDA128Version> versionForm_;
  std::unique_ptr<transfer::TFormSendWait> sendWaitForm_;
  comm::SystemPortLister portLister_;
  std::unique_ptr<TFormPortAssignment> portAssignmentForm_;
};

}  // namespace tarnwick::app
