#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "comm/port_discovery.h"

namespace tarnwick::comm {

// Which device each of COM1 to COM4 stands for, as the user assigned it in
// ports.conf: one line "COM<n>=<path>" per assigned port. The environment
// variable TARNWICK_COM<n> still wins over the file, and a port assigned
// nowhere is the system's own name for it (DefaultPortPath).

inline constexpr int kPortCount = 4;
// Index 0 is COM1; an empty text assigns nothing.
using PortAssignments = std::array<std::string, kPortCount>;

// /dev/ttyS<port-1> on Linux, \\.\COM<port> on Windows
// (port_assignment_posix.cpp, port_assignment_win32.cpp).
std::string DefaultPortPath(int port);
// N of a port named as Windows names them, "COMN" in any case (N from 1 to
// 999); 0 for any other text.
int ComPortNumber(const std::string& name);
std::string PortVariable(int port);  // "TARNWICK_COM<port>"
// $TARNWICK_COM<port> when it is set and not empty.
std::optional<std::string> EnvironmentPortPath(int port);

// "ports.conf" in the user's configuration folder (toolkit/user_folders.h).
std::string PortsFilePath();

// What may stand as an assigned path: some text, no control characters (a
// line end would split the file's line).
bool IsAssignablePath(const std::string& path);

// A missing file assigns nothing; lines that are not an assignment of COM1 to
// COM4 are ignored, and of two lines for one port the later counts. A file
// that is there but cannot be read raises EFOpenError.
PortAssignments ReadPortAssignments(const std::string& file);
// One line per assigned port, through the trusted save; the folder is made
// when missing. A path IsAssignablePath refuses is left out, as reading would
// ignore it. Raises EFCreateError.
void WritePortAssignments(const PortAssignments& ports, const std::string& file);

// What ports.conf assigns to port right now; empty when nothing does.
std::string AssignedPortPath(int port);

// Where the device that a port stands for was taken from, in the order in
// which they win.
enum class PortSource { kEnvironment, kPortsFile, kDefault };
struct PortChoice {
  std::string path;
  PortSource source = PortSource::kDefault;
};
// Read every time: the assignment dialog's choice counts from the next
// opening on, and so does a change another running copy made.
PortChoice ChosenPort(int port);

// The port selector's tooltip for each port: the device PortPath gives and,
// where one of ports is that device, what it says about itself.
std::vector<std::string> PortHints(const std::vector<SerialPortInfo>& ports);

}  // namespace tarnwick::comm
