#include "app/program_directory.h"

#include <filesystem>

#include "toolkit/native_path.h"
#include "toolkit/user_folders.h"

namespace tarnwick::app {

bool IsInstalled(const std::string& programDirectory) {
  // Writability alone cannot tell: root may write into /usr/bin, and an
  // installed program must stay out of it all the same. The build tree has
  // its executables in "bin" too, but nothing puts "share/tarnwick" beside
  // it, whereas every install does; so that folder is the mark (a build that
  // copied its data there would count as installed). A folder the user
  // cannot write counts as installed whatever it holds, since nothing could
  // be kept there anyway.
  const std::filesystem::path bin = toolkit::NativePath(programDirectory).parent_path();
  std::error_code error;
  if (std::filesystem::is_directory(bin.parent_path() / "share" / "tarnwick", error)) return true;
  return !toolkit::FolderWritable(programDirectory);
}

ProgramPlaces PlacesFor(const std::string& programDirectory) {
  if (!IsInstalled(programDirectory)) {
    return {programDirectory, programDirectory + "TARNWK.INI", programDirectory};
  }
  return {programDirectory, toolkit::ConfigFolder() + "TARNWK.INI", toolkit::HomeFolder()};
}

ProgramPlaces PlacesOfThisProgram() {
  return PlacesFor(toolkit::ExecutableDirectory());
}

}  // namespace tarnwick::app
