#include "toolkit/edit.h"

#include <algorithm>

#include "toolkit/utf8.h"

namespace tarnwick::toolkit {

bool Refuses(Refuse refuse, char c) {
  const auto byte = static_cast<unsigned char>(c);
  const bool control = byte < 0x20 || byte == 0x7F;
  switch (refuse) {
    case Refuse::kNothing:
      return false;
    case Refuse::kControlChars:
      return control;
    case Refuse::kControlCharsAndCommas:
      return control || c == ',';
  }
  return false;
}

namespace {

std::string WithoutRefused(std::string text, Refuse refuse) {
  std::erase_if(text, [refuse](char c) { return Refuses(refuse, c); });
  return text;
}

}  // namespace

Edit::Edit(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void Edit::SetText(const std::string& text) {
  std::string kept = WithoutRefused(text, refuse_);
  if (kept == text_) return;
  text_ = std::move(kept);
  Changed();
  if (OnChange) OnChange();
}

void Edit::SetRefuse(Refuse refuse) {
  refuse_ = refuse;
  SetText(text_);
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
  std::string text = WithoutRefused(typed, refuse_);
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
