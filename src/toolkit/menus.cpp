#include "toolkit/menus.h"

namespace tarnwick::toolkit {

MenuItem::MenuItem(Control* parent, std::string name, std::string caption, std::string shortcut)
    : Control(parent, std::move(name)), shortcut_(std::move(shortcut)) {
  SetCaption(caption);
}

MenuItem& MenuItem::AddItem(std::string name, std::string caption, std::string shortcut) {
  return Add<MenuItem>(std::move(name), std::move(caption), std::move(shortcut));
}

bool MenuItem::UserClick() {
  return !IsSeparator() && UserClickRuns(OnClick);
}

MainMenu::MainMenu(Control* parent, std::string name) : Control(parent, std::move(name)) {}

MenuItem& MainMenu::AddItem(std::string name, std::string caption) {
  return Add<MenuItem>(std::move(name), std::move(caption));
}

PopupMenu::PopupMenu(Control* parent, std::string name) : Control(parent, std::move(name)) {}

MenuItem& PopupMenu::AddItem(std::string name, std::string caption) {
  return Add<MenuItem>(std::move(name), std::move(caption));
}

}  // namespace tarnwick::toolkit
