#include "cli/setting_differences.h"

namespace tarnwick::cli {

using namespace toolkit;

namespace {

bool HoldsASetting(const Control& c) {
  return dynamic_cast<const CheckBox*>(&c) || dynamic_cast<const RadioGroup*>(&c) ||
         dynamic_cast<const ComboBox*>(&c) || dynamic_cast<const Edit*>(&c) ||
         dynamic_cast<const UpDown*>(&c);
}

const Control* Find(const Control& page, const std::string& name) {
  return name.empty() ? nullptr : page.FindChild(name);
}

// What the user reads beside the control: its own caption, else its label
// ("Label" + name), else the check box that switches it on (its name without
// "Set"), else the box around it, else its name.
std::string CaptionOf(const Control& c, const Control& page) {
  if (!c.Caption().empty()) return c.Caption();
  if (const Control* label = Find(page, "Label" + c.Name()); label && !label->Caption().empty()) {
    return label->Caption();
  }
  if (c.Name().rfind("Set", 0) == 0) {
    if (const Control* box = Find(page, c.Name().substr(3)); box && !box->Caption().empty()) {
      return box->Caption();
    }
  }
  for (const Control* up = c.Parent(); up && up != &page; up = up->Parent()) {
    if (!up->Caption().empty()) return up->Caption() + " " + c.Name();
  }
  return c.Name();
}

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
  if (HoldsASetting(edited) && factory.ValueText() != edited.ValueText()) {
    out.push_back(pageTitle + " / " + CaptionOf(edited, page) + ": " + ValueOf(edited));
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
