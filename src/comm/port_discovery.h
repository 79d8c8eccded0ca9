#pragma once

#include <string>
#include <vector>

#include "comm/port_access.h"

namespace tarnwick::comm {

// A serial port found on the machine.
struct SerialPortInfo {
  std::string path;        // the device node, e.g. /dev/ttyUSB0 or \\.\COM3
  std::string stablePath;  // its name under /dev/serial/by-id, when it has one
  bool usb = false;
  bool bluetooth = false;
  std::string manufacturer;  // USB only, each may be missing
  std::string product;
  std::string serialNumber;
  int vendorId = -1;
  int productId = -1;
};

// "maker product (serial)" from what the port tells about itself; empty for a
// port that tells nothing (a built-in one).
std::string PortDescription(const SerialPortInfo& port);
// The name to keep for the port: the by-id one survives re-plugging and the
// order in which adapters are found, /dev/ttyUSB0 does not.
std::string PreferredPath(const SerialPortInfo& port);
// "description — path", or the path alone.
std::string DescribedPath(const std::string& description, const std::string& path);
// The port that path names: by its node, its stable name, or the device either
// leads to. nullptr when none does.
const SerialPortInfo* FindPort(const std::vector<SerialPortInfo>& ports, const std::string& path);

// The link in folder that leads to device, as folder/name; empty when none
// does.
std::string StableNameFor(const std::string& device,
                          const std::string& folder = "/dev/serial/by-id");

// The machine's serial ports, behind an interface so that what is done with
// them can be tried on any list.
class PortLister {
 public:
  virtual ~PortLister() = default;
  // In the order of their device nodes (ttyUSB2 before ttyUSB10).
  virtual std::vector<SerialPortInfo> ListPorts() = 0;
  virtual PortAccess Access(const std::string& path) { return CheckPortAccess(path); }
};

// Asks libserialport on Linux (port_discovery_posix.cpp), the registry's
// list of serial devices on Windows (port_discovery_win32.cpp).
class SystemPortLister : public PortLister {
 public:
  std::vector<SerialPortInfo> ListPorts() override;
};

// Puts ports in the order of their device nodes, numbers compared as numbers.
void SortPorts(std::vector<SerialPortInfo>& ports);

}  // namespace tarnwick::comm
