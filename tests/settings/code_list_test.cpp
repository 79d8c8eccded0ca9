/*
 * Unit tests for the code-list scanner and composer, run against a small hand-built catalogue, and
 * for the helpers FileVersion, BapNumber, DecodeBapNumber and ReadLeadingInteger. A list is first
 * checked with CheckCodeList, which only throws on a bad index, and then applied with
 * ApplyCodeList, which writes the matching controls. ComposeRow appends a row's command text,
 * built from its control's hint, and its code-list item when the control differs from its factory
 * state. Identity is the converter handed to check and apply so that values arrive byte for byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/bap_combination.h"
#include "settings/code_list.h"
#include "settings/number_text.h"
#include "settings/seen_choices.h"
#include "toolkit/toolkit.h"

using namespace tarnwick;
using namespace tarnwick::settings;

namespace {

// Values pass through unchanged, so expected states can be written as the raw text in the line.
std::string Identity(std::string_view bytes) {
  return std::string(bytes);
}

// A list with groups "1" and "A": a flag "11", a choice "12" of three items,
// a text "A1" with its check box, and "13", an unterminated choice.
struct TinyCatalogue {
  toolkit::ScriptedDialogs dialogs;
  toolkit::ManualDispatcher dispatcher;
  toolkit::Application app{dialogs, dispatcher};
  toolkit::Form form{app, "Form"};
  toolkit::CheckBox& flag = form.Add<toolkit::CheckBox>("Flag");
  toolkit::ComboBox& choice =
      form.Add<toolkit::ComboBox>("Choice", std::vector<std::string>{"a", "b", "c"});
  toolkit::RadioGroup& radio =
      form.Add<toolkit::RadioGroup>("Radio", "", std::vector<std::string>{"x", "y"});
  toolkit::CheckBox& inUse = form.Add<toolkit::CheckBox>("InUse");
  toolkit::Edit& text = form.Add<toolkit::Edit>("Text");
  // Members initialise in declaration order: MakeRows needs the controls declared above it, and
  // table refers to rows, so moving these declarations would use objects not yet built.
  std::vector<CatalogueRow> rows = MakeRows();
  // '1' and 'A' are the group characters; a code starting with anything else, lower-case 'a'
  // included, is not recognised.
  CodeTable table{"1A", rows};

  std::vector<CatalogueRow> MakeRows() {
    // A row's command is the hint its control shows.
    flag.SetHint("F");
    choice.SetHint("C");
    radio.SetHint("R");
    text.SetHint("T");
    std::vector<CatalogueRow> made;
    // As the composing tests show, the flag's command is its hint followed by the given "1",
    // whichever way the box moved; its code-list value is the box's state.
    made.push_back(Flag("11", flag, true, "1"));
    made.push_back(Choice("12", choice, 0));
    // On composing, an unterminated row writes no comma after its value, as in "131A19,".
    made.push_back(Choice("13", radio, 0).Unterminated());
    made.push_back(Text("A1", inUse, text));
    return made;
  }
  TinyCatalogue() {
    flag.SetChecked(true);
    choice.SetItemIndex(0);
    radio.SetItemIndex(0);
  }
  // The state as a short string: flag, choice, radio, text in use, text.
  std::string State() const {
    // At start-up this gives "1000[]": flag on, both indexes 0, text not in use and empty.
    return std::to_string(flag.Checked()) + std::to_string(choice.ItemIndex()) +
           std::to_string(radio.ItemIndex()) + std::to_string(inUse.Checked()) + "[" + text.Text() +
           "]";
  }
};

}  // namespace

TEST(CodeListScan, AppliesKnownItemsAndPassesOverTheRest) {
  struct Case {
    const char* name;
    const char* line;
    const char* state;
  };
  const Case cases[] = {
      {"empty list", "", "1000[]"},
      {"a flag and a choice", "110,122,", "0200[]"},
      {"one-character values need no terminator", "110122131", "0210[]"},
      {"flag: any character but 0 sets", "11x,", "1000[]"},
      {"text up to the comma", "A1abc,110,", "0001[abc]"},
      {"empty text", "A1,", "1001[]"},
      {"text at the end of the line without its comma", "110,A1tail", "0001[tail]"},
      {"unknown codes between known ones", "1Z5,110,9Q,A2xx,122,", "0200[]"},
      {"an unknown code's value is scanned: its group characters count", "1Z110,", "0000[]"},
      {"stray characters between items", ",,  x110,,,;122", "0200[]"},
      {"a repeated code: the last wins", "121,122,120,", "1000[]"},
      {"a repeated text: the last wins", "A1one,A1two,", "1001[two]"},
      {"a code cut short by the end of the line", "122,11", "1200[]"},
      {"a text code cut short ends the scan", "122,A1", "1200[]"},
      {"a group character alone at the end", "122,1", "1200[]"},
      {"an index beyond the items is ignored", "129,138,", "1000[]"},
      {"codes are case-sensitive", "a1x,", "1000[]"},
  };
  for (const auto& c : cases) {
    TinyCatalogue t;
    // Checking runs first, as the pages do; it must throw on none of these lines. In "1Z110," the
    // unknown code "1Z" is passed over, and the scan resumes at the next group character, so
    // "110," still clears the flag. In "122,A1" a text code cut short by the end of the line stops
    // the scan, and the choice keeps 2.
    CheckCodeList(c.line, t.table, Identity);
    ApplyCodeList(c.line, t.table, Identity);
    EXPECT_EQ(t.State(), c.state) << c.name;
  }
}

TEST(CodeListScan, ADropDownChoiceSetsItsLastIndexARadioGroupLeavesItToItsHandler) {
  TinyCatalogue t;
  const int radioSeen = tarnwick::testing::LastIndex(t.rows, t.radio);
  // Applying writes a drop-down's remembered item directly; a radio group's is updated only by its
  // handler, and none is wired in this catalogue.
  ApplyCodeList("122,131", t.table, Identity);
  EXPECT_EQ(tarnwick::testing::LastIndex(t.rows, t.choice), 2);
  EXPECT_EQ(tarnwick::testing::LastIndex(t.rows, t.radio), radioSeen) << "no handler wired here";
  ApplyCodeList("129,", t.table, Identity);
  EXPECT_EQ(tarnwick::testing::LastIndex(t.rows, t.choice), 2)
      << "an ignored index leaves the index seen too";
}

TEST(CodeListScan, ANonDigitIndexIsAConversionErrorFoundBeforeAnythingIsApplied) {
  TinyCatalogue t;
  try {
    // "A1x" is a text, so its x passes; the first non-digit index is in "12x", and the message
    // names that character.
    CheckCodeList("110,A1x,12x,", t.table, Identity);
    FAIL() << "no error";
  } catch (const toolkit::EConvertError& error) {
    EXPECT_STREQ(error.what(), "'x' は整数ではありません");
  }
  // The flag is still on although "110," came before the bad item: checking applies nothing.
  EXPECT_EQ(t.State(), "1000[]") << "checking applies nothing";
}

TEST(CodeListScan, ComposesTheTinyCatalogueInRowOrder) {
  TinyCatalogue t;
  t.flag.SetChecked(false);
  t.radio.SetItemIndex(1);
  t.inUse.SetChecked(true);
  t.text.SetText("9");
  std::string commands, list;
  ComposeTarget target{commands, list};
  for (const auto& row : t.rows)
    ComposeRow(row, target);
  // The choice at its factory item 0 writes nothing. The flag writes "F1"/"110,", the radio
  // "R1"/"131" without a comma, and the text in use "T9"/"A19,".
  EXPECT_EQ(commands, "F1R1T9");
  EXPECT_EQ(list, "110,131A19,");
}

// A flag writes the state its box is in, so a setting whose factory state is
// off comes back from the file as on as well.
TEST(CatalogueFlag, WritesAndReadsItsBoxsOwnStateWhicheverTheFactoryState) {
  struct Case {
    const char* name;
    bool factoryChecked;
    bool checked;
    const char* commandText;
    const char* codeList;
  };
  const Case cases[] = {
      {"factory on, left on", true, true, "", ""},
      {"factory on, cleared", true, false, "F1", "110,"},
      {"factory off, left off", false, false, "", ""},
      {"factory off, ticked", false, true, "F1", "111,"},
  };
  for (const auto& c : cases) {
    TinyCatalogue written;
    TinyCatalogue read;
    for (TinyCatalogue* t : {&written, &read}) {
      // Both catalogues get the same factory state, so the read side starts where the writer's
      // factory state was and shows only what the file changes.
      t->rows[0] = Flag("11", t->flag, c.factoryChecked, "1");
      LoadRowFactoryDefault(t->rows[0]);
    }
    written.flag.SetChecked(c.checked);
    std::string commands, list;
    ComposeTarget target{commands, list};
    ComposeRow(written.rows[0], target);
    EXPECT_EQ(commands, c.commandText) << c.name;
    EXPECT_EQ(list, c.codeList) << c.name;
    // Whatever the factory state, the read box ends as the written box was; when it was left at
    // factory, the empty list leaves the read box at that same state.
    ApplyCodeList(list, read.table, Identity);
    EXPECT_EQ(read.flag.Checked(), c.checked) << c.name;
  }
}

TEST(FileVersionLine, WeighsTheFirstThirdAndFourthCharacters) {
  const std::pair<const char*, int> cases[] = {
      {"1.71", 171}, {"1.70", 170}, {"1.69", 169}, {"2.00", 200},      {"", 0},       {"abc", 0},
      {"1", 100},    {"1.7", 170},  {"1.7x", 170}, {"9.99extra", 999}, {"1x71", 171}, {" 1.71", 7},
  };
  // The first, third and fourth characters weigh 100, 10 and 1, and a missing or non-digit
  // character counts 0. "1x71" gives 171 because the second character is never looked at, and "
  // 1.71" gives 7, since only the '7' in fourth place is a digit.
  for (const auto& [line, version] : cases)
    EXPECT_EQ(FileVersion(line), version) << line;
}

TEST(BapCombination, NumbersAndTheirDecoding) {
  struct Case {
    int number;
    BapChoices choices;  // add, call-back, delete
  };
  // Every combination of the three choices, and back.
  const Case table[] = {
      {21, {0, 0, 0}}, {20, {1, 0, 0}}, {17, {0, 1, 0}}, {16, {1, 1, 0}},
      {5, {0, 0, 1}},  {4, {1, 0, 1}},  {1, {0, 1, 1}},  {0, {1, 1, 1}},
  };
  for (const auto& c : table) {
    EXPECT_EQ(BapNumber(c.choices), c.number);
    const BapChoices decoded = DecodeBapNumber(c.number);
    EXPECT_EQ(decoded.channelAdd, c.choices.channelAdd) << c.number;
    EXPECT_EQ(decoded.callBack, c.choices.callBack) << c.number;
    EXPECT_EQ(decoded.channelDelete, c.choices.channelDelete) << c.number;
  }
  // Numbers the device never uses decode by the same steps.
  const Case others[] = {
      {99, {0, 0, 0}}, {18, {0, 0, 0}}, {15, {0, 0, 1}}, {6, {0, 0, 1}},
      {3, {0, 1, 1}},  {2, {0, 1, 1}},  {-7, {1, 1, 1}},
  };
  for (const auto& c : others) {
    const BapChoices decoded = DecodeBapNumber(c.number);
    EXPECT_EQ(decoded.channelAdd, c.choices.channelAdd) << c.number;
    EXPECT_EQ(decoded.callBack, c.choices.callBack) << c.number;
    EXPECT_EQ(decoded.channelDelete, c.choices.channelDelete) << c.number;
  }
}

TEST(NumberText, ReadsLikeANumberEditWhileTyping) {
  const std::pair<const char*, int> cases[] = {
      {"30", 30},
      {"", 0},
      {"abc", 0},
      {"  42", 42},
      {"12abc", 12},
      {"-5", -5},
      {"+7", 7},
      {"$1F", 31},
      {"$ff", 255},
      {"$", 0},
      {"$g", 0},
      {"0x10", 0},
      {"007", 7},
      {" - 3", 0},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(ReadLeadingInteger(text), value) << text;
}
