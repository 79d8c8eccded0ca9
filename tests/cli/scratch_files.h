#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "toolkit/native_path.h"

namespace tarnwick::testing {

// A folder of its own for a test's files, named and read by UTF-8 paths as
// the program names them.
struct ScratchFiles {
  std::filesystem::path dir;
  ScratchFiles() {
    dir = std::filesystem::temp_directory_path() /
          ("tw_cli_files_" + std::to_string(std::random_device()()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~ScratchFiles() { std::filesystem::remove_all(dir); }
  std::string Path(const std::string& name) const {
    return toolkit::Utf8Path(dir / toolkit::NativePath(name));
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / toolkit::NativePath(name), std::ios::binary) << bytes;
    return Path(name);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir / toolkit::NativePath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

}  // namespace tarnwick::testing
