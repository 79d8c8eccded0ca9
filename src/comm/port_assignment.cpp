#include "comm/port_assignment.h"

#include <cctype>
#include <filesystem>

#include "comm/tcomm.h"
#include "toolkit/environment.h"
#include "toolkit/errors.h"
#include "toolkit/native_path.h"
#include "toolkit/text_buffer.h"
#include "toolkit/user_folders.h"

namespace tarnwick::comm {

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string Key(int port) {
  return "COM" + std::to_string(port);
}

}  // namespace

int ComPortNumber(const std::string& name) {
  if (name.size() < 4 || name.size() > 6) return 0;
  for (size_t i = 0; i < 3; ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i]) return 0;
  }
  int number = 0;
  for (size_t i = 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

std::string PortVariable(int port) {
  return "TARNWICK_COM" + std::to_string(port);
}

std::optional<std::string> EnvironmentPortPath(int port) {
  std::optional<std::string> value = toolkit::GetEnvironment(PortVariable(port));
  if (value && value->empty()) return std::nullopt;
  return value;
}

std::string PortsFilePath() {
  return toolkit::ConfigFolder() + "ports.conf";
}

bool IsAssignablePath(const std::string& path) {
  if (path.empty()) return false;
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

PortAssignments ReadPortAssignments(const std::string& file) {
  PortAssignments ports;
  std::error_code ignored;  // a file that is there but unreadable fails to load below
  if (file.empty() || std::filesystem::status(toolkit::NativePath(file), ignored).type() ==
                          std::filesystem::file_type::not_found) {
    return ports;
  }
  toolkit::TextBuffer buffer;
  buffer.LoadFromFile(file);
  for (size_t i = 0; i < buffer.Count(); ++i) {
    const std::string line = buffer.Line(i);
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = Trimmed(line.substr(0, equals));
    const std::string path = Trimmed(line.substr(equals + 1));
    if (!IsAssignablePath(path)) continue;
    for (int port = 1; port <= kPortCount; ++port) {
      if (key == Key(port)) ports[port - 1] = path;
    }
  }
  return ports;
}

void WritePortAssignments(const PortAssignments& ports, const std::string& file) {
  std::vector<std::string> lines;
  for (int port = 1; port <= kPortCount; ++port) {
    const std::string& path = ports[port - 1];
    if (IsAssignablePath(path)) lines.push_back(Key(port) + "=" + path);
  }
  std::error_code ignored;  // a folder that cannot be made shows up as the file's own error
  std::filesystem::create_directories(toolkit::NativePath(file).parent_path(), ignored);
  toolkit::TextBuffer buffer;
  buffer.WriteLines(lines, file);
}

std::string AssignedPortPath(int port) {
  if (port < 1 || port > kPortCount) return {};
  try {
    return ReadPortAssignments(PortsFilePath()).at(port - 1);
  } catch (const toolkit::EFOpenError&) {
    // Opening a port must not fail over a settings file it may not even need;
    // the assignment dialog reads it again and says what is wrong with it.
    return {};
  }
}

PortChoice ChosenPort(int port) {
  if (std::optional<std::string> path = EnvironmentPortPath(port))
    return {*path, PortSource::kEnvironment};
  if (std::string assigned = AssignedPortPath(port); !assigned.empty())
    return {assigned, PortSource::kPortsFile};
  return {DefaultPortPath(port), PortSource::kDefault};
}

std::vector<std::string> PortHints(const std::vector<SerialPortInfo>& ports) {
  std::vector<std::string> hints;
  for (int port = 1; port <= kPortCount; ++port) {
    const std::string path = PortPath(port);
    const SerialPortInfo* found = FindPort(ports, path);
    hints.push_back(DescribedPath(found ? PortDescription(*found) : std::string(), path));
  }
  return hints;
}

}  // namespace tarnwick::comm
