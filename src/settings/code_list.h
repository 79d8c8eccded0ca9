#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/catalogue_row.h"

namespace tarnwick::settings {

// The codes one list of a settings file knows: its group characters and the
// rows that carry a code, found by their two characters.
class CodeTable {
 public:
  CodeTable(std::string groups, const std::vector<CatalogueRow>& rows);
  CodeTable(std::string groups, const std::vector<const CatalogueRow*>& rows);

  bool IsGroup(unsigned char c) const { return isGroup_[c]; }
  // nullptr for a code the table does not know.
  const CatalogueRow* Find(unsigned char group, unsigned char item) const;

 private:
  std::array<bool, 256> isGroup_{};
  // Codes are ASCII: indexed by group * 128 + item.
  std::vector<const CatalogueRow*> byCode_;
};

using ItemVisitor = std::function<void(const CatalogueRow& row, std::string_view raw)>;

// Walks a code list as bytes, calling visit for every item whose code the
// table knows, with its raw value. Anything that is not a group character is
// passed over (this is how the "," terminators are skipped); an unknown code
// is dropped and its value scanned as ordinary characters; a one-character
// value needs no terminator; a text runs to the next "," or the end of the
// line; a code cut short by the end of the line ends the scan. One pass,
// linear in the line's length.
void ScanCodeList(std::string_view line, const CodeTable& table, const ItemVisitor& visit);

// Converts every value of the list without applying any; raises
// EConvertError at the first value that does not convert.
void CheckCodeList(std::string_view line, const CodeTable& table, const TextDecoder& decode);
// Hears of each value once its row's controls hold it.
using AppliedVisitor = std::function<void(const CatalogueRow& row, const ItemValue& value)>;

// Converts and applies every value in the order of the list, so a repeated
// code ends with its last value; `applied`, when given, follows each one.
void ApplyCodeList(std::string_view line, const CodeTable& table, const TextDecoder& decode,
                   const AppliedVisitor& applied = {});

// A settings file's version line as a number: its 1st, 3rd and 4th
// characters as decimal digits weighted 100, 10 and 1 ("1.71" gives 171). A
// character that is not a digit, or is missing, counts as 0.
int FileVersion(std::string_view versionLine);

}  // namespace tarnwick::settings
