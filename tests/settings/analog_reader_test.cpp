/*
 * Tests reading settings files into the analog pages and putting the pages back to factory values.
 * f.Read scans a code list, optionally as a given file version, into the controls. f.Compose
 * builds the command text and the code list back from them. Snapshot captures every control's
 * state, and Lasts gathers the items and waits the pages remember. Tests compare these across
 * fixtures to show that settings round-trip, that a factory reset restores the remembered values
 * along with the controls, and that a malformed index stops a read before anything changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/analog_edits.h"
#include "settings/analog_pages_fixture.h"
#include "settings/row_edits.h"
#include "settings/seen_choices.h"

using namespace tarnwick;
using tarnwick::testing::AnalogPagesFixture;
using tarnwick::testing::LastIndex;
using toolkit::CheckBox;
using toolkit::ComboBox;
using toolkit::Edit;
using toolkit::RadioGroup;

namespace {

// What the pages last saw: every choice of the rows, and the dial-end waits.
std::vector<int> Lasts(const settings::AnalogPages& a) {
  // Rows' remembered items come first, then the two waits; both fixtures build the vector in the
  // same order, so comparing the vectors compares the values pairwise.
  std::vector<int> all = tarnwick::testing::LastIndexes(a.Rows());
  all.insert(all.end(), a.LastDialSendTime.begin(), a.LastDialSendTime.end());
  return all;
}

// The state a check box, radio group, drop-down list or edit holds.
std::string Value(const AnalogPagesFixture& f, const std::string& name) {
  // ValueText gives "0" or "1" for a check box, the item index for a choice, the text for an edit
  // and the position for an up-down.
  return f.Find(name).ValueText();
}

}  // namespace

TEST(AnalogFactoryDefaults, BringEverySettingAndLookBack) {
  AnalogPagesFixture fresh;
  AnalogPagesFixture f;
  tarnwick::testing::ChangeEveryAnalogSetting(f.analog);
  // This guards the comparison below: if nothing had changed, restoring would pass without proving
  // anything.
  ASSERT_NE(f.Snapshot(), fresh.Snapshot());
  f.analog.LoadFactoryDefaults();
  EXPECT_EQ(f.Snapshot(), fresh.Snapshot());
  EXPECT_EQ(Lasts(f.analog), Lasts(fresh.analog));
  const auto composed = f.Compose();
  // At factory state the only command composed is @B, the hint of AllAnalogSaved, while the code
  // list and all eight pieces stay empty.
  EXPECT_EQ(composed.commandText, "@B");
  EXPECT_EQ(composed.codeList, "");
  EXPECT_EQ(composed.pieces, (std::array<std::string, 8>{}));
}

TEST(AnalogFactoryDefaults, ChangeNothingOnPagesThatHoldThem) {
  AnalogPagesFixture f;
  const std::string before = f.Snapshot();
  f.analog.LoadFactoryDefaults();
  EXPECT_EQ(f.Snapshot(), before);
  EXPECT_EQ(f.marks, 0) << "no handler found anything to do";
  // A factory reset leaves the arrows' start-up flags as they were.
  EXPECT_EQ(f.udFirst1, 1) << "the arrows' start-up flags are the shell's";
}

TEST(AnalogFactoryDefaults, TheWaitLastSeenFollowsTheEdit) {
  AnalogPagesFixture f;
  f.Type("SetDialSendTime1", "30");
  f.Leave("SetDialSendTime1");
  f.analog.LoadFactoryDefaults();
  f.ClearMarks();
  f.Leave("SetDialSendTime1");
  // The reset sets the last-seen wait back to 5, matching the edit, so leaving it again reports
  // nothing.
  EXPECT_EQ(f.settingsChanged, 0) << "tabbing through the reset wait is no edit";
  EXPECT_EQ(f.analog.LastDialSendTime[0], 5);
}

TEST(AnalogReader, RestoresEachCodeIntoItsControls) {
  struct Case {
    const char* list;
    std::vector<std::pair<const char*, const char*>> values;  // control name, value text
  };
  // Each item is a group character and a code character, then a value ended by a comma; a
  // one-character value may omit the comma. "223," sets function button 2 to 3 and leaves button 1
  // at its factory 7. "41042123," holds two items, "410" and "42123,". "12abc," keeps the text,
  // and the up-down reads 0, clamped to 3. The 82 value fills four boxes from one number: 15 ticks
  // all four, 5 only the second and fourth, 24 none. Unknown codes such as "1Z5," are passed over,
  // and a repeated code keeps its last value.
  const std::vector<Case> cases = {
      {"223,", {{"SetFunctionButton2", "3"}, {"SetFunctionButton1", "7"}}},
      {"1212,133,", {{"SetDialSendTime1", "12"}, {"DialSendTime1UD", "12"}, {"SetPortHW2", "3"}}},
      {"12abc,", {{"SetDialSendTime1", "abc"}, {"DialSendTime1UD", "3"}}},
      {"324,352,", {{"SetSendMyNumber1", "4"}, {"SetNumberNotice1", "2"}}},
      {"8215,",
       {{"FPCallWaiting", "1"},
        {"FPTalkForward", "1"},
        {"FPThreeTalk", "1"},
        {"FPReceiveForward", "1"}}},
      {"825,",
       {{"FPCallWaiting", "0"},
        {"FPTalkForward", "1"},
        {"FPThreeTalk", "0"},
        {"FPReceiveForward", "1"}}},
      {"829,825,",
       {{"FPCallWaiting", "0"},
        {"FPTalkForward", "1"},
        {"FPThreeTalk", "0"},
        {"FPReceiveForward", "1"}}},
      {"8224,",
       {{"FPCallWaiting", "0"},
        {"FPTalkForward", "0"},
        {"FPThreeTalk", "0"},
        {"FPReceiveForward", "0"}}},
      {"41042123,", {{"MultiAnswer", "0"}, {"ADialinNumber1", "1"}, {"SetADialinNumber1", "123"}}},
      {"42,", {{"ADialinNumber1", "1"}, {"SetADialinNumber1", ""}}},
      {"411", {{"MultiAnswer", "1"}}},
      {"510,", {{"AGrovalReceived", "0"}, {"MultiAnswer", "1"}}},
      {"4912,", {{"ASubAddress2_1", "1"}, {"SetASubAddress2_1", "12"}, {"ADialinNumber2", "0"}}},
      {"4D0120,", {{"ADialinNumber0", "1"}, {"SetADialinNumber0", "0120"}}},
      {"526,", {{"SetAReceivePort0", "6"}}},
      {"620,780,", {{"BusyReceived0_1", "0"}, {"BusyReceived3_2", "0"}, {"BusyReceived0_2", "1"}}},
      {"672,", {{"SetOutsideCall1_2", "2"}}},
      {"810,870,", {{"InsideCall", "0"}, {"AllAnalogSaved", "0"}}},
      {"83555,86666", {{"SetForwardNumber0", "555"}, {"SetForwardNumber3", "666"}}},
      {"880,", {{"SetAResourceBOD", "0"}}},
      {"BE0", {{"SetDiscernmentAction3_2", "0"}, {"SetDiscernmentAction3_1", "1"}}},
      {"B12BA3BK0",
       {{"SetDiscernmentAction0_1", "2"},
        {"SetDiscernmentAction9_1", "3"},
        {"SetDiscernmentAction9_2", "0"}}},
      {"911234,",
       {{"DiscernmentTelNum0", "1"}, {"SetDiscernmentTelNum0", "1234"}, {"SetForwardNumber0", ""}}},
      {"9F7,A5,AA8,",
       {{"SetDiscernmentSubAdr4_2", "7"},
        {"DiscernmentTelNum9", "1"},
        {"SetDiscernmentSubAdr9_1", "8"}}},
      {"212,1Z5,223,", {{"SetFunctionButton1", "2"}, {"SetFunctionButton2", "3"}}},
      {"117,B94", {{"SetPortHW1", "0"}, {"SetDiscernmentAction8_1", "1"}}},
      {"131,133,", {{"SetPortHW2", "3"}}},
  };
  for (const auto& c : cases) {
    AnalogPagesFixture f;
    // Each case starts from a fresh fixture, so a value not listed stays at its factory state.
    f.Read(c.list);
    for (const auto& [name, value] : c.values)
      EXPECT_EQ(Value(f, name), value) << c.list << ": " << name;
  }
}

// Each setting alone, as the catalogue has it: whatever a user can change at
// the factory values is composed and read back as the user left it.
TEST(AnalogReader, EachSettingAloneComesBack) {
  // A throwaway fixture gives the row count; each pass below builds its own fixtures, so no row's
  // change leaks into the next.
  const size_t rows = AnalogPagesFixture{}.analog.Rows().size();
  for (size_t i = 0; i < rows; ++i) {
    AnalogPagesFixture written;
    const settings::CatalogueRow& row = written.analog.Rows()[i];
    if (!tarnwick::testing::MoveOffFactory(row)) continue;  // its controls wait for another
    AnalogPagesFixture read;
    // A fresh fixture reads what the changed one composes; its controls and remembered values must
    // then equal the writer's.
    read.Read(written.Compose().codeList);
    EXPECT_EQ(read.Snapshot(), written.Snapshot()) << row.code;
    EXPECT_EQ(Lasts(read.analog), Lasts(written.analog)) << row.code;
  }
}

TEST(AnalogReader, ControlsFollowWhatTheFileChecked) {
  AnalogPagesFixture f;
  // "4912," fills sub-address 2_1 while dial-in number 2 stays unchecked; "42," checks dial-in
  // number 1; "477," gives sub-address 1_1 the text 7.
  f.Read("4912,42,477,");
  // The box of a sub-address whose number is not in use stays disabled; its
  // edit opens all the same and is composed.
  EXPECT_FALSE(f.Find("ASubAddress2_1").Enabled());
  EXPECT_TRUE(f.Find("SetASubAddress2_1").Enabled());
  EXPECT_TRUE(f.Find("SetADialinNumber1").Enabled());
  EXPECT_TRUE(f.Find("GroupOutsideCall1").Enabled());
  // Piece 4 holds the sub-address of dial-in 2 and piece 2 that of dial-in 1; both come from what
  // was read.
  EXPECT_EQ(f.Compose().pieces[4], "@J21=12");
  EXPECT_EQ(f.Compose().pieces[2], "@J11=7");
}

TEST(AnalogReader, ADropDownListReadFromAFileStillNoticesTheNextChoice) {
  // Reading sets a drop-down list without running its handler, so the reader
  // keeps its last item in step; otherwise choosing the factory item again
  // after opening "880," would go unnoticed and be lost on closing.
  // Files before 1.70 are read through a table of their own, over the same rows.
  for (const int version : {171, 169}) {
    AnalogPagesFixture f;
    f.Read("880,BE0", version);
    // After reading, both lists remember item 0, the value the file gave, rather than their
    // factory items.
    EXPECT_EQ(LastIndex(f.analog.Rows(), f.Find("SetAResourceBOD")), 0) << version;
    EXPECT_EQ(LastIndex(f.analog.Rows(), f.Find("SetDiscernmentAction3_2")), 0) << version;
    f.ClearMarks();
    f.Select("SetAResourceBOD", 3);
    EXPECT_EQ(f.marks, 1) << version;
    f.Select("SetDiscernmentAction3_2", 1);
    EXPECT_EQ(f.marks, 2) << version;
  }
}

TEST(AnalogReader, AWaitReadFromAFileIsTheWaitLastSeen) {
  AnalogPagesFixture f;
  // The first item sets wait 1 to 20 and its last-seen value; the second puts 99 into port 2's
  // edit as it stands, with no clamping on reading.
  f.Read("1220,1499,");
  EXPECT_EQ(f.analog.LastDialSendTime[0], 20);
  f.ClearMarks();
  f.Leave("SetDialSendTime1");
  EXPECT_EQ(f.settingsChanged, 0);
  // 99 is more than the device takes: leaving the edit changes it, and so
  // the document.
  f.Leave("SetDialSendTime2");
  EXPECT_EQ(f.Get<Edit>("SetDialSendTime2").Text(), "50");
  EXPECT_EQ(f.settingsChanged, 1);
}

TEST(AnalogReader, GroupNineByTheFilesVersion) {
  struct Case {
    int version;
    const char* list;
    std::vector<std::pair<const char*, const char*>> values;
  };
  // Versions are as FileVersion gives them: 169 and 0 read by the older table, 170 by the newer.
  // In the older table "91" fills forward number 0 and so does "83", and "95" is the
  // AllAnalogSaved box. In the newer table "91" is discernment number 0 and "95" is discernment
  // number 4's text. Version 0, the value of a file with no version line, reads "92".."94" as
  // forward numbers.
  const std::vector<Case> cases = {
      {169,
       "911234,",
       {{"SetForwardNumber0", "1234"}, {"DiscernmentTelNum0", "0"}, {"SetDiscernmentTelNum0", ""}}},
      {0,
       "92a,93b,94c,",
       {{"SetForwardNumber1", "a"},
        {"SetForwardNumber2", "b"},
        {"SetForwardNumber3", "c"},
        {"ADialinNumber1", "0"}}},
      {169, "950,", {{"AllAnalogSaved", "0"}, {"DiscernmentTelNum4", "0"}}},
      {169, "951,", {{"AllAnalogSaved", "1"}}},
      {169, "96xy,9F5,", {{"DiscernmentSubAdr0_1", "0"}, {"SetDiscernmentSubAdr4_2", ""}}},
      {169,
       "A1555,B23",
       {{"DiscernmentTelNum5", "1"},
        {"SetDiscernmentTelNum5", "555"},
        {"SetDiscernmentAction1_1", "3"}}},
      {169, "83x,870,", {{"SetForwardNumber0", "x"}, {"AllAnalogSaved", "0"}}},
      {170,
       "911234,",
       {{"SetForwardNumber0", ""}, {"DiscernmentTelNum0", "1"}, {"SetDiscernmentTelNum0", "1234"}}},
      {170, "950,", {{"AllAnalogSaved", "1"}, {"SetDiscernmentTelNum4", "0"}}},
  };
  for (const auto& c : cases) {
    AnalogPagesFixture f;
    f.Read(c.list, c.version);
    for (const auto& [name, value] : c.values)
      EXPECT_EQ(Value(f, name), value) << c.version << " " << c.list << ": " << name;
  }
}

TEST(AnalogReader, AnIndexThatIsNotADigitStopsTheFileBeforeAnythingChanges) {
  // Each list fails on a non-digit index: x, ?, the comma in "88,", -, and z. In "223,BEz" the
  // first item is well formed, yet it stays unapplied, because the whole list is checked before
  // any of it is applied.
  for (const char* list : {"11x,", "52?,", "88,", "B1-", "223,BEz"}) {
    AnalogPagesFixture f;
    const std::string before = f.Snapshot();
    EXPECT_THROW(f.Read(list), toolkit::EConvertError) << list;
    EXPECT_EQ(f.Snapshot(), before) << list;
  }
  AnalogPagesFixture f;
  // The four services of "82" are read as one number, so a non-numeric value fails as well.
  EXPECT_THROW(f.Read("82ab,"), toolkit::EConvertError) << "the services' sum is a number";
}
