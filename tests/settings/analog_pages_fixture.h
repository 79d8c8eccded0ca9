#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "settings/analog_pages.h"
#include "settings/code_list.h"
#include "toolkit/toolkit.h"

namespace tarnwick::testing {

// The eleven analog pages on a form of their own, with a host that counts
// the edits it is told about and holds the window state the pages report to.
struct AnalogPagesFixture : settings::SettingsHost {
  toolkit::ScriptedDialogs dialogs;
  toolkit::ManualDispatcher dispatcher;
  toolkit::Application app{dialogs, dispatcher};
  toolkit::Form form{app, "Form"};
  toolkit::PageControl& pageControl = form.Add<toolkit::PageControl>("PageSetAnalog");
  toolkit::PopupMenu& popup = form.Add<toolkit::PopupMenu>("PopupMenuDiscernmentAction");
  std::array<toolkit::TabSheet*, 11> sheets = MakeSheets();
  int marks = 0;  // MarkSettingsChanged calls: the document changed, with the title
  int settingsChanged = 0;
  int udFirst1 = 1;  // as start-up leaves them
  int udFirst2 = 1;
  settings::AnalogPages analog{*this, sheets};

  void MarkSettingsChanged() override {
    ++marks;
    settingsChanged = 1;
  }
  void MarkSettingsChangedQuietly() override { settingsChanged = 1; }
  void DialSendTimeArrowsUsed(int port) override { (port == 0 ? udFirst1 : udFirst2) = 0; }
  toolkit::PopupMenu* DiscernmentActionMenu() override { return &popup; }
  // Forgets the marks, as New and Open do after the factory defaults.
  void ClearMarks() {
    marks = 0;
    settingsChanged = 0;
  }

  toolkit::Control& Find(const std::string& name) const {
    toolkit::Control* control = form.FindChild(name);
    if (!control) throw std::runtime_error("no control " + name);
    return *control;
  }
  template <class T>
  T& Get(const std::string& name) const {
    return dynamic_cast<T&>(Find(name));
  }

  // A user's actions on a control named as on the screen; each reports
  // whether the control took it.
  bool Click(const std::string& name) {
    toolkit::Control& c = Find(name);
    if (auto* box = dynamic_cast<toolkit::CheckBox*>(&c)) return box->UserClick();
    if (auto* group = dynamic_cast<toolkit::GroupBox*>(&c)) return group->UserClick();
    throw std::runtime_error(name + " takes no clicks");
  }
  bool Select(const std::string& name, int index) {
    toolkit::Control& c = Find(name);
    if (auto* radio = dynamic_cast<toolkit::RadioGroup*>(&c)) return radio->UserSelect(index);
    if (auto* list = dynamic_cast<toolkit::ComboBox*>(&c)) return list->UserSelect(index);
    throw std::runtime_error(name + " has no items");
  }
  bool Type(const std::string& name, const std::string& text) {
    return Get<toolkit::Edit>(name).UserType(text);
  }
  bool Leave(const std::string& name) { return Get<toolkit::Edit>(name).UserLeave(); }

  // Everything the pages show, control by control: value, enabled flag and
  // colours; two equal snapshots look the same on the screen.
  std::string Snapshot() const {
    std::string out;
    AddSnapshot(form, out);
    return out;
  }

  // Reads an analog code list as a settings file of the given version does.
  void Read(const std::string& list, int fileVersion = 171) {
    const auto same = [](std::string_view bytes) { return std::string(bytes); };
    settings::CheckCodeList(list, analog.ReadTable(fileVersion), same);
    settings::ApplyCodeList(list, analog.ReadTable(fileVersion), same);
  }

  struct Composed {
    std::string commandText;
    std::array<std::string, 8> pieces;
    std::string codeList;
  };
  Composed Compose() const {
    Composed out;
    analog.Compose(out.commandText, out.pieces, out.codeList);
    return out;
  }

 private:
  static void AddSnapshot(const toolkit::Control& c, std::string& out) {
    out += c.Name() + "=" + c.ValueText() + (c.Enabled() ? " on" : " off") + " " +
           std::to_string(static_cast<int>(c.BackColor())) + "/" +
           std::to_string(static_cast<int>(c.FontColor())) + "\n";
    for (const auto& child : c.Children())
      AddSnapshot(*child, out);
  }

  std::array<toolkit::TabSheet*, 11> MakeSheets() {
    const std::array<const char*, 11> names = {
        "TabAnalog1", "TabAnalog2", "TabAnalog3", "TabAnalog4", "TabAnalog5", "TabAnalog6",
        "TabAnalog7", "TabAnalog8", "TabAnalog9", "TabAnalogA", "TabAnalog11"};
    std::array<toolkit::TabSheet*, 11> made{};
    for (int i = 0; i < 11; ++i)
      made[i] = &pageControl.AddPage(names[i], std::to_string(i + 1) + "ページ");
    return made;
  }
};

}  // namespace tarnwick::testing
