#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_result.h"

namespace tarnwick::testing {

// Runs the built tarnwick-cli with arguments, as a user's shell would; env is
// put before the command ("NAME=value NAME='value'").
// Standard output goes to the file `into` when one is named (such as
// /dev/full), and the result's out is then empty.
inline CliResult RunCli(const std::vector<std::string>& args, const std::string& env = {},
                        const std::string& into = {}) {
  static int counter = 0;
  const auto dir = std::filesystem::temp_directory_path();
  const std::string base =
      (dir / ("tw_cli_" + std::to_string(getpid()) + "_" + std::to_string(++counter))).string();
  std::string command = env + " '" TARNWICK_CLI "'";
  for (const auto& arg : args)
    command += " '" + arg + "'";
  command += " >'" + (into.empty() ? base + ".out" : into) + "' 2>'" + base + ".err'";
  const int raw = std::system(command.c_str());
  CliResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  result.out = slurp(base + ".out");
  result.err = slurp(base + ".err");
  std::filesystem::remove(base + ".out");
  std::filesystem::remove(base + ".err");
  return result;
}

}  // namespace tarnwick::testing
