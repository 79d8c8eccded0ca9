#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "toolkit/toolkit.h"

namespace tarnwick::app {

class TFormSetDA128;

// Whether `control` holds a setting of its own. Up-downs only mirror the
// number in the edit beside them, so they do not.
bool HoldsASetting(const toolkit::Control& control);

// A setting as the user finds it: "<tab> <page> / <caption>", the caption
// being what the page shows beside the control.
std::string SettingTitle(const toolkit::Control& control, const toolkit::Control& page,
                         const std::string& pageTitle);

// Runs `visit` for every setting control of the main window's pages, in the
// order of the pages, with the "<tab> <page>" title of its page.
void ForEachSetting(
    const TFormSetDA128& form,
    const std::function<void(const toolkit::Control& control, const toolkit::Control& page,
                             const std::string& pageTitle)>& visit);

// The setting whose text holds `character`, as SettingTitle names it; empty
// when no setting's text does.
std::string SettingHolding(const TFormSetDA128& form, std::string_view character);

}  // namespace tarnwick::app
