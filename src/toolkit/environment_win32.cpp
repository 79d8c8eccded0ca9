// windows.h first: the other Windows headers build on it.
#include <windows.h>

#include <filesystem>
#include <vector>

#include "toolkit/environment.h"
#include "toolkit/native_path.h"

namespace tarnwick::toolkit {

namespace {

// NativePath's conversion serves any text, not only paths.
std::wstring Wide(const std::string& utf8) {
  return NativePath(utf8).wstring();
}

}  // namespace

// The process's own environment, not the C runtime's copy: a program with a
// narrow main() gets that copy made through the ANSI code page, which loses
// what the code page cannot hold (a user name in another script).
std::optional<std::string> GetEnvironment(const std::string& name) {
  const std::wstring wideName = Wide(name);
  std::vector<wchar_t> value(256);
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length =
        GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (length < value.size())
      return Utf8Path(std::filesystem::path(std::wstring(value.data(), length)));
    value.resize(length);
  }
}

void SetEnvironment(const std::string& name, const std::string& value) {
  if (value.empty()) {
    UnsetEnvironment(name);
    return;
  }
  SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str());
}

void UnsetEnvironment(const std::string& name) {
  SetEnvironmentVariableW(Wide(name).c_str(), nullptr);
}

}  // namespace tarnwick::toolkit
