#include "app/startup_arguments.h"

#include <array>

namespace tarnwick::app {

namespace {

constexpr std::array<const char*, 4> kPortSwitches = {"/1", "/2", "/3", "/4"};

int PortOfSwitch(const std::string& argument) {
  for (size_t n = 0; n < kPortSwitches.size(); ++n) {
    if (argument == kPortSwitches[n]) return static_cast<int>(n) + 1;
  }
  return 0;
}

// "/5", "/01", "/1 ": meant as a switch, as no path is written so (a file
// at the root of the disk is named after "--").
bool LooksLikeASwitch(const std::string& argument) {
  return argument.size() > 1 && argument.front() == '/' &&
         argument.find_first_of("/.", 1) == std::string::npos;
}

}  // namespace

StartupArguments ReadStartupArguments(const std::vector<std::string>& args) {
  StartupArguments read;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (const std::string& argument : args) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (argument.empty()) {
      read.problems.push_back("an empty argument names no file");
    } else if (optionsEnded) {
      files.push_back(argument);
    } else if (const int port = PortOfSwitch(argument); port != 0) {
      if (read.port != 0) {
        read.problems.push_back("one port switch only: " +
                                std::string(kPortSwitches[read.port - 1]) + " and " + argument);
      } else {
        read.port = port;
      }
    } else if (argument.size() > 1 && argument.front() == '-') {
      read.problems.push_back(
          "unknown option " + argument +
          (argument[1] == '-' ? "" : " (a file whose name begins with \"-\" goes after --)"));
    } else if (LooksLikeASwitch(argument)) {
      read.problems.push_back("unknown switch " + argument +
                              ": the ports are /1 to /4 (a file named so goes after --)");
    } else {
      files.push_back(argument);
    }
  }
  if (!files.empty()) read.document = files.front();
  if (files.size() > 1) {
    std::string names;
    for (const std::string& file : files)
      names += (names.empty() ? "" : ", ") + file;
    read.problems.push_back("more than one file (" + names + "): the window opens one");
  }
  return read;
}

}  // namespace tarnwick::app
