#pragma once

#include <string>
#include <vector>

#include "comm/port_discovery.h"

namespace tarnwick::cli {

// What "tarnwick-cli ports" prints: the serial ports found (path, stable
// name, description) and the device each of COM1 to COM4 stands for with
// where that came from, tab-separated so that a script can cut the columns.
// A field that is missing is "-".
std::string PortsReport(const std::vector<comm::SerialPortInfo>& ports);

}  // namespace tarnwick::cli
