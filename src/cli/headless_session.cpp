#include "cli/headless_session.h"

#include <iostream>

#include "cli/cli_args.h"
#include "comm/port_assignment.h"
#include "toolkit/environment.h"

namespace tarnwick::cli {

HeadlessSession::HeadlessSession() {
  program_ = std::make_unique<app::Program>(dialogs_, dispatcher_, app::PlacesOfThisProgram(),
                                            std::vector<std::string>{});
  // What start-up had to say (a broken window-position file) is the window's
  // business, not the command's.
  reported_ = dialogs_.Boxes().size();
}

bool HeadlessSession::PumpUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds timeout) {
  return dispatcher_.RunUntil(done, timeout);
}

bool HeadlessSession::ReportBoxes(std::string_view skip) {
  const auto& boxes = dialogs_.Boxes();
  const bool any = boxes.size() > reported_;
  for (; reported_ < boxes.size(); ++reported_) {
    if (!skip.empty() && boxes[reported_].caption == skip) continue;
    std::string text = boxes[reported_].text;
    // The boxes separate paragraphs with CR LF; a terminal wants LF.
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;)
      text.replace(at, 2, "\n");
    std::cerr << text << "\n";
  }
  return any;
}

std::string HeadlessSession::LastBoxText() const {
  return dialogs_.Boxes().empty() ? std::string() : dialogs_.Boxes().back().text;
}

int HeadlessSession::UsePort(const std::string& port) {
  if (port.size() == 1 && port[0] >= '1' && port[0] <= '4') return port[0] - '0';
  // The window's selector has COM1 to COM4; a higher port is opened as COM1
  // with the device COMN stands for.
  if (const int number = comm::ComPortNumber(port); number > 0) {
    if (number <= comm::kPortCount) return number;
    toolkit::SetEnvironment(comm::PortVariable(1), comm::ChosenPort(number).path);
    return 1;
  }
  if (port.find_first_of("/\\") == std::string::npos) {
    throw UsageError("--port takes 1 to 4, COM<N> or a device path, not '" + port + "'");
  }
  toolkit::SetEnvironment(comm::PortVariable(1), port);
  return 1;
}

}  // namespace tarnwick::cli
