#pragma once

#include <functional>
#include <string>

#include "toolkit/control.h"

namespace tarnwick::toolkit {

// A menu entry; its children are its sub-items. Caption "-" is a separator.
class MenuItem : public Control {
 public:
  MenuItem(Control* parent, std::string name, std::string caption, std::string shortcut = {});
  const char* Kind() const override { return IsSeparator() ? "separator" : "menuitem"; }
  bool IsSeparator() const { return Caption() == "-"; }
  // The key as the menu shows it beside the caption, e.g. "Ctrl+S".
  const std::string& ShortCut() const { return shortcut_; }
  MenuItem& AddItem(std::string name, std::string caption, std::string shortcut = {});
  bool UserClick();
  std::function<void()> OnClick;

 private:
  std::string shortcut_;
};

// The menu bar of a form; its children are the top-level menus.
class MainMenu : public Control {
 public:
  MainMenu(Control* parent, std::string name);
  const char* Kind() const override { return "menu"; }
  MenuItem& AddItem(std::string name, std::string caption);
};

// A context menu, opened by a right click on the controls that name it.
class PopupMenu : public Control {
 public:
  PopupMenu(Control* parent, std::string name);
  const char* Kind() const override { return "popupmenu"; }
  MenuItem& AddItem(std::string name, std::string caption);
};

}  // namespace tarnwick::toolkit
