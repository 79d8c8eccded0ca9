#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "toolkit/toolkit.h"

namespace tarnwick::app {

class TFormSetDA128;

// A control that holds a setting, as the user finds it.
struct SettingView {
  const toolkit::Control& control;
  // "<tab> <page> / <caption>": the boxes around the control, then the
  // caption its catalogue row names it by.
  std::string title;
  // The control's value text at the factory values.
  const std::string& factoryText;
};

// Runs `visit` for every setting control of the main window's pages, in the
// order of the pages. Up-downs only mirror the number in the edit beside
// them, so they are not among them.
void ForEachSetting(const TFormSetDA128& form,
                    const std::function<void(const SettingView& setting)>& visit);

// The setting whose text holds `character`, by its title; empty when no
// setting's text does.
std::string SettingHolding(const TFormSetDA128& form, std::string_view character);

}  // namespace tarnwick::app
