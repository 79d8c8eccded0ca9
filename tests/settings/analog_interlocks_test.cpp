/*
 * Checks how the analog pages enable and colour their controls as the user acts, and when they
 * mark the document. Each test builds a fresh fixture and drives it by control name, directly or
 * through the User wrapper. It then compares Look strings of named controls, the marks counter, or
 * the item the rows last recorded for a list. Looks cover the enabled flag, edit backgrounds and
 * group caption colours, so an interlock that opens a control without recolouring it fails. Some
 * tests set values from code, as a settings file does, to show which handlers still run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "settings/analog_pages_fixture.h"
#include "settings/seen_choices.h"

using namespace tarnwick;
using tarnwick::testing::AnalogPagesFixture;
using tarnwick::testing::LastIndex;
using toolkit::CheckBox;
using toolkit::Color;
using toolkit::ComboBox;
using toolkit::Control;
using toolkit::Edit;
using toolkit::GroupBox;
using toolkit::RadioGroup;

namespace {

// How a control looks: "on" or "off", edits with their background
// ("window" or "menu"), group boxes with their caption colour.
std::string Look(const Control& c) {
  // This reads only the control's own flag. A control inside a disabled group can still read "on"
  // while its group refuses input.
  std::string look = c.Enabled() ? "on" : "off";
  // Only edits get a background word. Any colour besides window or menu shows as "other", so an
  // unexpected colour fails the comparison.
  if (dynamic_cast<const Edit*>(&c)) {
    look += c.BackColor() == Color::kWindow ? " window"
            : c.BackColor() == Color::kMenu ? " menu"
                                            : " other";
  }
  // Group boxes add their caption colour, for example "on black" for an open ring group and "off
  // gray" for a closed one.
  if (dynamic_cast<const GroupBox*>(&c)) {
    look += c.FontColor() == Color::kBlack  ? " black"
            : c.FontColor() == Color::kGray ? " gray"
                                            : " other";
  }
  return look;
}

using Looks = std::map<std::string, std::string>;

// The item each route's receiving port was last seen at.
std::vector<int> ReceivingPortsSeen(const AnalogPagesFixture& f) {
  std::vector<int> seen;
  for (int route = 0; route < 4; ++route)
    seen.push_back(LastIndex(f.analog.Rows(), f.Find("SetAReceivePort" + std::to_string(route))));
  return seen;
}

void ExpectLooks(const AnalogPagesFixture& f, const Looks& looks, const std::string& context) {
  // Only the listed controls are checked, and each mismatch names the context and the control.
  for (const auto& [name, look] : looks)
    EXPECT_EQ(Look(f.Find(name)), look) << context << ": " << name;
}

// A user's actions, by control name; every one of them must be taken.
struct User {
  AnalogPagesFixture& f;
  // EXPECT rather than ASSERT, so a refused action is reported and the case still goes on to
  // compare its looks.
  void Click(const std::string& name) { EXPECT_TRUE(f.Click(name)) << name << " refused"; }
  void Select(const std::string& name, int index) {
    EXPECT_TRUE(f.Select(name, index)) << name << " refused";
  }
};

}  // namespace

TEST(AnalogInterlocks, PagesStartAsTheFactoryValuesLeaveThem) {
  AnalogPagesFixture f;
  Looks looks = {{"AGrovalReceived", "on"},
                 {"SetAReceivePort0", "on"},
                 {"GroupOutsideCall0", "on black"},
                 {"SetDialSendTime1", "on window"},
                 {"SetNumberNotice1", "on"}};
  for (int route = 0; route < 4; ++route) {
    const std::string n = std::to_string(route);
    looks["ADialinNumber" + n] = "on";
    looks["SetADialinNumber" + n] = "off menu";
    looks["LabelForwardNumber" + n] = "off";
    looks["SetForwardNumber" + n] = "off menu";
    // At start only route 0, global receiving, has its receiving port and ring group open. Routes
    // 1 to 3 wait for their dial-in numbers.
    if (route > 0) {
      looks["SetAReceivePort" + n] = "off";
      looks["GroupOutsideCall" + n] = "off gray";
    }
    for (int port = 1; port <= 2; ++port) {
      const std::string np = n + "_" + std::to_string(port);
      // Sub-address boxes of routes 1 to 3 open only with their numbers, and each sub-address edit
      // stays closed until its own box is checked.
      looks["ASubAddress" + np] = route == 0 ? "on" : "off";
      looks["SetASubAddress" + np] = "off menu";
      // Ring patterns and busy boxes read "on" even in closed groups: their flags stay set while
      // the group blocks input.
      looks["SetOutsideCall" + np] = "on";
      looks["BusyReceived" + np] = "on";
    }
  }
  for (int entry = 0; entry < 10; ++entry) {
    looks["DiscernmentTelNum" + std::to_string(entry)] = "on";
    looks["SetDiscernmentTelNum" + std::to_string(entry)] = "off menu";
    for (int port = 1; port <= 2; ++port)
      looks["SetDiscernmentSubAdr" + std::to_string(entry) + "_" + std::to_string(port)] =
          "off menu";
  }
  ExpectLooks(f, looks, "start");
  // Building the pages must not mark the document.
  EXPECT_EQ(f.marks, 0);
}

TEST(AnalogInterlocks, ClickSequencesGiveTheseLooks) {
  struct Case {
    const char* name;
    std::function<void(User&)> actions;
    Looks looks;
  };
  // Each case starts from factory state in its own fixture, so its looks are relative to the start
  // test above. Controls not listed are not checked.
  const std::vector<Case> cases = {
      {"a dial-in number opens its edit, sub-addresses, port choice and ring group",
       [](User& u) { u.Click("ADialinNumber2"); },
       {{"SetADialinNumber2", "on window"},
        {"ASubAddress2_1", "on"},
        {"ASubAddress2_2", "on"},
        {"SetASubAddress2_1", "off menu"},
        {"SetAReceivePort2", "on"},
        {"GroupOutsideCall2", "on black"},
        {"SetADialinNumber1", "off menu"},
        {"GroupOutsideCall1", "off gray"}}},
      {"dial-in number 0 has only its edit",
       [](User& u) { u.Click("ADialinNumber0"); },
       {{"SetADialinNumber0", "on window"}, {"SetAReceivePort0", "on"}}},
      {"unchecking a number leaves its checked sub-address edit usable",
       [](User& u) {
         // Unchecking number 1 closes the box of sub-address 1_1. Because the box is still
         // checked, its edit stays open with a window background.
         u.Click("ADialinNumber1");
         u.Click("ASubAddress1_1");
         u.Click("ADialinNumber1");
       },
       {{"ASubAddress1_1", "off"},
        {"ASubAddress1_2", "off"},
        {"SetASubAddress1_1", "on window"},
        {"SetASubAddress1_2", "off menu"},
        {"SetADialinNumber1", "off menu"},
        {"SetAReceivePort1", "off"},
        {"GroupOutsideCall1", "off gray"}}},
      {"global receiving off greys its port choice, sub-addresses and ring group only",
       [](User& u) {
         // Only route 0's port choice, sub-address boxes and group frame close. The ring pattern
         // and busy box inside keep their flags, and the checked sub-address keeps its edit open.
         u.Click("ASubAddress0_2");
         u.Click("AGrovalReceived");
       },
       {{"SetAReceivePort0", "off"},
        {"ASubAddress0_1", "off"},
        {"ASubAddress0_2", "off"},
        {"SetASubAddress0_2", "on window"},
        {"GroupOutsideCall0", "off gray"},
        {"SetOutsideCall0_1", "on"},
        {"BusyReceived0_2", "on"}}},
      {"global receiving back on",
       [](User& u) {
         u.Click("AGrovalReceived");
         u.Click("AGrovalReceived");
       },
       {{"SetAReceivePort0", "on"}, {"ASubAddress0_1", "on"}, {"GroupOutsideCall0", "on black"}}},
      {"forwarding global calls needs the service and item 6, not global receiving",
       [](User& u) {
         // Item 6 forwards a route's calls. Together with the forwarding service it opens the
         // target, even with global receiving off.
         u.Select("SetAReceivePort0", 6);
         u.Click("AGrovalReceived");
         u.Click("FPReceiveForward");
       },
       {{"LabelForwardNumber0", "on"},
        {"SetForwardNumber0", "on window"},
        {"SetAReceivePort0", "off"},
        {"SetForwardNumber1", "off menu"}}},
      {"forwarding for a dial-in number also needs the number",
       [](User& u) {
         u.Click("FPReceiveForward");
         u.Click("ADialinNumber1");
         // Item 6 also closes both of route 1's ring patterns.
         u.Select("SetAReceivePort1", 6);
       },
       {{"LabelForwardNumber1", "on"},
        {"SetForwardNumber1", "on window"},
        {"SetForwardNumber0", "off menu"},
        {"SetOutsideCall1_1", "off"},
        {"SetOutsideCall1_2", "off"}}},
      {"unchecking the number closes its forwarding target again",
       [](User& u) {
         u.Click("FPReceiveForward");
         u.Click("ADialinNumber1");
         u.Select("SetAReceivePort1", 6);
         // Unchecking number 1 closes the label and edit, though the service and item 6 stay set.
         u.Click("ADialinNumber1");
       },
       {{"LabelForwardNumber1", "off"}, {"SetForwardNumber1", "off menu"}}},
      {"dropping the forwarding service closes every target",
       [](User& u) {
         u.Click("FPReceiveForward");
         u.Select("SetAReceivePort0", 6);
         u.Click("FPReceiveForward");
       },
       {{"LabelForwardNumber0", "off"}, {"SetForwardNumber0", "off menu"}}},
      {"calls for number 2 ringing port 1 open only port 1's ring pattern and busy box",
       [](User& u) {
         u.Click("ADialinNumber2");
         // Item 1 rings port 1 only, item 2 port 2 only, item 0 neither, and item 5 both. Each
         // choice opens or closes the ring pattern and busy box per port.
         u.Select("SetAReceivePort2", 1);
       },
       {{"SetOutsideCall2_1", "on"},
        {"BusyReceived2_1", "on"},
        {"SetOutsideCall2_2", "off"},
        {"BusyReceived2_2", "off"}}},
      {"ringing port 2 only",
       [](User& u) { u.Select("SetAReceivePort0", 2); },
       {{"SetOutsideCall0_1", "off"},
        {"BusyReceived0_1", "off"},
        {"SetOutsideCall0_2", "on"},
        {"BusyReceived0_2", "on"}}},
      {"ringing no port",
       [](User& u) { u.Select("SetAReceivePort0", 0); },
       {{"SetOutsideCall0_1", "off"}, {"SetOutsideCall0_2", "off"}, {"BusyReceived0_2", "off"}}},
      {"forwarding number 2's calls closes all four and opens its target",
       [](User& u) {
         u.Click("FPReceiveForward");
         u.Click("ADialinNumber2");
         u.Select("SetAReceivePort2", 6);
       },
       {{"SetOutsideCall2_1", "off"},
        {"BusyReceived2_1", "off"},
        {"SetOutsideCall2_2", "off"},
        {"BusyReceived2_2", "off"},
        {"SetForwardNumber2", "on window"}}},
      {"ringing the free port opens both again",
       [](User& u) {
         // Item 0 first closes both ports, so item 5 has something to reopen.
         u.Select("SetAReceivePort0", 0);
         u.Select("SetAReceivePort0", 5);
       },
       {{"SetOutsideCall0_1", "on"}, {"SetOutsideCall0_2", "on"}, {"BusyReceived0_1", "on"}}},
      {"sub-address boxes open their own edits",
       [](User& u) {
         u.Click("ASubAddress0_1");
         u.Click("ADialinNumber3");
         u.Click("ASubAddress3_2");
       },
       {{"SetASubAddress0_1", "on window"},
        {"SetASubAddress0_2", "off menu"},
        {"SetASubAddress3_1", "off menu"},
        {"SetASubAddress3_2", "on window"}}},
      {"discernment boxes open their own edits on both pages",
       [](User& u) {
         // Clicking DiscernmentTelNum3 twice leaves its edit closed again. Each box opens only its
         // own edit, so 0_1 and 7_2 stay closed.
         u.Click("DiscernmentTelNum3");
         u.Click("DiscernmentSubAdr0_2");
         u.Click("DiscernmentTelNum9");
         u.Click("DiscernmentSubAdr7_1");
         u.Click("DiscernmentTelNum3");
       },
       {{"SetDiscernmentTelNum3", "off menu"},
        {"SetDiscernmentSubAdr0_2", "on window"},
        {"SetDiscernmentSubAdr0_1", "off menu"},
        {"SetDiscernmentTelNum9", "on window"},
        {"SetDiscernmentSubAdr7_1", "on window"},
        {"SetDiscernmentSubAdr7_2", "off menu"}}},
  };
  for (const Case& c : cases) {
    AnalogPagesFixture f;
    User user{f};
    c.actions(user);
    ExpectLooks(f, c.looks, c.name);
  }
}

TEST(AnalogInterlocks, ACheckedBoxOpensItsEditEvenWhileTheBoxIsDisabled) {
  // A settings file checks the box of a sub-address whose number is not in use.
  AnalogPagesFixture f;
  // A check set from code opens the edit, although the box itself stays disabled.
  f.Get<CheckBox>("ASubAddress2_1").SetChecked(true);
  EXPECT_EQ(Look(f.Find("ASubAddress2_1")), "off");
  EXPECT_EQ(Look(f.Find("SetASubAddress2_1")), "on window");
}

TEST(AnalogInterlocks, ControlsInADisabledGroupTakeNoInputButKeepTheirFlags) {
  AnalogPagesFixture f;
  auto& ring = f.Get<RadioGroup>("SetOutsideCall1_2");
  // The pattern's own flag is set, yet group 1 stays closed until number 1, so user choices are
  // refused. Route 3's busy box is refused the same way.
  EXPECT_TRUE(ring.Enabled());
  EXPECT_FALSE(ring.UserSelect(2));
  EXPECT_FALSE(f.Get<CheckBox>("BusyReceived3_1").UserClick());
  f.Get<CheckBox>("ADialinNumber1").UserClick();
  // Once number 1 opens the group, the same choice is taken and the rows record item 2.
  EXPECT_TRUE(ring.UserSelect(2));
  EXPECT_EQ(LastIndex(f.analog.Rows(), ring), 2);
}

TEST(AnalogInterlocks, EveryCheckBoxClickMarksTheDocument) {
  const char* boxes[] = {"MultiAnswer",    "ADialinNumber0",     "ADialinNumber3",
                         "ASubAddress0_1", "AGrovalReceived",    "BusyReceived0_2",
                         "InsideCall",     "FPCallWaiting",      "FPReceiveForward",
                         "AllAnalogSaved", "DiscernmentTelNum4", "DiscernmentSubAdr5_2"};
  // A fresh fixture per box makes the expected count exactly one mark per click. Each click must
  // also be taken, so only boxes open at start are listed.
  for (const char* name : boxes) {
    AnalogPagesFixture f;
    EXPECT_TRUE(f.Get<CheckBox>(name).UserClick()) << name;
    EXPECT_EQ(f.marks, 1) << name;
  }
}

TEST(AnalogInterlocks, OnlyTheFirstDialInRingGroupTakesClicksOnItsFrame) {
  AnalogPagesFixture f;
  User user{f};
  // The global group's frame takes the click but marks nothing. Group 1's frame is refused until
  // number 1 opens it.
  user.Click("GroupOutsideCall0");
  EXPECT_EQ(f.marks, 0);
  EXPECT_FALSE(f.Get<GroupBox>("GroupOutsideCall1").UserClick()) << "disabled until number 1";
  user.Click("ADialinNumber1");
  user.Click("ADialinNumber2");
  // Marks from the two number clicks are cleared, so only the frame clicks count below.
  f.ClearMarks();
  user.Click("GroupOutsideCall1");
  EXPECT_EQ(f.marks, 1);
  // Group 2's frame takes the click without marking, so the count stays at 1.
  user.Click("GroupOutsideCall2");
  EXPECT_EQ(f.marks, 1);
}

TEST(AnalogInterlocks, ReceivingPortsCompareEachWithItsOwnLastItem) {
  AnalogPagesFixture f;
  User user{f};
  // Choosing item 1 on route 0 marks once, and the other routes still show item 3.
  user.Select("SetAReceivePort0", 1);
  EXPECT_EQ(f.marks, 1);
  EXPECT_EQ(ReceivingPortsSeen(f), (std::vector<int>{1, 3, 3, 3}));
  // A file sets another route's port from code: the handler notices it too.
  f.Get<RadioGroup>("SetAReceivePort3").SetItemIndex(2);
  // Only route 3's recorded item moves, and the code change adds a mark of its own.
  EXPECT_EQ(ReceivingPortsSeen(f), (std::vector<int>{1, 3, 3, 2}));
  EXPECT_EQ(f.marks, 2);
}

TEST(AnalogInterlocks, ADiscernmentActionComparesAllTwentyLists) {
  AnalogPagesFixture f;
  // A file sets lists from code, which runs nothing; the next user choice on
  // any list notices every list that moved.
  f.Get<ComboBox>("SetDiscernmentAction4_1").SetItemIndex(3);
  f.Get<ComboBox>("SetDiscernmentAction8_2").SetItemIndex(0);
  // One user choice records both lists set from code and its own new item. The mark count is 2,
  // not one per moved list.
  f.Get<ComboBox>("SetDiscernmentAction0_1").UserSelect(1);
  EXPECT_EQ(f.marks, 2);
  const auto seen = [&f](const char* name) { return LastIndex(f.analog.Rows(), f.Find(name)); };
  EXPECT_EQ(seen("SetDiscernmentAction4_1"), 3);
  EXPECT_EQ(seen("SetDiscernmentAction8_2"), 0);
  EXPECT_EQ(seen("SetDiscernmentAction0_1"), 1);
}
