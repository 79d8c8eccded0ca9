// A folder of a test's own under the system's temporary folder, removed
// afterwards, with its files named, written and read as the program names
// them: by UTF-8 paths, as bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "toolkit/native_path.h"

namespace tarnwick::testing {

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ScratchFolder {
  std::filesystem::path dir;

  // Unique within the run and across runs: Wine reuses process ids, so a
  // folder named by one may still hold an earlier run's files.
  explicit ScratchFolder(const std::string& prefix = "tw_test_") {
    static int counter = 0;
    static const unsigned run = std::random_device()();
    dir = std::filesystem::temp_directory_path() /
          (prefix + std::to_string(run) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~ScratchFolder() {
    std::error_code ignored;  // a test may have taken its rights away
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string Path(const std::string& name) const {
    return toolkit::Utf8Path(dir / toolkit::NativePath(name));
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    WriteBytes(dir / toolkit::NativePath(name), bytes);
    return Path(name);
  }
  std::string Read(const std::string& name) const {
    return ReadBytes(dir / toolkit::NativePath(name));
  }
  // The names in the folder, as UTF-8.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      names.insert(toolkit::Utf8Path(entry.path().filename()));
    return names;
  }
};

}  // namespace tarnwick::testing
