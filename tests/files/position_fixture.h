// A form and a folder of its own for the window-position file's tests.
#pragma once

#include <filesystem>
#include <string>

#include "support/scratch_folder.h"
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
  ScratchFolder scratch{"tw_position_"};
  const fs::path folder = scratch.dir;

  PositionFixture() {
    form.SetClientSize(602, 565);
    form.SetLeft(kUnmovedLeft);
    form.SetTop(kUnmovedTop);
  }

  std::string Path(const std::string& name = "TARNWK.INI") const { return scratch.Path(name); }
  void Write(const std::string& bytes, const std::string& name = "TARNWK.INI") const {
    scratch.Write(name, bytes);
  }
  std::string Read(const std::string& name = "TARNWK.INI") const { return scratch.Read(name); }
  bool Unmoved() const { return form.Left() == kUnmovedLeft && form.Top() == kUnmovedTop; }
};

}  // namespace tarnwick::testing
