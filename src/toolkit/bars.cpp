#include "toolkit/bars.h"

namespace tarnwick::toolkit {

ToolBar::ToolBar(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)) {
  SetCaption(caption);
}

ToolButton::ToolButton(Control* parent, std::string name, std::string picture)
    : Control(parent, std::move(name)), picture_(std::move(picture)) {}

bool ToolButton::UserClick() {
  return UserClickRuns(OnClick);
}

ToolSeparator::ToolSeparator(Control* parent, std::string name)
    : Control(parent, std::move(name)) {}

StatusBar::StatusBar(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void StatusBar::SetSimpleText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed();
}

}  // namespace tarnwick::toolkit
