#include "toolkit/edit.h"

#include <algorithm>

#include "toolkit/utf8.h"

namespace tarnwick::toolkit {

Edit::Edit(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void Edit::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed();
  if (OnChange) OnChange();
}

void Edit::SetMaxLength(int characters) {
  maxLength_ = characters;
  Changed();
}

void Edit::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  Changed();
}

bool Edit::UserType(const std::string& typed) {
  if (!AcceptsInput() || readOnly_) return false;
  std::string text = typed;
  if (refuseControlChars_) {
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  }
  // Typing may not grow the text beyond the limit; a longer text that came
  // from a file may still be shortened by the user.
  const size_t length = Utf8Length(text);
  if (maxLength_ > 0 && length > static_cast<size_t>(maxLength_) && length > Utf8Length(text_)) {
    text = Utf8Prefix(text, std::max<size_t>(maxLength_, Utf8Length(text_)));
  }
  RunUserEvent([this, &text] {
    const bool differs = text != text_;
    text_ = text;
    // The renderer may show more than was accepted; tell it either way.
    Changed();
    if (differs && OnChange) OnChange();
  });
  return true;
}

bool Edit::UserLeave() {
  if (!AcceptsInput()) return false;
  RunUserEvent([this] {
    if (OnExit) OnExit();
  });
  return true;
}

UpDown::UpDown(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void UpDown::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  Changed();
}

void UpDown::SetPosition(int position) {
  if (position == position_) return;
  position_ = position;
  Changed();
}

bool UpDown::UserArrow(UpDownButton button) {
  if (!AcceptsInput()) return false;
  RunUserEvent([this, button] {
    bool allow = true;
    if (OnChanging) OnChanging(allow);
    if (!allow) return;
    const int step = button == UpDownButton::kNext ? 1 : -1;
    position_ = std::clamp(position_ + step, min_, max_);
    Changed();
    if (OnClick) OnClick(button);
  });
  return true;
}

}  // namespace tarnwick::toolkit
