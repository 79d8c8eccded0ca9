// A form and a folder of its own for the window-position file's tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "toolkit/native_path.h"
#include "toolkit/toolkit.h"

namespace tarnwick::testing {

namespace fs = std::filesystem;

// Somewhere no position file puts a window, so any move shows.
constexpr int kUnmovedLeft = -123457;
constexpr int kUnmovedTop = -765432;

struct PositionFixture {
  toolkit::ScriptedDialogs dialogs;
  toolkit::ManualDispatcher dispatcher;
  toolkit::Application app{dialogs, dispatcher};
  toolkit::Form form{app, "Form"};
  toolkit::TextBuffer buffer;
  fs::path folder;

  PositionFixture() {
    static int counter = 0;
    static const unsigned run = std::random_device()();
    folder = fs::temp_directory_path() /
             ("tw_position_" + std::to_string(run) + "_" + std::to_string(++counter));
    fs::remove_all(folder);
    fs::create_directories(folder);
    form.SetClientSize(602, 565);
    form.SetLeft(kUnmovedLeft);
    form.SetTop(kUnmovedTop);
  }
  ~PositionFixture() { fs::remove_all(folder); }

  std::string Path(const std::string& name = "TARNWK.INI") const {
    return toolkit::Utf8Path(folder / name);
  }
  void Write(const std::string& bytes, const std::string& name = "TARNWK.INI") const {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name = "TARNWK.INI") const {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Unmoved() const { return form.Left() == kUnmovedLeft && form.Top() == kUnmovedTop; }
};

}  // namespace tarnwick::testing
