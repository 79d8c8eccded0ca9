#include "files/altered_texts.h"

#include <algorithm>

namespace tarnwick::files {

namespace {

// What DecodeCp932 puts for bytes that form no character; the code page has
// no character of its own that decodes to it.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The edit a row puts its text into. Rows without one (numbers shown in
// lists or check boxes) hold no text that could change.
const toolkit::Edit* EditOf(const settings::CatalogueRow& row) {
  for (const settings::ShownControl& shown : row.shown) {
    if (const auto* edit = dynamic_cast<const toolkit::Edit*>(shown.control)) return edit;
  }
  return nullptr;
}

}  // namespace

void AlteredTexts::Applied(const settings::CatalogueRow& row, const settings::ItemValue& value) {
  const toolkit::Edit* edit = EditOf(row);
  if (!edit) return;
  // Another code may fill the same edit (the forwarding numbers of files
  // before 1.70), so the edit, not the row, is the setting.
  std::erase_if(altered_, [edit](const AlteredText& a) { return a.edit == edit; });
  // The edit's own rule says what it dropped: a number row's text, which the
  // edit shows rewritten (the timer's range), has nothing it refuses.
  AlteredText altered{edit};
  altered.controlCharsDropped = std::any_of(value.text.begin(), value.text.end(), [edit](char c) {
    return toolkit::Refuses(edit->Refused(), c);
  });
  altered.notCp932 = value.text.find(kReplacement) != std::string::npos;
  if (altered.controlCharsDropped || altered.notCp932) altered_.push_back(altered);
}

}  // namespace tarnwick::files
