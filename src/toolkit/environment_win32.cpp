// windows.h first: the other Windows headers build on it.
#include <windows.h>

#include <vector>

#include "toolkit/environment.h"
#include "toolkit/wide_text.h"

namespace tarnwick::toolkit {

// The process's own environment, not the C runtime's copy: a program with a
// narrow main() gets that copy made through the ANSI code page, which loses
// what the code page cannot hold (a user name in another script).
std::optional<std::string> GetEnvironment(const std::string& name) {
  const std::wstring wideName = WideText(name);
  std::vector<wchar_t> value(256);
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length =
        GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (length < value.size()) return Utf8Text(std::wstring_view(value.data(), length));
    value.resize(length);
  }
}

void SetEnvironment(const std::string& name, const std::string& value) {
  if (value.empty()) {
    UnsetEnvironment(name);
    return;
  }
  SetEnvironmentVariableW(WideText(name).c_str(), WideText(value).c_str());
}

void UnsetEnvironment(const std::string& name) {
  SetEnvironmentVariableW(WideText(name).c_str(), nullptr);
}

}  // namespace tarnwick::toolkit
