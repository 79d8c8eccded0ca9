#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "toolkit/user_folders.h"

namespace tarnwick::toolkit {

std::string ExecutableDirectory() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "./";
  return WithSeparator(exe.parent_path().string());
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return WithSeparator(home);
  // A session started without HOME (a service) still has a home folder.
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir)
    return WithSeparator(user->pw_dir);
  return "/";
}

std::string ConfigFolder() {
  // XDG has a relative value ignored, as if it were unset.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string config = xdg && xdg[0] == '/' ? xdg : HomeFolder() + ".config";
  return WithSeparator(config) + "tarnwick/";
}

bool FolderWritable(const std::string& folder) {
  return access(folder.c_str(), W_OK) == 0;
}

std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace tarnwick::toolkit
