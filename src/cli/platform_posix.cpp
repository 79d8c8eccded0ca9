#include "cli/platform.h"

namespace tarnwick::cli {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareStandardStreams() {}

const char* const kConfigFolderText = "~/.config/tarnwick";
const char* const kDefaultPortText = "/dev/ttyS<N-1>";

}  // namespace tarnwick::cli
