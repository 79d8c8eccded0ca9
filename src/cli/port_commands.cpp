// The ports command: what the assignment dialog shows, for a shell.
#include <iostream>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/headless_session.h"
#include "cli/ports_report.h"
#include "comm/port_assignment.h"
#include "toolkit/errors.h"

namespace tarnwick::cli {

int RunPorts(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseArgs(args, {}, {});
  if (!parsed.positionals.empty()) throw UsageError("ports takes no arguments");
  // Opening a port passes over a ports.conf it cannot read; here the user
  // asked about it, so say why its assignments are not in force.
  int status = kSuccess;
  try {
    comm::ReadPortAssignments(comm::PortsFilePath());
  } catch (const toolkit::EFOpenError& error) {
    std::cerr << error.what() << "\n";
    status = kFileError;
  }
  comm::SystemPortLister lister;
  std::cout << PortsReport(lister.ListPorts());
  return status;
}

}  // namespace tarnwick::cli
