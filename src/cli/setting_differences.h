#pragma once

#include <string>
#include <vector>

#include "app/main_form.h"

namespace tarnwick::cli {

// Every setting control of `form` whose value differs from its factory
// value, in the order of the pages, as "page / caption: value".
std::vector<std::string> SettingDifferences(const app::TFormSetDA128& form);

}  // namespace tarnwick::cli
