#include "cli/setting_differences.h"

#include "app/setting_titles.h"

namespace tarnwick::cli {

using namespace toolkit;

namespace {

std::string ValueOf(const Control& c) {
  if (auto* check = dynamic_cast<const CheckBox*>(&c)) return check->Checked() ? "ON" : "OFF";
  const std::vector<std::string> items = c.ItemTexts();
  if (!items.empty()) {
    const int index = std::stoi(c.ValueText());
    if (index >= 0 && index < static_cast<int>(items.size())) return items[index];
  }
  return c.ValueText();
}

void Compare(const Control& factory, const Control& edited, const Control& page,
             const std::string& pageTitle, std::vector<std::string>& out) {
  if (app::HoldsASetting(edited) && factory.ValueText() != edited.ValueText()) {
    out.push_back(app::SettingTitle(edited, page, pageTitle) + ": " + ValueOf(edited));
  }
  const auto& a = factory.Children();
  const auto& b = edited.Children();
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    Compare(*a[i], *b[i], page, pageTitle, out);
}

}  // namespace

std::vector<std::string> SettingDifferences(app::TFormSetDA128& factory,
                                            app::TFormSetDA128& edited) {
  std::vector<std::string> out;
  const auto half = [&](PageControl& a, PageControl& b, const std::string& tab) {
    for (int i = 0; i < a.PageCount() && i < b.PageCount(); ++i) {
      Compare(a.Page(i), b.Page(i), b.Page(i), tab + " " + b.Page(i).Caption(), out);
    }
  };
  half(*factory.PageSetData, *edited.PageSetData, edited.TabSetData->Caption());
  half(*factory.PageSetAnalog, *edited.PageSetAnalog, edited.TabSetAnalog->Caption());
  return out;
}

}  // namespace tarnwick::cli
