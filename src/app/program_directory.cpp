#include "app/program_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tarnwick::app {

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  // A session started without HOME (a service) still has a home folder.
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir)
    return user->pw_dir;
  return "/";
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string ExecutableDirectory() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "./";
  return exe.parent_path().string() + "/";
}

bool IsInstalled(const std::string& programDirectory) {
  // Writability alone cannot tell: root may write into /usr/bin, and an
  // installed program must stay out of it all the same. The build tree has
  // its executables in "bin" too, but nothing puts "share/tarnwick" beside
  // it, whereas every install does; so that folder is the mark (a build that
  // copied its data there would count as installed). A folder the user
  // cannot write counts as installed whatever it holds, since nothing could
  // be kept there anyway.
  const std::filesystem::path bin = std::filesystem::path(programDirectory).parent_path();
  std::error_code error;
  if (std::filesystem::is_directory(bin.parent_path() / "share" / "tarnwick", error)) return true;
  return access(programDirectory.c_str(), W_OK) != 0;
}

std::string ConfigFolder() {
  // XDG has a relative value ignored, as if it were unset.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string config = xdg && xdg[0] == '/' ? xdg : WithSlash(HomeFolder()) + ".config";
  return WithSlash(config) + "tarnwick/";
}

ProgramPlaces PlacesFor(const std::string& programDirectory) {
  if (!IsInstalled(programDirectory)) {
    return {programDirectory, programDirectory + "TARNWK.INI", programDirectory};
  }
  return {programDirectory, ConfigFolder() + "TARNWK.INI", WithSlash(HomeFolder())};
}

}  // namespace tarnwick::app
