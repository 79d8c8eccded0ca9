#include "app/setting_titles.h"

#include "app/main_form.h"

#include <cctype>

namespace tarnwick::app {

using namespace toolkit;

namespace {

const Control* Find(const Control& page, const std::string& name) {
  return name.empty() ? nullptr : page.FindChild(name);
}

// What the user reads beside the control: its own caption, else its label
// ("Label" + name), else the check box that switches it on (its name
// without "Set"), else the box around it.
std::string CaptionOf(const Control& c, const Control& page) {
  if (!c.Caption().empty()) return c.Caption();
  if (const Control* label = Find(page, "Label" + c.Name()); label && !label->Caption().empty()) {
    return label->Caption();
  }
  if (c.Name().rfind("Set", 0) == 0) {
    const std::string base = c.Name().substr(3);
    if (const Control* box = Find(page, base); box && !box->Caption().empty()) {
      return box->Caption();
    }
    if (const Control* label = Find(page, "Label" + base); label && !label->Caption().empty()) {
      return label->Caption();
    }
    // A grid: the row's label, then the column's ("Label<base><row>" and
    // "Label<base>Port<column>" for "Set<base><row>_<column>").
    const size_t under = base.rfind('_');
    if (under != std::string::npos) {
      const std::string row = base.substr(0, under);
      size_t digits = row.size();
      while (digits > 0 && std::isdigit(static_cast<unsigned char>(row[digits - 1])))
        --digits;
      const Control* rowLabel = Find(page, "Label" + row);
      const Control* columnLabel =
          Find(page, "Label" + row.substr(0, digits) + "Port" + base.substr(under + 1));
      if (rowLabel && columnLabel) return rowLabel->Caption() + " " + columnLabel->Caption();
    }
  }
  return {};
}

// Whether the title already says which port: "ﾎﾟｰﾄ1", "ｱﾅﾛｸﾞﾎﾟｰﾄ１", "アナログポート 1".
bool MentionsPort(const std::string& title, char digit) {
  static const char* const kFullWidth[] = {"０", "１", "２", "３", "４",
                                           "５", "６", "７", "８", "９"};
  const std::string d(1, digit);
  return title.find("ﾎﾟｰﾄ" + d) != std::string::npos ||
         title.find("ﾎﾟｰﾄ" + std::string(kFullWidth[digit - '0'])) != std::string::npos ||
         title.find("ポート " + d) != std::string::npos;
}

// The port a per-port control belongs to: the digit after a final "_"
// ("BusyReceived0_2"), or, on a page that labels its ports
// ("Label...Port2"), the final digit of the name ("SetPortHW2").
std::string PortOf(const Control& c, const Control& page) {
  const std::string& name = c.Name();
  if (name.size() < 2 || !std::isdigit(static_cast<unsigned char>(name.back()))) return {};
  const std::string port = "Port" + std::string(1, name.back());
  if (name[name.size() - 2] == '_') return "ﾎﾟｰﾄ" + std::string(1, name.back());
  for (const auto& child : page.Children()) {
    const std::string& other = child->Name();
    if (dynamic_cast<const Label*>(child.get()) && other.rfind("Label", 0) == 0 &&
        other.size() > port.size() && other.ends_with(port)) {
      return child->Caption();
    }
  }
  return {};
}

// The name without "Set" and without its final "<row>_<port>".
std::string BaseName(const std::string& name) {
  std::string base = name.rfind("Set", 0) == 0 ? name.substr(3) : name;
  if (base.rfind("Label", 0) == 0) base = base.substr(5);
  while (!base.empty() &&
         (std::isdigit(static_cast<unsigned char>(base.back())) || base.back() == '_'))
    base.pop_back();
  return base;
}

// For a port's item in a row of items on the page itself: the heading of
// its row, the nearest captioned control before it that is not one of the
// row's items ("ﾀﾞｲﾔﾙｲﾝ番号1の登録" for "ﾎﾟｰﾄ1のｻﾌﾞｱﾄﾞﾚｽ").
std::string RowHeading(const Control& c) {
  const std::string& name = c.Name();
  if (name.size() < 3 || name[name.size() - 2] != '_' || !c.Parent()) return {};
  const std::string base = BaseName(name);
  const Control* heading = nullptr;
  for (const auto& child : c.Parent()->Children()) {
    if (child.get() == &c) break;
    if (BaseName(child->Name()) != base && !child->Caption().empty()) heading = child.get();
  }
  return heading ? heading->Caption() : std::string();
}

std::string TitleOf(const Control& c, const Control& page) {
  std::string title = CaptionOf(c, page);
  if (title.empty()) return {};
  bool grouped = false;
  // The boxes around it say which row or number it is.
  for (const Control* up = c.Parent(); up && up != &page; up = up->Parent()) {
    if (dynamic_cast<const GroupBox*>(up) && !up->Caption().empty()) {
      title = up->Caption() + " " + title;
      grouped = true;
    }
  }
  if (!grouped) {
    if (const std::string heading = RowHeading(c); !heading.empty()) title = heading + " " + title;
  }
  const std::string port = PortOf(c, page);
  if (!port.empty() && !MentionsPort(title, c.Name().back())) title += " (" + port + ")";
  return title;
}

void Walk(const Control& c, const Control& page, const std::string& pageTitle,
          const std::function<void(const Control&, const Control&, const std::string&)>& visit) {
  if (HoldsASetting(c)) visit(c, page, pageTitle);
  for (const auto& child : c.Children())
    Walk(*child, page, pageTitle, visit);
}

}  // namespace

bool HoldsASetting(const Control& c) {
  return dynamic_cast<const CheckBox*>(&c) || dynamic_cast<const RadioGroup*>(&c) ||
         dynamic_cast<const ComboBox*>(&c) || dynamic_cast<const Edit*>(&c);
}

std::string SettingTitle(const Control& control, const Control& page,
                         const std::string& pageTitle) {
  const std::string title = TitleOf(control, page);
  return pageTitle + " / " + (title.empty() ? "??" + control.Name() : title);
}

void ForEachSetting(
    const TFormSetDA128& form,
    const std::function<void(const Control&, const Control&, const std::string&)>& visit) {
  const auto half = [&](const PageControl& pages, const std::string& tab) {
    for (int i = 0; i < pages.PageCount(); ++i) {
      const Control& page = pages.Page(i);
      Walk(page, page, tab + " " + page.Caption(), visit);
    }
  };
  half(*form.PageSetData, form.TabSetData->Caption());
  half(*form.PageSetAnalog, form.TabSetAnalog->Caption());
}

std::string SettingHolding(const TFormSetDA128& form, std::string_view character) {
  std::string found;
  ForEachSetting(form,
                 [&](const Control& control, const Control& page, const std::string& pageTitle) {
                   const auto* edit = dynamic_cast<const Edit*>(&control);
                   if (found.empty() && edit && edit->Text().find(character) != std::string::npos) {
                     found = SettingTitle(control, page, pageTitle);
                   }
                 });
  return found;
}

}  // namespace tarnwick::app
