#pragma once

#include <string>

namespace tarnwick::testing {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

}  // namespace tarnwick::testing
