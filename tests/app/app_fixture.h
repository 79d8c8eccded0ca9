#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/program.h"
#include "support/scoped_env.h"
#include "toolkit/native_path.h"
#include "toolkit/toolkit.h"

namespace tarnwick::testing {

// A program started as a user would start it, with its folder in a fresh
// temporary directory and scripted dialogs in place of the screen.
struct ProgramFixture {
  std::filesystem::path folder;
  toolkit::ScriptedDialogs dialogs;
  toolkit::ManualDispatcher dispatcher;
  std::unique_ptr<app::Program> program;

  ProgramFixture() {
    // No test reaches for the machine's own serial ports.
    for (int port = 1; port <= 4; ++port) {
      SetEnv("TARNWICK_COM" + std::to_string(port), "/nonexistent/tty");
    }
    static int counter = 0;
    static const unsigned run = std::random_device()();
    folder = std::filesystem::temp_directory_path() /
             ("tw_app_" + std::to_string(run) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  ~ProgramFixture() {
    program.reset();
    std::error_code ignored;  // a test may have taken its rights away
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder);
  }

  std::string Dir() const { return toolkit::Utf8Path(folder) + "/"; }
  std::string PositionFile() const { return Dir() + "TARNWK.INI"; }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  app::Program& Start(const std::vector<std::string>& args = {}) {
    app::ProgramPlaces places{Dir(), PositionFile(), Dir()};
    program = std::make_unique<app::Program>(dialogs, dispatcher, places, args);
    return *program;
  }
  app::TFormSetDA128& Main() { return program->MainForm(); }
  bool Pump(const std::function<bool()>& until) {
    return dispatcher.RunUntil(until, std::chrono::seconds(20));
  }
};

}  // namespace tarnwick::testing
