// Opens arbitrary bytes as a settings file the way the main window's Open
// does, with the real pages' code tables, then composes what was read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/settings_file.h"
#include "fuzz_support.h"
#include "settings/composer_outputs.h"

using namespace tarnwick;

namespace {

std::string Composed(const app::TFormSetDA128& form) {
  settings::ComposerOutputs out;
  form.ComposeSettings(out);
  std::string all = out.DataCommandText + "\n" + out.DataCodeList + "\n" + out.AnalogCommandText +
                    "\n" + out.AnalogCodeList;
  for (const std::string& piece : out.SubAddressCommand)
    all += "\n" + piece;
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ProgramOnce once;
  app::TFormSetDA128& form = once.Main();
  // Every input starts from the state a fresh Open would replace.
  form.LoadFactoryDefaults();
  once.Settle();
  const std::string before = Composed(form);

  once.input.Write({reinterpret_cast<const char*>(data), size});
  // The tables Open reads with: the data list's, and the analog list's for
  // the file's version.
  settings::AnalogPages& analog = form.Analog();
  const files::SettingsFileTables tables{
      form.Data().ReadTable(),
      [&analog](int version) -> const settings::CodeTable& { return analog.ReadTable(version); }};

  files::SettingsFileContent content;
  bool read = false;
  try {
    content = files::ReadSettingsFile(form.SaveLoadArea, once.input.Path(), tables);
    read = true;
  } catch (const toolkit::EConvertError&) {
    // A value that does not convert is the one refusal a readable file earns.
  }
  // Reading checks; it must not touch a single setting, or a refused file
  // would leave a mixture behind.
  fuzz::Require(Composed(form) == before, "reading a settings file changed the settings");
  if (!read) return 0;

  form.LoadFactoryDefaults();
  std::vector<files::AlteredText> altered;
  try {
    altered = files::ApplySettingsFile(content, tables);
  } catch (...) {
    fuzz::Violated("applying a checked settings file raised");
  }
  // Every "�" Open leaves in a setting is told, so that no save is refused
  // for a character the user never heard of.
  for (const auto* rows : {&form.Data().Rows(), &form.Analog().Rows()}) {
    for (const settings::CatalogueRow& row : *rows) {
      for (const settings::ShownControl& shown : row.shown) {
        const auto* edit = dynamic_cast<const toolkit::Edit*>(shown.control);
        if (!edit || edit->Text().find("\xEF\xBF\xBD") == std::string::npos) continue;
        fuzz::Require(std::any_of(altered.begin(), altered.end(),
                                  [edit](const files::AlteredText& a) {
                                    return a.edit == edit && a.notCp932;
                                  }),
                      "a setting holds a replaced byte that Open did not tell of");
      }
    }
  }
  once.Settle();
  Composed(form);
  return 0;
}
