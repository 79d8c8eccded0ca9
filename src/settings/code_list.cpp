/*
 * Reads the code lists of a settings file. CodeTable indexes a catalogue's rows by their
 * two-character code, and ScanCodeList walks a line, handing each known code's raw value to a
 * visitor. CheckCodeList and ApplyCodeList drive that scan, the first only converting values and
 * the second converting them and putting them into the rows' controls. FileVersion turns the
 * version line into a number.
 */
#include "settings/code_list.h"

namespace tarnwick::settings {

namespace {

std::vector<const CatalogueRow*> Each(const std::vector<CatalogueRow>& rows) {
  std::vector<const CatalogueRow*> each;
  for (const CatalogueRow& row : rows)
    each.push_back(&row);
  return each;
}

}  // namespace

CodeTable::CodeTable(std::string groups, const std::vector<CatalogueRow>& rows)
    : CodeTable(std::move(groups), Each(rows)) {}

CodeTable::CodeTable(std::string groups, const std::vector<const CatalogueRow*>& rows)
    : byCode_(128 * 128, nullptr) {
  for (unsigned char g : groups)
    isGroup_[g] = true;
  for (const CatalogueRow* row : rows) {
    // A row whose code is not exactly two characters never enters the table, so the reader cannot
    // find it.
    if (row->code.size() != 2) continue;
    const auto group = static_cast<unsigned char>(row->code[0]);
    const auto item = static_cast<unsigned char>(row->code[1]);
    // A code with a byte of 128 or above drops the row, and a later row with the same code
    // replaces an earlier one.
    if (group < 128 && item < 128) byCode_[group * 128 + item] = row;
  }
}

const CatalogueRow* CodeTable::Find(unsigned char group, unsigned char item) const {
  if (group >= 128 || item >= 128) return nullptr;
  return byCode_[group * 128 + item];
}

void ScanCodeList(std::string_view line, const CodeTable& table, const ItemVisitor& visit) {
  size_t pos = 0;
  const size_t end = line.size();
  while (pos < end) {
    const auto group = static_cast<unsigned char>(line[pos++]);
    if (!table.IsGroup(group)) continue;
    if (pos == end) return;  // a group character alone at the end
    const auto item = static_cast<unsigned char>(line[pos++]);
    const CatalogueRow* row = table.Find(group, item);
    if (!row) continue;
    if (pos == end) return;  // a known code without its value
    if (ShapeOf(*row) == ValueShape::kOneChar) {
      visit(*row, line.substr(pos, 1));
      ++pos;
      continue;
    }
    size_t stop = line.find(',', pos);
    if (stop == std::string_view::npos) stop = end;
    visit(*row, line.substr(pos, stop - pos));
    // The scan resumes at the comma itself, which is then passed over like any byte that is not a
    // group character.
    pos = stop;
  }
}

void CheckCodeList(std::string_view line, const CodeTable& table, const TextDecoder& decode) {
  ScanCodeList(line, table, [&](const CatalogueRow& row, std::string_view raw) {
    // Any bytes make a text, so a text needs no decoding to be checked; skipping it keeps
    // reading a file of one long text to a single pass over its bytes.
    if (std::holds_alternative<TextRow>(row.setting)) return;
    // The converted value is dropped; only a raised EConvertError matters here.
    ParseRowValue(row, raw, decode);
  });
}

void ApplyCodeList(std::string_view line, const CodeTable& table, const TextDecoder& decode,
                   const AppliedVisitor& applied) {
  ScanCodeList(line, table, [&](const CatalogueRow& row, std::string_view raw) {
    const ItemValue value = ParseRowValue(row, raw, decode);
    ApplyRowValue(row, value);
    if (applied) applied(row, value);
  });
}

int FileVersion(std::string_view versionLine) {
  const auto digit = [&](size_t i) {
    if (i >= versionLine.size() || versionLine[i] < '0' || versionLine[i] > '9') return 0;
    return versionLine[i] - '0';
  };
  // Only these three positions count, so "2.5" gives 250 and "10.3" gives 103.
  return digit(0) * 100 + digit(2) * 10 + digit(3);
}

}  // namespace tarnwick::settings
