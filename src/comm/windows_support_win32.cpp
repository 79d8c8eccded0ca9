#include <windows.h>

#include <cwctype>

#include "comm/port_assignment.h"
#include "comm/windows_support.h"

namespace tarnwick::comm {

std::string SystemMessage(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return "error " + std::to_string(code);
  std::wstring message(text, length);
  LocalFree(text);
  while (!message.empty() && std::iswspace(message.back()))
    message.pop_back();
  return Utf8Text(message);
}

std::string DeviceNamespacePath(const std::string& path) {
  return ComPortNumber(path) > 0 ? "\\\\.\\" + path : path;
}

}  // namespace tarnwick::comm
