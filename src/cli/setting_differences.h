#pragma once

#include <string>
#include <vector>

#include "app/main_form.h"

namespace tarnwick::cli {

// Every setting control of `edited` whose value differs from the same control
// of `factory`, in the order of the pages, as "page / caption: value".
std::vector<std::string> SettingDifferences(app::TFormSetDA128& factory,
                                            app::TFormSetDA128& edited);

}  // namespace tarnwick::cli
