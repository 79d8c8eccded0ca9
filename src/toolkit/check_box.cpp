#include "toolkit/check_box.h"

namespace tarnwick::toolkit {

CheckBox::CheckBox(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)) {
  SetCaption(caption);
}

void CheckBox::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Changed();
  if (OnClick) OnClick();
}

bool CheckBox::UserClick() {
  if (!AcceptsInput()) return false;
  RunUserEvent([this] {
    checked_ = !checked_;
    Changed();
    if (OnClick) OnClick();
  });
  return true;
}

}  // namespace tarnwick::toolkit
