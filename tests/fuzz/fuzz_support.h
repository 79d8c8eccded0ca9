#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/program.h"
#include "toolkit/toolkit.h"

namespace tarnwick::fuzz {

// libFuzzer reports an abort with the stack, like a sanitizer finding; the
// message says which property broke.
[[noreturn]] inline void Violated(const char* what) {
  std::fprintf(stderr, "fuzz invariant violated: %s\n", what);
  std::abort();
}

inline void Require(bool holds, const char* what) {
  if (!holds) Violated(what);
}

// The readers take paths, not bytes: each input goes to a file in a folder of
// this process's own in memory, removed at exit.
class InputFile {
 public:
  explicit InputFile(const std::string& name) {
    // TMPDIR lets a script collect what a crashed run leaves behind.
    const char* tmpdir = std::getenv("TMPDIR");
    const std::filesystem::path base = tmpdir && *tmpdir ? std::filesystem::path(tmpdir)
                                       : std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    folder_ = base / ("tarnwick_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / name).string();
  }
  ~InputFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& Path() const { return path_; }
  const std::filesystem::path& Folder() const { return folder_; }
  void Write(std::string_view bytes) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Violated("cannot write the input file");
  }

 private:
  std::filesystem::path folder_;
  std::string path_;
};

// The whole program as a user starts it, once per process: building its
// pages costs far more than reading one input. No serial port is touched.
struct ProgramOnce {
  InputFile input{"input.TWK"};
  toolkit::ScriptedDialogs dialogs;
  toolkit::ManualDispatcher dispatcher;
  std::unique_ptr<app::Program> program;

  ProgramOnce() {
    for (int port = 1; port <= 4; ++port)
      setenv(("TARNWICK_COM" + std::to_string(port)).c_str(), "/nonexistent/tty", 1);
    const std::string dir = input.Folder().string() + "/";
    // Nor the user's own configuration.
    setenv("XDG_CONFIG_HOME", input.Folder().c_str(), 1);
    program = std::make_unique<app::Program>(dialogs, dispatcher,
                                             app::ProgramPlaces{dir, dir + "TARNWK.INI", dir},
                                             std::vector<std::string>{});
  }
  app::TFormSetDA128& Main() { return program->MainForm(); }

  // What a handler queued or showed must not pile up from one input to the
  // next.
  void Settle() {
    dispatcher.RunPending();
    dialogs.Forget();
  }
};

}  // namespace tarnwick::fuzz
