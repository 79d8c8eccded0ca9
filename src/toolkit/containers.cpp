#include "toolkit/containers.h"

namespace tarnwick::toolkit {

GroupBox::GroupBox(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)) {
  SetCaption(caption);
}

bool GroupBox::UserClick() {
  return UserClickRuns(OnClick);
}

Label::Label(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)) {
  SetCaption(caption);
}

Button::Button(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)) {
  SetCaption(caption);
}

bool Button::UserClick() {
  return UserClickRuns(OnClick);
}

Image::Image(Control* parent, std::string name, std::string picture)
    : Control(parent, std::move(name)), picture_(std::move(picture)) {}

TabSheet::TabSheet(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)) {
  SetCaption(caption);
}

PageControl::PageControl(Control* parent, std::string name) : Control(parent, std::move(name)) {}

TabSheet& PageControl::AddPage(std::string name, std::string caption) {
  TabSheet& page = Add<TabSheet>(std::move(name), std::move(caption));
  Changed();
  return page;
}

TabSheet& PageControl::Page(int index) const {
  return static_cast<TabSheet&>(*Children().at(index));
}

void PageControl::SetActivePage(const TabSheet& page) {
  for (int i = 0; i < PageCount(); ++i) {
    if (&Page(i) == &page) SetActivePageIndex(i);
  }
}

void PageControl::SetActivePageIndex(int index) {
  if (index < 0 || index >= PageCount() || index == activeIndex_) return;
  activeIndex_ = index;
  Changed();
}

bool PageControl::UserSelectPage(int index) {
  if (!AcceptsInput() || index < 0 || index >= PageCount()) return false;
  SetActivePageIndex(index);
  return true;
}

}  // namespace tarnwick::toolkit
