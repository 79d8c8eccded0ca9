#include "app/program_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tarnwick::app {

std::string ExecutableDirectory() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "./";
  return exe.parent_path().string() + "/";
}

ProgramPlaces PlacesFor(const std::string& programDirectory) {
  ProgramPlaces places{programDirectory, programDirectory + "TARNWK.INI", programDirectory};
  if (access(programDirectory.c_str(), W_OK) == 0) return places;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::string config = xdg && *xdg ? xdg : std::string(home ? home : "") + "/.config";
  std::string folder = config + "/tarnwick/";
  std::error_code ignored;  // an unusable folder shows up as the file's own error later
  std::filesystem::create_directories(folder, ignored);
  places.positionFile = folder + "TARNWK.INI";
  places.dialogFolder = home ? std::string(home) + "/" : programDirectory;
  return places;
}

}  // namespace tarnwick::app
