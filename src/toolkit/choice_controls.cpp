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

EditableComboBox::EditableComboBox(Control* parent, std::string name)
    : Control(parent, std::move(name)) {}

void EditableComboBox::SetItems(std::vector<std::string> items, std::vector<std::string> values) {
  items_ = std::move(items);
  values_ = std::move(values);
  Changed();
}

const std::string& EditableComboBox::ItemValue(int index) const {
  const auto i = static_cast<size_t>(index);
  return i < values_.size() ? values_[i] : items_.at(i);
}

int EditableComboBox::ItemIndex() const {
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    if (ItemValue(i) == text_) return i;
  }
  return -1;
}

std::string EditableComboBox::Kept(std::string text) const {
  std::erase_if(text, [this](char c) { return Refuses(refuse_, c); });
  return text;
}

void EditableComboBox::SetText(const std::string& text) {
  std::string kept = Kept(text);
  if (kept == text_) return;
  text_ = std::move(kept);
  Changed();
}

void EditableComboBox::SetRefuse(Refuse refuse) {
  refuse_ = refuse;
  SetText(text_);
}

bool EditableComboBox::UserSelect(int index) {
  if (!AcceptsInput() || index < 0 || index >= static_cast<int>(items_.size())) return false;
  RunUserEvent([this, index] { Accept(ItemValue(index), true); });
  return true;
}

bool EditableComboBox::UserType(const std::string& typed) {
  if (!AcceptsInput()) return false;
  RunUserEvent([this, &typed] { Accept(typed, false); });
  return true;
}

void EditableComboBox::Accept(const std::string& text, bool always) {
  std::string kept = Kept(text);
  const bool differs = kept != text_;
  text_ = std::move(kept);
  // The widget shows what the user did (a typed character that is refused, an
  // item's own text), not yet the value; tell the renderer either way.
  Changed();
  if ((differs || always) && OnChange) OnChange();
}

}  // namespace tarnwick::toolkit
