#include <windows.h>

#include <string>

#include "comm/port_access.h"
#include "comm/windows_support.h"

namespace tarnwick::comm {

// Windows has no groups to join for a port; all there is to tell beforehand
// is whether the device exists. Asking the device itself would open it,
// which some drivers answer by raising DTR.
PortAccess CheckPortAccess(const std::string& path) {
  std::string name = DeviceNamespacePath(path);
  if (name.rfind("\\\\.\\", 0) == 0) name.erase(0, 4);
  wchar_t target[MAX_PATH];
  if (QueryDosDeviceW(WideText(name).c_str(), target, MAX_PATH) == 0 &&
      GetLastError() == ERROR_FILE_NOT_FOUND) {
    return {AccessProblem::kMissing, {}};
  }
  return {AccessProblem::kNone, {}};
}

std::string OpenFailureDetail(const std::string& path, int systemError) {
  // A port opens for one program at a time; a second one is refused as if
  // it had no right to it.
  if (systemError == ERROR_ACCESS_DENIED) return path + ": 別のプログラムが開いています";
  return path + ": " + SystemMessage(static_cast<DWORD>(systemError));
}

}  // namespace tarnwick::comm
