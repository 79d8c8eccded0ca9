#include "app/setting_titles.h"

#include <unordered_map>

#include "app/main_form.h"

namespace tarnwick::app {

using namespace toolkit;

namespace {

using ShownControls = std::unordered_map<const Control*, const settings::ShownControl*>;

void AddShown(const std::vector<settings::CatalogueRow>& rows, ShownControls& controls) {
  for (const auto& row : rows) {
    for (const auto& shown : row.shown)
      controls.emplace(shown.control, &shown);
  }
}

// The boxes around a control say which row or number it is.
std::string TitleOf(const settings::ShownControl& shown, const Control& page) {
  std::string title = shown.caption;
  for (const Control* up = shown.control->Parent(); up && up != &page; up = up->Parent()) {
    if (dynamic_cast<const GroupBox*>(up) && !up->Caption().empty()) {
      title = up->Caption() + " " + title;
    }
  }
  return title;
}

void Walk(const Control& c, const Control& page, const std::string& pageTitle,
          const ShownControls& controls, const std::function<void(const SettingView&)>& visit) {
  if (const auto found = controls.find(&c); found != controls.end()) {
    const settings::ShownControl& shown = *found->second;
    visit({c, pageTitle + " / " + TitleOf(shown, page), shown.factoryText});
  }
  for (const auto& child : c.Children())
    Walk(*child, page, pageTitle, controls, visit);
}

}  // namespace

void ForEachSetting(const TFormSetDA128& form,
                    const std::function<void(const SettingView&)>& visit) {
  ShownControls controls;
  AddShown(form.Data().Rows(), controls);
  AddShown(form.Analog().Rows(), controls);
  const auto half = [&](const PageControl& pages, const std::string& tab) {
    for (int i = 0; i < pages.PageCount(); ++i) {
      const Control& page = pages.Page(i);
      Walk(page, page, tab + " " + page.Caption(), controls, visit);
    }
  };
  half(*form.PageSetData, form.TabSetData->Caption());
  half(*form.PageSetAnalog, form.TabSetAnalog->Caption());
}

std::string SettingHolding(const TFormSetDA128& form, std::string_view character) {
  std::string found;
  ForEachSetting(form, [&](const SettingView& setting) {
    const auto* edit = dynamic_cast<const Edit*>(&setting.control);
    if (found.empty() && edit && edit->Text().find(character) != std::string::npos) {
      found = setting.title;
    }
  });
  return found;
}

}  // namespace tarnwick::app
