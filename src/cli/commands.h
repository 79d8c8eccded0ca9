#pragma once

#include <string>
#include <vector>

namespace tarnwick::cli {

struct Command {
  const char* name;
  const char* summary;
  const char* usage;  // the whole --help text
  int (*run)(const std::vector<std::string>& args);
};

int RunIdentify(const std::vector<std::string>& args);
int RunSelfTest(const std::vector<std::string>& args);
int RunExport(const std::vector<std::string>& args);
int RunShow(const std::vector<std::string>& args);
int RunNormalize(const std::vector<std::string>& args);
int RunSend(const std::vector<std::string>& args);
int RunPorts(const std::vector<std::string>& args);

// kSuccess once what was written to standard output has gone out; otherwise
// (a full disk, a closed pipe: nobody got it) says so and is kFileError.
int StandardOutputWritten();

}  // namespace tarnwick::cli
