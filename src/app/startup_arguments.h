// What the window program's command line asks for at start-up.
#pragma once

#include <string>
#include <vector>

namespace tarnwick::app {

struct StartupArguments {
  // The port of a "/1".."/4" switch, 0 for none.
  int port = 0;
  // The settings file to open, as given; empty for none.
  std::string document;
  // One sentence for each argument the rules cannot place; the window
  // program refuses to start with any (the program itself takes what was
  // placed and leaves the rest).
  std::vector<std::string> problems;
};

// The rules: before "--", "/1" to "/4" identifies the device on that port,
// any other argument beginning with "-" is an unknown option, a "/" word with
// no further "/" or "." is a mistyped switch ("/5"), and anything else is the
// file. After "--" every argument is the file, whatever it begins with. At
// most one switch and one file; an empty argument names nothing.
StartupArguments ReadStartupArguments(const std::vector<std::string>& args);

}  // namespace tarnwick::app
