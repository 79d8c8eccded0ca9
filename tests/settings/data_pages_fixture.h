/*
 * Puts the five data pages on one form behind a host that counts MarkSettingsChanged calls in
 * marks and ignores the other host calls. Compose gathers the pages' command text and code list
 * for checks.
 */
#pragma once

#include <array>
#include <string>

#include "settings/data_pages.h"
#include "toolkit/toolkit.h"

namespace tarnwick::testing {

// The five data pages on a form of their own, with a host that counts the
// edits it is told about.
struct DataPagesFixture : settings::SettingsHost {
  toolkit::ScriptedDialogs dialogs;
  toolkit::ManualDispatcher dispatcher;
  toolkit::Application app{dialogs, dispatcher};
  toolkit::Form form{app, "Form"};
  toolkit::PageControl& pageControl = form.Add<toolkit::PageControl>("PageSetData");
  // Members are built in declaration order, so MakeSheets runs after pageControl exists and data
  // is built last, with its sheets ready.
  std::array<toolkit::TabSheet*, 5> sheets = MakeSheets();
  int marks = 0;
  // marks is already zero when data is built, so any mark made during construction shows in the
  // count.
  settings::DataPages data{*this, sheets};

  void MarkSettingsChanged() override { ++marks; }
  void MarkSettingsChangedQuietly() override {}
  void DialSendTimeArrowsUsed(int) override {}
  toolkit::PopupMenu* DiscernmentActionMenu() override { return nullptr; }

  struct Composed {
    std::string commandText;
    std::string codeList;
  };
  Composed Compose() const {
    Composed out;
    data.Compose(out.commandText, out.codeList);
    return out;
  }

 private:
  std::array<toolkit::TabSheet*, 5> MakeSheets() {
    std::array<toolkit::TabSheet*, 5> made{};
    for (int i = 0; i < 5; ++i)
      made[i] = &pageControl.AddPage("TabData" + std::to_string(i + 1), "");
    return made;
  }
};

}  // namespace tarnwick::testing
