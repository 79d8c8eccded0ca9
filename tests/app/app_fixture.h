#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "toolkit/native_path.h"
#include "toolkit/toolkit.h"

namespace tarnwick::testing {

// A program started as a user would start it, with its folder in a fresh
// temporary directory and scripted dialogs in place of the screen.
struct ProgramFixture {
  // Declared first, so the program is gone before its folder goes.
  ScratchFolder scratch{"tw_app_"};
  const std::filesystem::path folder = scratch.dir;
  toolkit::ScriptedDialogs dialogs;
  toolkit::ManualDispatcher dispatcher;
  std::unique_ptr<app::Program> program;

  ProgramFixture() {
    // No test reaches for the machine's own serial ports.
    for (int port = 1; port <= 4; ++port) {
      SetEnv("TARNWICK_COM" + std::to_string(port), "/nonexistent/tty");
    }
  }

  std::string Dir() const { return toolkit::Utf8Path(folder) + "/"; }
  std::string PositionFile() const { return Dir() + "TARNWK.INI"; }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    scratch.Write(name, bytes);
  }
  std::string ReadFile(const std::string& name) const { return scratch.Read(name); }

  app::Program& Start(const std::vector<std::string>& args = {}) {
    app::ProgramPlaces places{Dir(), PositionFile(), Dir()};
    program = std::make_unique<app::Program>(dialogs, dispatcher, places, args);
    return *program;
  }
  app::TFormSetDA128& Main() { return program->MainForm(); }
  bool Pump(const std::function<bool()>& until) {
    return dispatcher.RunUntil(until, std::chrono::seconds(20));
  }
  // Each path's document name, as the title shows it: {path, name} pairs.
  template <size_t N>
  void ExpectDocumentNames(const std::pair<const char*, const char*> (&cases)[N]) {
    for (const auto& [path, name] : cases) {
      Main().DocumentPath = path;
      Main().ExtractDocumentName();
      EXPECT_EQ(Main().DocumentName, name) << path;
    }
  }
};

}  // namespace tarnwick::testing
