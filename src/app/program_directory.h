#pragma once

#include <string>

namespace tarnwick::app {

// Where the program keeps its things: the executable's folder (ending in the
// system's separator), the position file and the folder the file dialogs open in. Run from
// the build tree the last two are the program folder; an installed program
// keeps its file in the user's configuration folder and opens its dialogs in
// the home folder, so it never writes into a system folder, even as root.
struct ProgramPlaces {
  std::string programDirectory;
  std::string positionFile;  // full path of "TARNWK.INI"
  std::string dialogFolder;  // initial folder of the file dialogs, ending in a separator
};

// Whether the executable in programDirectory is an installed copy: a
// "share/tarnwick" folder beside its "bin" (the install rules put one there),
// or a folder the user cannot write.
bool IsInstalled(const std::string& programDirectory);

// The places of the program in programDirectory. An installed one keeps its
// file in the user's configuration folder (toolkit/user_folders.h; nothing is
// created there until the position file is first written).
ProgramPlaces PlacesFor(const std::string& programDirectory);
// The places of the program that is running.
ProgramPlaces PlacesOfThisProgram();

}  // namespace tarnwick::app
