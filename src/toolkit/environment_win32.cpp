#include <cstdlib>
#include <filesystem>

#include "toolkit/environment.h"
#include "toolkit/native_path.h"

namespace tarnwick::toolkit {

namespace {

// NativePath's conversion serves any text, not only paths.
std::wstring Wide(const std::string& utf8) {
  return NativePath(utf8).wstring();
}

}  // namespace

std::optional<std::string> GetEnvironment(const std::string& name) {
  const wchar_t* value = _wgetenv(Wide(name).c_str());
  if (value == nullptr) return std::nullopt;
  return Utf8Path(std::filesystem::path(value));
}

void SetEnvironment(const std::string& name, const std::string& value) {
  _wputenv_s(Wide(name).c_str(), Wide(value).c_str());
}

void UnsetEnvironment(const std::string& name) {
  _wputenv_s(Wide(name).c_str(), L"");
}

}  // namespace tarnwick::toolkit
