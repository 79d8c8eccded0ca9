#pragma once

#include <string>

namespace tarnwick::app {

// Where the program keeps its things: the executable's folder (with a trailing
// "/"), and for the position file and the file dialogs a writable stand-in
// when that folder is not writable (a system-wide install).
struct ProgramPlaces {
  std::string programDirectory;
  std::string positionFile;  // full path of "TARNWK.INI"
  std::string dialogFolder;  // initial folder of the file dialogs
};

// The folder of the running executable, ending in "/".
std::string ExecutableDirectory();
ProgramPlaces PlacesFor(const std::string& programDirectory);

}  // namespace tarnwick::app
