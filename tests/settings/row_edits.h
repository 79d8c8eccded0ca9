#pragma once

#include <string>

#include "settings/catalogue_row.h"
#include "toolkit/toolkit.h"

namespace tarnwick::testing {

// Moves what a row shows away from its factory value as a user would: clicks
// its check boxes, picks another item of its choices, types into its edits
// and leaves them. A control that takes no input now is left alone. Returns
// whether any control the row shows now differs from its factory text.
inline bool MoveOffFactory(const settings::CatalogueRow& row) {
  for (const settings::ShownControl& shown : row.shown) {
    toolkit::Control* c = shown.control;
    if (!c->AcceptsInput()) continue;
    if (auto* box = dynamic_cast<toolkit::CheckBox*>(c)) {
      box->UserClick();
    } else if (auto* radio = dynamic_cast<toolkit::RadioGroup*>(c)) {
      radio->UserSelect(radio->ItemIndex() == 0 ? 1 : 0);
    } else if (auto* list = dynamic_cast<toolkit::ComboBox*>(c)) {
      list->UserSelect(list->ItemIndex() == 0 ? 1 : 0);
    } else if (auto* edit = dynamic_cast<toolkit::Edit*>(c)) {
      // Within every edit's range: the waits take 3 to 50, the timer 1 to 255.
      edit->UserType("12");
      edit->UserLeave();
    }
  }
  for (const settings::ShownControl& shown : row.shown) {
    if (shown.control->ValueText() != shown.factoryText) return true;
  }
  return false;
}

}  // namespace tarnwick::testing
