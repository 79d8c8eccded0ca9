/*
 * Lists each setting whose control's value text no longer matches its factory text, labelled with
 * its title and shown as the user reads it: ON or OFF for a check box, the chosen item's text for
 * a list.
 */
#include "cli/setting_differences.h"

#include "app/setting_titles.h"

namespace tarnwick::cli {

using namespace toolkit;

namespace {

std::string ValueOf(const Control& c) {
  if (auto* check = dynamic_cast<const CheckBox*>(&c)) return check->Checked() ? "ON" : "OFF";
  const std::vector<std::string> items = c.ItemTexts();
  if (!items.empty()) {
    // The value text is read as an index into the items, so "2" picks items[2]. std::stoi throws
    // on text that holds no number, and an index outside the list falls through to the raw text.
    const int index = std::stoi(c.ValueText());
    if (index >= 0 && index < static_cast<int>(items.size())) return items[index];
  }
  return c.ValueText();
}

}  // namespace

std::vector<std::string> SettingDifferences(const app::TFormSetDA128& form) {
  std::vector<std::string> out;
  app::ForEachSetting(form, [&](const app::SettingView& setting) {
    if (setting.control.ValueText() != setting.factoryText) {
      out.push_back(setting.title + ": " + ValueOf(setting.control));
    }
  });
  return out;
}

}  // namespace tarnwick::cli
