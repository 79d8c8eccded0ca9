#include <windows.h>

#include <string>
#include <vector>

#include "comm/port_discovery.h"
#include "comm/windows_support.h"

namespace tarnwick::comm {

namespace {

constexpr wchar_t kSerialDevices[] = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";
// Registry value names are at most this long.
constexpr DWORD kNameLength = 16384;

}  // namespace

// Every serial driver enters its ports here, as "\Device\<driver's name>" =
// "COM<n>"; the driver's name is all the description there is without
// asking the device tree.
std::vector<SerialPortInfo> SystemPortLister::ListPorts() {
  HKEY key = nullptr;
  // No such key: a machine without serial ports, not an error.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSerialDevices, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return {};
  std::vector<SerialPortInfo> ports;
  std::wstring name(kNameLength, L'\0');
  std::wstring data(MAX_PATH, L'\0');
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = kNameLength;
    DWORD dataBytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    DWORD type = 0;
    const LONG result = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.data()), &dataBytes);
    // A value too long for a port name is skipped; any other failure (the
    // key gone meanwhile) would fail at every index after it too.
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) break;
    if (type != REG_SZ) continue;
    std::wstring port(data.data(), dataBytes / sizeof(wchar_t));
    while (!port.empty() && port.back() == L'\0')
      port.pop_back();
    if (port.empty()) continue;
    SerialPortInfo info;
    info.path = DeviceNamespacePath(Utf8Text(port));
    std::string driverName = Utf8Text(std::wstring_view(name.data(), nameLength));
    if (driverName.rfind("\\Device\\", 0) == 0) driverName.erase(0, 8);
    info.product = driverName;
    ports.push_back(std::move(info));
  }
  RegCloseKey(key);
  SortPorts(ports);
  return ports;
}

}  // namespace tarnwick::comm
