/*
 * Tests the analog port settings pages that AnalogPagesFixture builds, with a fresh fixture in
 * every test or loop pass so no counter or last-seen value carries over. Each test drives the
 * controls as a user would (UserSelect, UserType, UserLeave, arrow clicks) or as a file read does
 * (SetItemIndex, SetText). It then checks item texts, hints, edit limits, enabled states and the
 * fixture's counters. f.marks counts how often the document was marked. f.settingsChanged counts
 * changes reported on leaving a wait edit. LastIndex holds the item a row last saw, and a
 * selection counts as a change only when it differs from that item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/analog_pages_fixture.h"
#include "settings/seen_choices.h"

using namespace tarnwick;
using tarnwick::testing::AnalogPagesFixture;
using toolkit::Color;
using toolkit::ComboBox;
using toolkit::Edit;
using toolkit::RadioGroup;

namespace {

// The item texts are compared as whole strings, so building the runs from a count keeps their
// exact widths readable; one blank more or less fails the comparison.
std::string Blanks(int n) {
  return std::string(n, ' ');
}

}  // namespace

TEST(AnalogPages, ItemTextsKeepTheirBlanksAndWidths) {
  AnalogPagesFixture f;
  // These are the nine items of both function-button groups, blanks included; the last item ends
  // in eleven trailing blanks, which are part of the text.
  const std::vector<std::string> keys = {
      "発信開始  ｻﾌﾞｱﾄﾞﾚｽ指定 なし",
      Blanks(22) + "*",
      Blanks(5) + "*",
      Blanks(22) + "#",
      Blanks(21) + "#*",
      Blanks(5) + "*" + Blanks(15) + "#",
      Blanks(5) + "#",
      Blanks(5) + "#" + Blanks(15) + "*" + Blanks(2) + "(工場出荷時)",
      Blanks(5) + "#*" + Blanks(11)};
  // Both ports must hold the very same list, so an item edited for one port but not the other
  // fails here.
  EXPECT_EQ(f.Get<RadioGroup>("SetFunctionButton1").Items(), keys);
  EXPECT_EQ(f.Get<RadioGroup>("SetFunctionButton2").Items(), keys);

  const std::vector<std::string> equipment = {"電話      (工場出荷時)", "ﾓﾃﾞﾑ", "ﾌｧｸｼﾐﾘ",
                                              "ﾌｧｸｼﾐﾘ (ｻｲﾚﾝﾄ FAX1)",
                                              "ﾌｧｸｼﾐﾘ (ｻｲﾚﾝﾄ FAX2)\xE3\x80\x80"};
  // The fifth item keeps the trailing escaped bytes written above as part of its text.
  EXPECT_EQ(f.Get<RadioGroup>("SetPortHW1").Items(), equipment);
  EXPECT_EQ(f.Get<RadioGroup>("SetPortHW2").Items(), equipment);

  // Port 1's second ring has two blanks before "(*)", port 2's one; the
  // outside rings use the half-width middle dot.
  EXPECT_EQ(f.Get<RadioGroup>("SetLocalCall1").Items()[1],
            "呼び出し音2 (ﾘﾝﾘﾝ\xE3\x83\xBBﾘﾝﾘﾝ\xEF\xBD\x9E)  (*)");
  EXPECT_EQ(f.Get<RadioGroup>("SetLocalCall2").Items()[1],
            "呼び出し音2 (ﾘﾝﾘﾝ\xE3\x83\xBBﾘﾝﾘﾝ\xEF\xBD\x9E) (*)");
  EXPECT_EQ(f.Get<RadioGroup>("SetOutsideCall3_2").Items()[0],
            "呼び出し音1 (ﾘｰﾝ\xEF\xBD\xA5ﾘｰﾝ\xEF\xBD\x9E) (*)");
  EXPECT_EQ(f.Get<RadioGroup>("SetAReceivePort2").Items()[3], "両ﾎﾟｰﾄに着信  (工場出荷時)");
  // The drop-down's factory item is index 1, which is the item the selection test further down
  // reads back as its starting index.
  EXPECT_EQ(f.Get<ComboBox>("SetDiscernmentAction9_2").Items(),
            (std::vector<std::string>{"着信しない", "呼び出し音 1 (工場出荷時)", "呼び出し音 2",
                                      "呼び出し音 3"}));
}

TEST(AnalogPages, ControlsCarryTheirHintsAndLimits) {
  AnalogPagesFixture f;
  struct Row {
    const char* name;
    const char* hint;
    int maxLength;  // edits only; 0 for other controls
  };
  // The part of each hint before any blanks is the command its catalogue row sends; the hint of
  // GroupDiscernmentAction carries a right-click tip after two blanks, and it still has to match
  // in full.
  const Row rows[] = {
      {"SetPortHW2", "@E", 0},
      {"SetDialSendTime1", "@G", 2},
      {"SetDialSendTime2", "@G", 2},
      {"SetFunctionButton1", "@F", 0},
      {"SetLocalCall2", "@H", 0},
      {"SetSendMyNumber1", "@T", 0},
      {"SetNumberNotice2", "@Y", 0},
      {"MultiAnswer", "@O", 0},
      {"ADialinNumber0", "@I", 0},
      {"SetADialinNumber3", "@I", 31},
      {"ASubAddress2_1", "@J", 0},
      {"SetASubAddress0_2", "@J", 19},
      {"AGrovalReceived", "@R", 0},
      {"SetAReceivePort3", "@K", 0},
      {"SetOutsideCall1_2", "@M", 0},
      {"BusyReceived3_1", "@N", 0},
      {"InsideCall", "@S", 0},
      {"GroupFlexPhone", "@P", 0},
      {"FPThreeTalk", "@P", 0},
      {"GroupForwardNumber", "@Q", 0},
      {"SetForwardNumber2", "@Q", 31},
      {"SetAResourceBOD", "@U", 0},
      {"AllAnalogSaved", "@B", 0},
      {"DiscernmentTelNum7", "@V", 0},
      {"SetDiscernmentTelNum0", "@V", 31},
      {"DiscernmentSubAdr4_2", "@W", 0},
      {"SetDiscernmentSubAdr9_1", "@W", 19},
      {"GroupDiscernmentAction", "@X  右クリックで音の文字表現が出ます", 0},
  };
  for (const Row& row : rows) {
    const toolkit::Control& control = f.Find(row.name);
    EXPECT_EQ(control.Hint(), row.hint) << row.name;
    // Only edits have a maximum length and an IME state, so the cast picks them out; the 0 in the
    // other rows is never checked.
    if (const auto* edit = dynamic_cast<const Edit*>(&control)) {
      EXPECT_EQ(edit->MaxLength(), row.maxLength) << row.name;
      EXPECT_TRUE(edit->ImeOff()) << row.name;
    }
  }
  // The right-click the hint mentions needs the group to carry the fixture's popup menu.
  EXPECT_EQ(f.Find("GroupDiscernmentAction").Popup(), &f.popup);
}

TEST(AnalogPages, ChoicesMarkTheDocumentOnlyWhenTheirItemChanges) {
  const char* radios[] = {"SetPortHW1",         "SetPortHW2",       "SetFunctionButton1",
                          "SetFunctionButton2", "SetLocalCall1",    "SetLocalCall2",
                          "SetSendMyNumber1",   "SetSendMyNumber2", "SetNumberNotice1",
                          "SetNumberNotice2",   "SetAReceivePort0", "SetOutsideCall0_2"};
  for (const char* name : radios) {
    AnalogPagesFixture f;
    auto& radio = f.Get<RadioGroup>(name);
    // The fixture starts every group at its factory item, so this index is the factory choice.
    const int factory = radio.ItemIndex();
    // This steps two items on and wraps; with five items and factory item 4 it gives 6 % 5 = 1.
    // Every listed group needs at least three items, or the result would be the factory item
    // again.
    const int other = (factory + 2) % static_cast<int>(radio.Items().size());
    // UserSelect returns whether the selection took; it fails only when the group is disabled, as
    // a later test shows.
    EXPECT_TRUE(radio.UserSelect(other)) << name;
    EXPECT_EQ(f.marks, 1) << name;
    // Going back to the factory item still differs from the item last seen (other), so it marks a
    // second time.
    radio.UserSelect(factory);
    EXPECT_EQ(f.marks, 2) << name;
  }

  // Each drop-down here must have a factory item other than 0, or the first selection of 0 would
  // repeat it and mark nothing.
  const char* lists[] = {"SetAResourceBOD", "SetDiscernmentAction0_1", "SetDiscernmentAction9_2"};
  for (const char* name : lists) {
    AnalogPagesFixture f;
    auto& list = f.Get<ComboBox>(name);
    const int factory = list.ItemIndex();
    list.UserSelect(factory);
    EXPECT_EQ(f.marks, 0) << name << ": the same item again is no change";
    list.UserSelect(0);
    EXPECT_EQ(f.marks, 1) << name;
    list.UserSelect(0);
    EXPECT_EQ(f.marks, 1) << name;
  }
}

TEST(AnalogPages, ARadioGroupSetFromCodeToItsLastIndexChangesNothing) {
  AnalogPagesFixture f;
  auto& buttons = f.Get<RadioGroup>("SetFunctionButton2");
  // LastIndex gives a reference to the row's remembered item, so writing 3 makes it look as if 3
  // had already been seen.
  int& last = tarnwick::testing::LastIndex(f.analog.Rows(), buttons);
  last = 3;
  // Setting a radio group from code runs its handler, which compares the index with the item last
  // seen: 3 equals 3 and marks nothing, while 4 differs, marks once and becomes the item last
  // seen.
  buttons.SetItemIndex(3);
  EXPECT_EQ(f.marks, 0);
  buttons.SetItemIndex(4);
  EXPECT_EQ(f.marks, 1);
  EXPECT_EQ(last, 4);
}

TEST(AnalogPages, NotNotifyingTheCallerNumberDisablesTheNoticeOfThatPortOnly) {
  AnalogPagesFixture f;
  auto& send1 = f.Get<RadioGroup>("SetSendMyNumber1");
  auto& notice1 = f.Get<RadioGroup>("SetNumberNotice1");
  auto& notice2 = f.Get<RadioGroup>("SetNumberNotice2");
  // Item 4 of port 1's caller-number choice turns off that port's number notice and no other; item
  // 5 turns it back on.
  send1.UserSelect(4);
  EXPECT_FALSE(notice1.Enabled());
  EXPECT_TRUE(notice2.Enabled());
  // A disabled group refuses a user's choice, and UserSelect reports false.
  EXPECT_FALSE(notice1.UserSelect(2));
  send1.UserSelect(5);
  EXPECT_TRUE(notice1.Enabled());
  // A file read sets the item from code; the rule follows just the same.
  f.Get<RadioGroup>("SetSendMyNumber2").SetItemIndex(4);
  EXPECT_FALSE(notice2.Enabled());
}

TEST(AnalogPages, LeavingTheDialEndWaitKeepsItWithinThreeToFifty) {
  struct Case {
    const char* typed;
    const char* shown;  // the edit's text after leaving it
    int seconds;        // the up-down's position after leaving it
  };
  // Leaving the edit rewrites only a value that is out of range or unreadable. "2" is raised to 3
  // and "99" is lowered to 50. "" and "ab" read as 0 and become 3. "05" and " 7" are in range, so
  // their text stays as typed, while the position takes the number read (5 and 7).
  const Case cases[] = {{"2", "3", 3},   {"99", "50", 50}, {"", "3", 3},     {"ab", "3", 3},
                        {"05", "05", 5}, {" 7", " 7", 7},  {"50", "50", 50}, {"3", "3", 3}};
  for (const Case& c : cases) {
    AnalogPagesFixture f;
    auto& edit = f.Get<Edit>("SetDialSendTime2");
    auto& arrows = f.Get<toolkit::UpDown>("DialSendTime2UD");
    edit.UserType(c.typed);
    edit.UserLeave();
    EXPECT_EQ(edit.Text(), c.shown) << c.typed;
    EXPECT_EQ(arrows.Position(), c.seconds) << c.typed;
    // Index 1 of LastDialSendTime is port 2's wait; it follows the clamped value.
    EXPECT_EQ(f.analog.LastDialSendTime[1], c.seconds) << c.typed;
    // Port 1's wait starts at 5 and must not move when port 2's edit is left.
    EXPECT_EQ(f.Get<Edit>("SetDialSendTime1").Text(), "5") << "port 1 is left alone";
  }
}

TEST(AnalogPages, LeavingAChangedWaitMarksTheDocumentButNotTheTitle) {
  AnalogPagesFixture f;
  auto& edit = f.Get<Edit>("SetDialSendTime1");
  // Typing marks the document on each change of text; leaving then reports the settings change
  // separately.
  edit.UserType("12");
  EXPECT_EQ(f.marks, 1);
  // ClearMarks resets both counters, so the next checks count only what leaving does.
  f.ClearMarks();
  edit.UserLeave();
  EXPECT_EQ(f.settingsChanged, 1);
  EXPECT_EQ(f.marks, 0) << "the title is not touched on leaving";
  f.ClearMarks();
  // The wait last seen is now 12, so leaving again with the same text reports nothing.
  edit.UserLeave();
  EXPECT_EQ(f.settingsChanged, 0) << "12 was already seen";
}

TEST(AnalogPages, TabbingThroughAnUntouchedWaitLeavesTheDocumentUnchanged) {
  AnalogPagesFixture f;
  // Both waits start at their last-seen values, so leaving them untouched reports no change.
  f.Get<Edit>("SetDialSendTime1").UserLeave();
  f.Get<Edit>("SetDialSendTime2").UserLeave();
  EXPECT_EQ(f.settingsChanged, 0);
  EXPECT_EQ(f.marks, 0);
}

TEST(AnalogPages, ArrowClicksMoveTheWaitFromWhatTheEditShows) {
  struct Case {
    const char* name;
    const char* before;  // set from code, as a file does; nullptr: untouched
    bool up;
    const char* after;
  };
  // The arrows step from the number in the edit, clamped to 3..50 first, not from the up-down's
  // own position. "99" down becomes 50 and then 49; "" up becomes 3 and then 4; at 50 up and at 3
  // down they stay put.
  const Case cases[] = {
      {"first click after start-up moves from 5", nullptr, true, "6"},
      {"down from 5", nullptr, false, "4"},
      {"a file's 20 goes to 21, not 6", "20", true, "21"},
      {"no step beyond 50", "50", true, "50"},
      {"no step below 3", "3", false, "3"},
      {"an over-long wait steps from 50", "99", false, "49"},
      {"an empty wait steps from 3", "", true, "4"},
  };
  for (const Case& c : cases) {
    AnalogPagesFixture f;
    auto& edit = f.Get<Edit>("SetDialSendTime1");
    auto& arrows = f.Get<toolkit::UpDown>("DialSendTime1UD");
    // A null before leaves the edit at its start-up 5.
    if (c.before) edit.SetText(c.before);
    c.up ? arrows.UserArrowUp() : arrows.UserArrowDown();
    EXPECT_EQ(edit.Text(), c.after) << c.name;
    // Every expected after is a plain number, so stoi gives the position the up-down must hold.
    EXPECT_EQ(arrows.Position(), std::stoi(c.after)) << c.name;
    // Clicking port 1's arrows clears only port 1's start-up flag; port 2's stays 1.
    EXPECT_EQ(f.udFirst1, 0) << c.name;
    EXPECT_EQ(f.udFirst2, 1) << c.name;
  }
}

TEST(AnalogPages, AnArrowClickThatMovesNothingMarksNothing) {
  AnalogPagesFixture f;
  auto& edit = f.Get<Edit>("SetDialSendTime2");
  auto& arrows = f.Get<toolkit::UpDown>("DialSendTime2UD");
  edit.UserType("50");
  edit.UserLeave();
  f.ClearMarks();
  // At 50 the up arrow changes nothing, so nothing is marked.
  arrows.UserArrowUp();
  EXPECT_EQ(f.marks, 0);
  arrows.UserArrowDown();
  EXPECT_EQ(edit.Text(), "49");
  // Stepping down marks twice, and the wait last seen follows to 49, so leaving the edit
  // afterwards would report nothing new.
  EXPECT_EQ(f.marks, 2) << "the click itself, and the edit's new text";
  EXPECT_EQ(f.analog.LastDialSendTime[1], 49);
}

TEST(AnalogPages, TextSettingsRefuseCommasAndControlCharacters) {
  AnalogPagesFixture f;
  // Ticking the box puts the dial-in number in use before its text is typed.
  f.Get<toolkit::CheckBox>("ADialinNumber1").UserClick();
  auto& number = f.Get<Edit>("SetADialinNumber1");
  // Commas are dropped both when typed and when set from code. A comma ends a text value in the
  // code list, so a kept comma would cut the text short when the file is read back.
  number.UserType("03,1234");
  EXPECT_EQ(number.Text(), "031234");
  // Control characters such as tab, and, further down, carriage return, are removed as well, and
  // the characters around them close up.
  number.SetText("12\t3,4");
  EXPECT_EQ(number.Text(), "1234");
  auto& forward = f.Get<Edit>("SetForwardNumber3");
  forward.SetText(",9,");
  EXPECT_EQ(forward.Text(), "9");
  auto& discerned = f.Get<Edit>("SetDiscernmentSubAdr6_2");
  discerned.SetText("1\r2");
  EXPECT_EQ(discerned.Text(), "12");
}
