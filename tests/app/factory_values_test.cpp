// The factory values as a user sees them. Every control a catalogue row shows
// starts and comes back at its row's factory value, and a choice's marks the
// factory item in its text; the values of the first settings are also written
// out here rather than taken from freshly built pages, so that a value changed
// in the pages and in the tables alike is still noticed.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app_fixture.h"

using namespace tarnwick;
using tarnwick::testing::ProgramFixture;

namespace {

// Check boxes, edits and arrows of both halves, by name. The arrows, which no
// row shows, must be here; a control a row shows may be.
struct Factory {
  const char* kind;
  const char* names;  // a regular expression for the whole name
  const char* value;  // as the UI dump shows it
};
const Factory kFactory[] = {
    // Data pages
    {"checkbox", "EchoBack|PrintReturnCode|DGrovalReceived|AllSignalReceived|AutoBACP", "1"},
    {"checkbox", "DDialinNumber|DSubAddress|DLineNumber[0-9]|NonCommTimer|DiscernmentReceive[0-9]",
     "0"},
    {"edit", "SetDDialinNumber|SetDSubAddress|SetDLineNumber[0-9]|SetDiscernmentReceive[0-9]", ""},
    {"edit", "SetNonCommTimer", "1"},
    {"updown", "NonCommTimerUD", "1"},
    // Analog pages
    {"checkbox", "MultiAnswer|AGrovalReceived|BusyReceived[0-3]_[12]|InsideCall|AllAnalogSaved",
     "1"},
    {"checkbox",
     "ASubAddress[0-3]_[12]|ADialinNumber[0-3]|FPCallWaiting|FPTalkForward|FPThreeTalk|"
     "FPReceiveForward|DiscernmentTelNum[0-9]|DiscernmentSubAdr[0-9]_[12]",
     "0"},
    {"edit",
     "SetASubAddress[0-3]_[12]|SetADialinNumber[0-3]|SetForwardNumber[0-3]|"
     "SetDiscernmentTelNum[0-9]|SetDiscernmentSubAdr[0-9]_[12]",
     ""},
    {"edit", "SetDialSendTime[12]", "5"},
    {"updown", "DialSendTime[12]UD", "5"},
};

bool IsChoice(const toolkit::Control& c) {
  const std::string kind = c.Kind();
  return kind == "combobox" || kind == "radiogroup";
}
bool HasFactoryRow(const toolkit::Control& c) {
  const std::string kind = c.Kind();
  return kind == "checkbox" || kind == "edit" || kind == "updown";
}

void Collect(const toolkit::Control& parent, std::vector<toolkit::Control*>& out) {
  for (const auto& child : parent.Children()) {
    out.push_back(child.get());
    Collect(*child, out);
  }
}

// The factory text of every control the rows of both halves show.
std::map<const toolkit::Control*, std::string> RowFactoryTexts(app::TFormSetDA128& main) {
  std::map<const toolkit::Control*, std::string> texts;
  for (const auto* rows : {&main.Data().Rows(), &main.Analog().Rows()}) {
    for (const settings::CatalogueRow& row : *rows) {
      for (const settings::ShownControl& shown : row.shown)
        texts[shown.control] = shown.factoryText;
    }
  }
  return texts;
}

// Every control of the data and the analog pages.
std::vector<toolkit::Control*> SettingControls(app::TFormSetDA128& main) {
  std::vector<toolkit::Control*> all;
  for (const char* pages : {"PageSetData", "PageSetAnalog"}) {
    const toolkit::Control* found = main.FindChild(pages);
    EXPECT_NE(found, nullptr) << pages;
    if (found) Collect(*found, all);
  }
  return all;
}

// The item a choice offers as the factory one. Where the captions have no
// room for the words, "(*)" marks it.
int MarkedItem(const toolkit::Control& choice) {
  const std::vector<std::string> items = choice.ItemTexts();
  for (const char* mark : {"(工場出荷時)", "(*)"}) {
    int found = -1;
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].find(mark) == std::string::npos) continue;
      EXPECT_EQ(found, -1) << choice.Path() << ": two items marked " << mark;
      found = static_cast<int>(i);
    }
    if (found >= 0) return found;
  }
  return -1;
}

void ExpectFactoryValues(app::TFormSetDA128& main, const std::string& when) {
  SCOPED_TRACE(when);
  const auto rowTexts = RowFactoryTexts(main);
  std::vector<int> rowsUsed(std::size(kFactory), 0);
  size_t choices = 0;
  for (const toolkit::Control* c : SettingControls(main)) {
    if (IsChoice(*c)) {
      ++choices;
      const int marked = MarkedItem(*c);
      EXPECT_GE(marked, 0) << c->Path() << ": no item is marked as the factory one";
      EXPECT_EQ(c->ValueText(), std::to_string(marked)) << c->Path();
      continue;
    }
    if (!HasFactoryRow(*c)) continue;
    const auto shown = rowTexts.find(c);
    if (shown != rowTexts.end()) {
      EXPECT_EQ(c->ValueText(), shown->second) << c->Path() << ": not its row's factory value";
    }
    int row = -1;
    for (size_t i = 0; i < std::size(kFactory); ++i) {
      if (c->Kind() != std::string(kFactory[i].kind)) continue;
      if (!std::regex_match(c->Name(), std::regex(kFactory[i].names))) continue;
      EXPECT_EQ(row, -1) << c->Path() << ": in two rows";
      row = static_cast<int>(i);
    }
    if (row < 0) {
      if (shown == rowTexts.end()) {
        ADD_FAILURE() << c->Path() << ": no row shows this " << c->Kind()
                      << " and no factory value is written down for it";
      }
      continue;
    }
    ++rowsUsed[row];
    EXPECT_EQ(c->ValueText(), kFactory[row].value) << c->Path();
  }
  // Both halves have their choices; a row that names nothing is a typo.
  EXPECT_GT(choices, 50u);
  for (size_t i = 0; i < std::size(kFactory); ++i)
    EXPECT_GT(rowsUsed[i], 0) << "no control matches " << kFactory[i].names;
}

// As a user would: every box clicked, every choice moved off its factory
// item, every edit typed into, wherever the pages let input in.
void ChangeWhatTakesInput(app::TFormSetDA128& main) {
  for (toolkit::Control* c : SettingControls(main)) {
    if (!c->AcceptsInput()) continue;
    if (auto* box = dynamic_cast<toolkit::CheckBox*>(c)) {
      box->UserClick();
    } else if (auto* radio = dynamic_cast<toolkit::RadioGroup*>(c)) {
      radio->UserSelect(MarkedItem(*c) == 0 ? 1 : 0);
    } else if (auto* list = dynamic_cast<toolkit::ComboBox*>(c)) {
      list->UserSelect(MarkedItem(*c) == 0 ? 1 : 0);
    } else if (auto* edit = dynamic_cast<toolkit::Edit*>(c)) {
      edit->UserType("9");
      edit->UserLeave();
    } else if (auto* arrows = dynamic_cast<toolkit::UpDown*>(c)) {
      arrows->UserArrowUp();
    }
  }
}

}  // namespace

TEST(FactoryValues, BothHalvesStartAndComeBackWithTheirFactoryValues) {
  ProgramFixture f;
  f.Start();
  ExpectFactoryValues(f.Main(), "at start");

  const auto values = [&f] {
    std::vector<std::string> all;
    for (const toolkit::Control* c : SettingControls(f.Main()))
      all.push_back(c->ValueText());
    return all;
  };
  const std::vector<std::string> factory = values();
  ChangeWhatTakesInput(f.Main());
  f.dispatcher.RunPending();
  ASSERT_TRUE(f.Main().SettingsChanged);
  const std::vector<std::string> changed = values();
  ASSERT_EQ(changed.size(), factory.size());
  size_t away = 0;
  for (size_t i = 0; i < factory.size(); ++i)
    away += changed[i] != factory[i];
  // Some stay: edits and choices behind an unticked box take no input.
  EXPECT_GT(away, 150u) << "the changes reached most settings";

  f.dialogs.AnswerNext(toolkit::MsgResult::kNo);  // do not save the changes
  ASSERT_TRUE(f.Main().SpeedButtonNew->UserClick());
  f.dispatcher.RunPending();
  ExpectFactoryValues(f.Main(), "after New");
}
