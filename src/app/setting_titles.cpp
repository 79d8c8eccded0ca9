#include "app/setting_titles.h"

#include <unordered_map>

#include "app/main_form.h"

namespace tarnwick::app {

using namespace toolkit;

namespace {

using Parts = std::unordered_map<const Control*, const settings::SettingPart*>;

void AddParts(const std::vector<settings::CatalogueRow>& rows, Parts& parts) {
  for (const auto& row : rows) {
    for (const auto& part : row.parts)
      parts.emplace(part.control, &part);
  }
}

// The boxes around a control say which row or number it is.
std::string TitleOf(const settings::SettingPart& part, const Control& page) {
  std::string title = part.caption;
  for (const Control* up = part.control->Parent(); up && up != &page; up = up->Parent()) {
    if (dynamic_cast<const GroupBox*>(up) && !up->Caption().empty()) {
      title = up->Caption() + " " + title;
    }
  }
  return title;
}

void Walk(const Control& c, const Control& page, const std::string& pageTitle, const Parts& parts,
          const std::function<void(const SettingView&)>& visit) {
  if (const auto found = parts.find(&c); found != parts.end()) {
    const settings::SettingPart& part = *found->second;
    visit({c, pageTitle + " / " + TitleOf(part, page), part.factoryText});
  }
  for (const auto& child : c.Children())
    Walk(*child, page, pageTitle, parts, visit);
}

}  // namespace

void ForEachSetting(const TFormSetDA128& form,
                    const std::function<void(const SettingView&)>& visit) {
  Parts parts;
  AddParts(form.Data().Rows(), parts);
  AddParts(form.Analog().Rows(), parts);
  const auto half = [&](const PageControl& pages, const std::string& tab) {
    for (int i = 0; i < pages.PageCount(); ++i) {
      const Control& page = pages.Page(i);
      Walk(page, page, tab + " " + page.Caption(), parts, visit);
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
