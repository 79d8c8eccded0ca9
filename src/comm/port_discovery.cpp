#include "comm/port_discovery.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <tuple>

namespace tarnwick::comm {

namespace fs = std::filesystem;

namespace {

// The device a path leads to after every link, or the path itself when it
// leads nowhere.
std::string Resolved(const std::string& path) {
  std::error_code error;
  fs::path real = fs::canonical(path, error);
  return error ? path : real.string();
}

// "/dev/ttyUSB10" -> ("/dev/ttyUSB", 10): numbered nodes sort by number.
std::tuple<std::string, long long, std::string> NodeOrder(const std::string& path) {
  size_t digits = path.size();
  while (digits > 0 && path[digits - 1] >= '0' && path[digits - 1] <= '9')
    --digits;
  const std::string number = path.substr(digits);
  if (number.empty() || number.size() > 15) return {path, -1, path};
  return {path.substr(0, digits), std::stoll(number), path};
}

}  // namespace

std::string PortDescription(const SerialPortInfo& port) {
  std::string text = port.manufacturer;
  if (!port.product.empty()) {
    // Many adapters repeat the maker at the start of the product name.
    if (text.empty() || port.product.rfind(text, 0) == 0) {
      text = port.product;
    } else {
      text += ' ' + port.product;
    }
  }
  if (text.empty() && port.usb && port.vendorId >= 0) {
    char ids[32];
    std::snprintf(ids, sizeof ids, "USB %04x:%04x", port.vendorId & 0xffff,
                  port.productId & 0xffff);
    text = ids;
  }
  if (text.empty() && port.bluetooth) text = "Bluetooth";
  if (!port.serialNumber.empty()) text += (text.empty() ? "(" : " (") + port.serialNumber + ")";
  return text;
}

std::string PreferredPath(const SerialPortInfo& port) {
  return port.stablePath.empty() ? port.path : port.stablePath;
}

std::string DescribedPath(const std::string& description, const std::string& path) {
  return description.empty() ? path : description + " — " + path;
}

const SerialPortInfo* FindPort(const std::vector<SerialPortInfo>& ports, const std::string& path) {
  if (path.empty()) return nullptr;
  for (const SerialPortInfo& port : ports) {
    if (port.path == path || port.stablePath == path) return &port;
  }
  const std::string device = Resolved(path);
  for (const SerialPortInfo& port : ports) {
    if (Resolved(port.path) == device) return &port;
  }
  return nullptr;
}

std::string StableNameFor(const std::string& device, const std::string& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return {};
  const std::string target = Resolved(device);
  std::vector<std::string> links;
  for (const fs::directory_entry& entry : entries) {
    if (entry.is_symlink(error) && Resolved(entry.path().string()) == target) {
      links.push_back(entry.path().string());
    }
  }
  // The folder's order is the file system's; the first by name is the same every time.
  if (links.empty()) return {};
  return *std::min_element(links.begin(), links.end());
}

void SortPorts(std::vector<SerialPortInfo>& ports) {
  std::sort(ports.begin(), ports.end(), [](const SerialPortInfo& a, const SerialPortInfo& b) {
    return NodeOrder(a.path) < NodeOrder(b.path);
  });
}

}  // namespace tarnwick::comm
