// windows.h first: the other Windows headers build on it.
#include <windows.h>

#include <shlobj.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "toolkit/environment.h"
#include "toolkit/native_path.h"
#include "toolkit/user_folders.h"
#include "toolkit/wide_text.h"

namespace tarnwick::toolkit {

namespace {

std::string KnownFolder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) folder = Utf8Text(path);
  CoTaskMemFree(path);
  return folder;
}

std::string Variable(const char* name) {
  return GetEnvironment(name).value_or(std::string());
}

}  // namespace

std::string ExecutableDirectory() {
  // A path longer than MAX_PATH comes back cut short: grow until it fits.
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return ".\\";
    if (length < buffer.size())
      return WithSeparator(
          Utf8Path(std::filesystem::path(std::wstring(buffer.data(), length)).parent_path()));
    buffer.resize(buffer.size() * 2);
  }
}

std::string HomeFolder() {
  std::string home = Variable("USERPROFILE");
  if (home.empty()) home = KnownFolder(FOLDERID_Profile);
  return home.empty() ? std::string("C:\\") : WithSeparator(home);
}

std::string ConfigFolder() {
  std::string roaming = Variable("APPDATA");
  if (roaming.empty()) roaming = KnownFolder(FOLDERID_RoamingAppData);
  if (roaming.empty()) roaming = HomeFolder() + "AppData\\Roaming";
  return WithSeparator(roaming) + "Tarnwick\\";
}

bool FolderWritable(const std::string& folder) {
  // Asks by trying: Windows answers write access through ACLs that the
  // read-only attribute _waccess looks at does not show.
  const std::filesystem::path probe = NativePath(folder) / L"tarnwick-write-probe.tmp";
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
  CloseHandle(file);
  return true;
}

std::string WithSeparator(std::string folder) {
  if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
  return folder;
}

}  // namespace tarnwick::toolkit
