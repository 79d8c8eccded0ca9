#pragma once

#include <vector>

#include "settings/catalogue_row.h"

namespace tarnwick::files {

// A text value that a setting could not take as the file gave it. Reading
// keeps its rules (the edit drops what it refuses; bytes that form no
// character become U+FFFD); this only says where they changed something.
struct AlteredText {
  const toolkit::Edit* edit;  // the edit that holds the value now
  bool controlCharsDropped = false;
  bool notCp932 = false;
};

// Collects the altered texts value by value while a file is applied.
class AlteredTexts {
 public:
  // A value its row has just applied. It replaces whatever an earlier value
  // of the same setting left here, as it replaced that value: only what the
  // setting ends up holding concerns the user.
  void Applied(const settings::CatalogueRow& row, const settings::ItemValue& value);
  // In the order of the values that left them altered.
  const std::vector<AlteredText>& List() const { return altered_; }

 private:
  std::vector<AlteredText> altered_;
};

}  // namespace tarnwick::files
