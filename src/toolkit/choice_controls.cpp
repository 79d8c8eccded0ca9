#include "toolkit/choice_controls.h"

namespace tarnwick::toolkit {

RadioGroup::RadioGroup(Control* parent, std::string name, std::string caption,
                       std::vector<std::string> items)
    : Control(parent, std::move(name)), items_(std::move(items)) {
  SetCaption(caption);
}

void RadioGroup::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  Changed();
}

void RadioGroup::SetColumns(int columns) {
  columns_ = columns;
  Changed();
}

void RadioGroup::SetItemIndex(int index) {
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Changed();
  if (OnClick) OnClick();
}

bool RadioGroup::UserSelect(int index) {
  if (!AcceptsInput() || index < 0 || index >= static_cast<int>(items_.size())) return false;
  if (index == itemIndex_) return true;
  RunUserEvent([this, index] {
    itemIndex_ = index;
    Changed();
    if (OnClick) OnClick();
  });
  return true;
}

ComboBox::ComboBox(Control* parent, std::string name, std::vector<std::string> items)
    : Control(parent, std::move(name)), items_(std::move(items)) {}

void ComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  Changed();
}

void ComboBox::SetDropDownWidth(int pixels) {
  dropDownWidth_ = pixels;
  Changed();
}

void ComboBox::SetItemHints(std::vector<std::string> hints) {
  itemHints_ = std::move(hints);
  Changed();
}

void ComboBox::SetItemIndex(int index) {
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Changed();
}

bool ComboBox::UserSelect(int index) {
  if (!AcceptsInput() || index < 0 || index >= static_cast<int>(items_.size())) return false;
  RunUserEvent([this, index] {
    if (itemIndex_ != index) {
      itemIndex_ = index;
      Changed();
    }
    if (OnChange) OnChange();
  });
  return true;
}

}  // namespace tarnwick::toolkit
