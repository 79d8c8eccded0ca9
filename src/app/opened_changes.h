#pragma once

#include <string>
#include <vector>

#include "files/altered_texts.h"
#include "toolkit/toolkit.h"

namespace tarnwick::app {

class TFormSetDA128;

// The box Open shows when the settings hold a text value otherwise than the
// file gave it, so that nothing read changes without a word.
struct OpenedChangesBox {
  std::string text;  // empty: every value was taken as the file gave it
  std::string caption;
  toolkit::MsgIcon icon = toolkit::MsgIcon::kInformation;
};

// The settings named by their titles, in the order of the pages, under what
// happened to them; a warning when a save would be refused.
OpenedChangesBox DescribeOpenedChanges(const TFormSetDA128& form, const std::string& path,
                                       const std::vector<files::AlteredText>& altered);

}  // namespace tarnwick::app
