#include "cli/ports_report.h"

#include "comm/port_assignment.h"

namespace tarnwick::cli {

namespace {

std::string OrDash(const std::string& text) {
  return text.empty() ? "-" : text;
}

std::string SourceText(const comm::PortChoice& choice, int port) {
  switch (choice.source) {
    case comm::PortSource::kEnvironment:
      return "environment " + comm::PortVariable(port);
    case comm::PortSource::kPortsFile:
      return "ports.conf " + comm::PortsFilePath();
    case comm::PortSource::kDefault:
      break;
  }
  return "default";
}

}  // namespace

std::string PortsReport(const std::vector<comm::SerialPortInfo>& ports) {
  std::string report = "Serial ports found (path, by-id name, description):\n";
  if (ports.empty()) report += "none\n";
  for (const comm::SerialPortInfo& port : ports) {
    report += port.path + "\t" + OrDash(port.stablePath) + "\t" +
              OrDash(comm::PortDescription(port)) + "\n";
  }
  report += "\nAssignment (port, path, from):\n";
  for (int port = 1; port <= comm::kPortCount; ++port) {
    const comm::PortChoice choice = comm::ChosenPort(port);
    report +=
        "COM" + std::to_string(port) + "\t" + choice.path + "\t" + SourceText(choice, port) + "\n";
  }
  return report;
}

}  // namespace tarnwick::cli
