// Scans, checks and applies arbitrary code lists with the real data and
// analog tables. The input is a settings file's version line, a line feed,
// and the list.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/cp932.h"
#include "fuzz_support.h"
#include "settings/code_list.h"

using namespace tarnwick;

namespace {

std::string Decode(std::string_view bytes) {
  return files::DecodeCp932(bytes);
}

void ScanChecked(std::string_view line, const settings::CodeTable& table) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* next = begin;  // items come in order and never overlap
  settings::ScanCodeList(line, table, [&](const settings::CatalogueRow& row, std::string_view raw) {
    fuzz::Require(raw.data() >= next && raw.data() + raw.size() <= end,
                  "a scanned value lies outside the list or overlaps the one before");
    fuzz::Require(raw.data() - begin >= 2, "a scanned value has no code before it");
    if (settings::ShapeOf(row) == settings::ValueShape::kOneChar)
      fuzz::Require(raw.size() == 1, "a one-character value is not one character");
    else
      fuzz::Require(raw.find(',') == std::string_view::npos, "a text value runs past a comma");
    next = raw.data() + raw.size();
  });
}

void ReadList(std::string_view line, const settings::CodeTable& table) {
  ScanChecked(line, table);
  try {
    settings::CheckCodeList(line, table, Decode);
  } catch (const toolkit::EConvertError&) {
    return;
  }
  // Applying converts the same values the check did.
  try {
    settings::ApplyCodeList(line, table, Decode);
  } catch (...) {
    fuzz::Violated("applying a checked code list raised");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ProgramOnce once;
  app::TFormSetDA128& form = once.Main();
  form.LoadFactoryDefaults();
  once.Settle();

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t lineEnd = input.find('\n');
  const std::string_view versionLine = input.substr(0, lineEnd);
  const std::string_view list =
      lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);

  const int version = settings::FileVersion(versionLine);
  fuzz::Require(version >= 0 && version <= 999, "a file version outside 0..999");
  fuzz::Require(version == settings::FileVersion(versionLine.substr(0, 4)),
                "a file version depends on more than four characters");

  ReadList(list, form.Data().ReadTable());
  ReadList(list, form.Analog().ReadTable(version));
  once.Settle();
  return 0;
}
