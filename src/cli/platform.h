// What differs for the command between systems: how arguments and standard
// output are had (made the same everywhere: UTF-8 arguments, output as bytes),
// and the system's own places as the help names them.
#pragma once

#include <string>
#include <vector>

namespace tarnwick::cli {

// The arguments after the program's name, as UTF-8. Windows passes main()
// its ANSI code page, so there they are taken from the wide command line.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Standard output and error carry the bytes written, unchanged: an exported
// AT file keeps its CR LF (Windows would make "\n" into "\r\n" and the file's
// own "\r\n" into "\r\r\n"), and UTF-8 texts reach a console as UTF-8.
void PrepareStandardStreams();

// Where ports.conf is kept and what COM N is when nothing assigns it.
extern const char* const kConfigFolderText;
extern const char* const kDefaultPortText;

}  // namespace tarnwick::cli
