#pragma once

#include <functional>

#include "toolkit/control.h"

namespace tarnwick::toolkit {

class CheckBox : public Control {
 public:
  CheckBox(Control* parent, std::string name, std::string caption = {});
  const char* Kind() const override { return "checkbox"; }
  std::string ValueText() const override { return checked_ ? "1" : "0"; }

  bool Checked() const { return checked_; }
  // From code: runs OnClick when the value changes, as a click would.
  void SetChecked(bool checked);
  // A user's click: toggles and runs OnClick; refused while disabled.
  bool UserClick();

  std::function<void()> OnClick;

 private:
  bool checked_ = false;
};

}  // namespace tarnwick::toolkit
