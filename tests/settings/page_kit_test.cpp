// Every radio group and drop-down list a row shows marks the document when the
// user really changes it, whatever the kind of row: the kit wires it, so a new
// setting has nothing to remember.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/code_list.h"
#include "settings/page_kit.h"
#include "toolkit/toolkit.h"

using namespace tarnwick;
using namespace tarnwick::settings;

namespace {

using Items = std::vector<std::string>;

// A choice row of a radio group (factory item 1), one of a drop-down list
// (factory item 2), and a custom row showing a list of its own (factory item 0).
struct KitPages : SettingsHost {
  toolkit::ScriptedDialogs dialogs;
  toolkit::ManualDispatcher dispatcher;
  toolkit::Application app{dialogs, dispatcher};
  toolkit::Form form{app, "Form"};
  toolkit::RadioGroup& radio = form.Add<toolkit::RadioGroup>("Radio", "", Items{"x", "y", "z"});
  toolkit::ComboBox& list = form.Add<toolkit::ComboBox>("List", Items{"a", "b", "c"});
  toolkit::ComboBox& part = form.Add<toolkit::ComboBox>("Part", Items{"p", "q"});
  int marks = 0;
  // The controls are built before rows, which refer to them. table comes after rows because it
  // takes them.
  PageKit kit{*this};
  std::vector<CatalogueRow> rows = MakeRows();
  CodeTable table{"1", rows};

  // Present wires the rows' controls, the custom row's list as well as the choice rows' controls.
  // The cases rely on this wiring.
  KitPages() { kit.Present(rows); }

  void MarkSettingsChanged() override { ++marks; }
  void MarkSettingsChangedQuietly() override {}
  void DialSendTimeArrowsUsed(int) override {}
  toolkit::PopupMenu* DiscernmentActionMenu() override { return nullptr; }

  void Read(const std::string& list) {
    // The decoder hands the bytes back unchanged, so the code list is read as plain text.
    ApplyCodeList(list, table, [](std::string_view bytes) { return std::string(bytes); });
  }

 private:
  std::vector<CatalogueRow> MakeRows() {
    radio.SetHint("R");
    list.SetHint("L");
    part.SetHint("P");
    std::vector<CatalogueRow> made;
    made.push_back(Choice("11", radio, 1));
    made.push_back(Choice("12", list, 2));
    CustomRow custom;
    custom.shape = ValueShape::kOneChar;
    custom.compose = [](ComposeTarget&) {};
    custom.parse = [](std::string_view raw, const TextDecoder&) {
      // Reads the first character as a digit, so a raw value of "1" becomes number 1 and apply
      // selects item 1 of part.
      return ItemValue{raw[0] - '0', {}};
    };
    custom.apply = [this](const ItemValue& value) { part.SetItemIndex(value.number); };
    custom.loadFactoryDefault = [this] { part.SetItemIndex(0); };
    made.push_back(Custom("13", std::move(custom)).Showing(part));
    return made;
  }
};

}  // namespace

// Each case starts from a fresh KitPages and counts marks. Reading a file or loading factory
// values moves a control without marking, but it resets the index last seen. So after "120," puts
// the list at 0, selecting its factory item 2 marks once. After part is reset to 0, selecting 0
// again does not mark, so only the first selection counts.
TEST(PageKit, EveryChoiceARowShowsMarksTheDocumentWhenItReallyChanges) {
  struct Case {
    const char* name;
    std::function<void(KitPages&)> act;
    int marks;
  };
  const Case cases[] = {
      {"a choice row's radio group", [](KitPages& p) { p.radio.UserSelect(0); }, 1},
      {"a radio group's factory item again", [](KitPages& p) { p.radio.UserSelect(1); }, 0},
      {"a choice row's drop-down list", [](KitPages& p) { p.list.UserSelect(0); }, 1},
      {"a drop-down list's factory item again", [](KitPages& p) { p.list.UserSelect(2); }, 0},
      {"a list a custom row shows", [](KitPages& p) { p.part.UserSelect(1); }, 1},
      {"a list read from a file, then its factory item chosen",
       [](KitPages& p) {
         p.Read("120,");
         p.list.UserSelect(2);
       },
       1},
      {"a custom row's list read from a file, then its factory item chosen",
       [](KitPages& p) {
         p.Read("131,");
         p.part.UserSelect(0);
       },
       1},
      {"a radio group put back at the factory values by code",
       [](KitPages& p) {
         p.radio.UserSelect(0);
         LoadRowFactoryDefault(p.rows[0]);
       },
       1},
      {"a custom row's list back at the factory values, then that item again",
       [](KitPages& p) {
         p.part.UserSelect(1);
         LoadRowFactoryDefault(p.rows[2]);
         p.part.UserSelect(0);
       },
       1},
  };
  for (const auto& c : cases) {
    KitPages p;
    c.act(p);
    EXPECT_EQ(p.marks, c.marks) << c.name;
  }
}
