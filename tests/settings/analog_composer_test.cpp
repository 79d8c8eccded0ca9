/*
 * Checks what the analog pages compose from their controls. For each case a fresh fixture takes
 * some user edits, then Compose fills the command text, the eight sub-address pieces and the code
 * list, and all three must match the case. The cases are split into three lists by page area, and
 * each list runs in its own test. A fourth test scans every expected code list against the
 * version-171 read table, so every catalogue row's command must be reached by at least one case. A
 * last test checks that composing reads state without changing it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "settings/analog_pages_fixture.h"

using namespace tarnwick;
using tarnwick::testing::AnalogPagesFixture;
using toolkit::ComboBox;
using toolkit::RadioGroup;

namespace {

// The three outputs of one Compose call. Factory state still sends "@B" in the command text and
// leaves the code list empty.
struct Expected {
  std::string commandText;
  std::string codeList;
  // Sub-address pieces that are not empty: index (0 = "@J01=" .. 7 = "@J32=") and text.
  std::vector<std::pair<int, std::string>> pieces = {};
};

// One scenario: a label for failure messages, the user edits to apply to a fresh fixture, and what
// Compose must then give.
struct Case {
  const char* name;
  std::function<void(AnalogPagesFixture&)> edits;
  Expected expected;
};

// The command a row sends, as the hint of its first control names it.
std::string CommandOf(const settings::CatalogueRow& row) {
  return settings::CommandName(*row.shown.front().control);
}

// A new fixture per case keeps edits from leaking between cases. Any slot the case does not name
// is expected empty, so a stray sub-address in any of the eight slots fails.
void ExpectComposed(const Case& c) {
  AnalogPagesFixture f;
  c.edits(f);
  const auto composed = f.Compose();
  EXPECT_EQ(composed.commandText, c.expected.commandText) << c.name;
  EXPECT_EQ(composed.codeList, c.expected.codeList) << c.name;
  // Spreads the sparse list over the fixed eight slots. For example {{4, "@J21=12"}} leaves slots
  // 0-3 and 5-7 as empty strings.
  std::array<std::string, 8> pieces;
  for (const auto& [index, text] : c.expected.pieces)
    pieces[index] = text;
  EXPECT_EQ(composed.pieces, pieces) << c.name;
}

}  // namespace

namespace {

// Covers port hardware, dial waits, function buttons and number notices. Each changed row enters
// the code list as its code followed by its value, so a 12-second wait on port 1 is "1212,". The
// code list holds item indexes where the command text holds mapped values: function button item 8
// goes out as "@F1=10" but as "218,".
std::vector<Case> PortFunctionAndNotificationCases() {
  return {
      {"factory state", [](auto&) {}, {"@B", ""}},
      {"analog settings not stored",
       [](AnalogPagesFixture& f) { f.Click("AllAnalogSaved"); },
       {"", "870,"}},
      {"fax on port 2 and a 12-second wait on port 1",
       [](AnalogPagesFixture& f) {
         f.Select("SetPortHW2", 3);
         f.Type("SetDialSendTime1", "12");
         f.Leave("SetDialSendTime1");
       },
       {"@G1=12@E2=3@B", "1212,133,"}},
      {"a wait of 05 is the factory 5",
       [](AnalogPagesFixture& f) { f.Type("SetDialSendTime2", "05"); },
       {"@B", ""}},
      {"a wait still being typed is composed within 3..50",
       [](AnalogPagesFixture& f) {
         // The composer limits text still in the edit to 3..50, so "2" goes out as 3 and "99" as
         // 50, as "123," and "1450,".
         f.Type("SetDialSendTime1", "2");
         f.Type("SetDialSendTime2", "99");
       },
       {"@G1=3@G2=50@B", "123,1450,"}},
      {"an emptied wait still being typed is sent as 3",
       [](AnalogPagesFixture& f) { f.Type("SetDialSendTime2", ""); },
       {"@G2=3@B", "143,"}},
      {"function buttons: item 8 maps to 10",
       [](AnalogPagesFixture& f) { f.Select("SetFunctionButton1", 8); },
       {"@F1=10@B", "218,"}},
      {"function buttons: item 0 maps to 0",
       [](AnalogPagesFixture& f) { f.Select("SetFunctionButton1", 0); },
       {"@F1=0@B", "210,"}},
      {"function buttons of port 2: item 3 maps to 4",
       [](AnalogPagesFixture& f) { f.Select("SetFunctionButton2", 3); },
       {"@F2=4@B", "223,"}},
      {"function buttons: item 6 maps to 8",
       [](AnalogPagesFixture& f) { f.Select("SetFunctionButton2", 6); },
       {"@F2=8@B", "226,"}},
      {"not notifying is 9, and the disabled notice is still composed",
       [](AnalogPagesFixture& f) {
         // The notice is chosen first, yet @T comes before @Y in the command text, and "324,"
         // comes before "352," in the code list.
         f.Select("SetNumberNotice1", 2);
         f.Select("SetSendMyNumber1", 4);
       },
       {"@T1=9@Y1=2@B", "324,352,"}},
      {"notifying dial-in number 0 is 4",
       [](AnalogPagesFixture& f) { f.Select("SetSendMyNumber1", 5); },
       {"@T1=4@B", "325,"}},
      {"inside ring and notice of port 2",
       [](AnalogPagesFixture& f) {
         f.Select("SetLocalCall2", 0);
         f.Select("SetNumberNotice2", 1);
         f.Select("SetSendMyNumber2", 3);
       },
       {"@H2=0@T2=3@Y2=1@B", "330,343,361,"}},
  };
}

}  // namespace

TEST(AnalogComposer, PortFunctionAndNotificationSettings) {
  for (const Case& c : PortFunctionAndNotificationCases())
    ExpectComposed(c);
}

namespace {

// Covers dial-in numbers, sub-addresses, receiving ports, ring patterns and busy boxes. A
// sub-address lands in piece route*2 + port-1, so route 2 port 1 goes to slot 4.
std::vector<Case> NumbersSubAddressesAndRoutingCases() {
  return {
      {"no multiple answer, then dial-in number 1",
       [](AnalogPagesFixture& f) {
         // Multiple answer's "410" has no trailing comma, so it runs straight into "42123," in the
         // code list.
         f.Click("MultiAnswer");
         f.Click("ADialinNumber1");
         f.Type("SetADialinNumber1", "123");
       },
       {"@O1@I1=123@B", "41042123,"}},
      {"a dial-in number in use with an empty edit",
       [](AnalogPagesFixture& f) { f.Click("ADialinNumber1"); },
       {"@I1=@B", "42,"}},
      {"dial-in number 0 comes after the sub-addresses",
       [](AnalogPagesFixture& f) {
         // Number 0 is written as "4D5" after the sub-address code "4677,". Its sub-address goes
         // only to piece 1, not to the command text.
         f.Click("ADialinNumber0");
         f.Type("SetADialinNumber0", "5");
         f.Click("ASubAddress0_2");
         f.Type("SetASubAddress0_2", "77");
       },
       {"@I0=5@B", "4677,4D5,", {{1, "@J02=77"}}}},
      {"a sub-address goes into its piece, not the command text",
       [](AnalogPagesFixture& f) {
         // Number 2 is in use but empty, so "@I2=" and "43," still go out.
         f.Click("ADialinNumber2");
         f.Click("ASubAddress2_1");
         f.Type("SetASubAddress2_1", "12");
       },
       {"@I2=@B", "43,4912,", {{4, "@J21=12"}}}},
      {"an enabled sub-address edit is composed after its number is unchecked",
       [](AnalogPagesFixture& f) {
         // The second click unchecks number 1, dropping "@I1=" and "42,". The checked sub-address
         // keeps its edit enabled, so "477," and piece 2 remain.
         f.Click("ADialinNumber1");
         f.Click("ASubAddress1_1");
         f.Type("SetASubAddress1_1", "7");
         f.Click("ADialinNumber1");
       },
       {"@B", "477,", {{2, "@J11=7"}}}},
      {"every piece at once",
       [](AnalogPagesFixture& f) {
         // The sub-address boxes of routes 1 to 3 stay disabled until their numbers are checked.
         // Number 0's boxes are open from the start.
         for (int route = 1; route <= 3; ++route)
           f.Click("ADialinNumber" + std::to_string(route));
         for (int route = 0; route <= 3; ++route) {
           for (int port = 1; port <= 2; ++port) {
             const std::string np = std::to_string(route) + "_" + std::to_string(port);
             f.Click("ASubAddress" + np);
             // Each text is route*10+port, so route 3 port 2 types "32" and piece 7 reads
             // "@J32=32".
             f.Type("SetASubAddress" + np, std::to_string(route * 10 + port));
           }
         }
       },
       {"@I1=@I2=@I3=@B",
        "42,43,44,451,462,4711,4812,4921,4A22,4B31,4C32,",
        {{0, "@J01=1"},
         {1, "@J02=2"},
         {2, "@J11=11"},
         {3, "@J12=12"},
         {4, "@J21=21"},
         {5, "@J22=22"},
         {6, "@J31=31"},
         {7, "@J32=32"}}}},
      {"global receiving off",
       [](AnalogPagesFixture& f) { f.Click("AGrovalReceived"); },
       {"@R1@B", "510,"}},
      {"a disabled receiving port is not composed",
       [](AnalogPagesFixture& f) { f.Get<RadioGroup>("SetAReceivePort1").SetItemIndex(1); },
       {"@B", ""}},
      {"a receiving port once its number is in use",
       [](AnalogPagesFixture& f) {
         // Route 3's receiving port opens only once its number is in use. Item 5 then gives
         // "@K3=5" and "555,".
         f.Click("ADialinNumber3");
         f.Select("SetAReceivePort3", 5);
       },
       {"@I3=@K3=5@B", "44,555,"}},
      {"a ring pattern inside a disabled group is not composed",
       [](AnalogPagesFixture& f) { f.Get<RadioGroup>("SetOutsideCall1_2").SetItemIndex(2); },
       {"@B", ""}},
      {"the same ring pattern once the group is enabled",
       [](AnalogPagesFixture& f) {
         // The choice set from code holds inside the disabled group. It is composed only once
         // number 1 enables the group.
         f.Get<RadioGroup>("SetOutsideCall1_2").SetItemIndex(2);
         f.Click("ADialinNumber1");
       },
       {"@I1=@M12=2@B", "42,672,"}},
      {"a ring pattern disabled by its receiving port is not composed",
       [](AnalogPagesFixture& f) {
         // Item 1 rings port 1 only and disables port 2's ring pattern, so that pattern's item 1
         // is dropped.
         f.Select("SetOutsideCall0_2", 1);
         f.Select("SetAReceivePort0", 1);
       },
       {"@K0=1@B", "521,"}},
      {"receiving while busy, per group and port",
       [](AnalogPagesFixture& f) {
         f.Click("BusyReceived0_1");
         f.Click("ADialinNumber2");
         f.Click("BusyReceived2_2");
       },
       {"@I2=@N01=1@N22=1@B", "43,620,740,"}},
      {"nothing of global receiving's ring group once global receiving is off",
       [](AnalogPagesFixture& f) {
         // Turning global receiving off after the edits drops route 0's busy box and ring pattern
         // from both outputs.
         f.Click("BusyReceived0_1");
         f.Select("SetOutsideCall0_2", 2);
         f.Click("AGrovalReceived");
       },
       {"@R1@B", "510,"}},
  };
}

}  // namespace

TEST(AnalogComposer, NumbersSubAddressesAndRouting) {
  for (const Case& c : NumbersSubAddressesAndRoutingCases())
    ExpectComposed(c);
}

namespace {

// Covers services, forwarding, Resource BOD and discernment entries. The service boxes sum into
// one "@P" value. From these cases, receive forwarding is 1, three-party talk 2, call waiting 8 (9
// less 1), and talk forwarding 4 (15 less 11).
std::vector<Case> ServicesForwardingAndDiscernmentCases() {
  return {
      {"call waiting and receive forwarding sum to 9",
       [](AnalogPagesFixture& f) {
         f.Click("FPCallWaiting");
         f.Click("FPReceiveForward");
       },
       {"@P9@B", "829,"}},
      {"all four services sum to 15",
       [](AnalogPagesFixture& f) {
         for (const char* box :
              {"FPCallWaiting", "FPTalkForward", "FPThreeTalk", "FPReceiveForward"})
           f.Click(box);
       },
       {"@P15@B", "8215,"}},
      {"three-party talk alone is 2",
       [](AnalogPagesFixture& f) { f.Click("FPThreeTalk"); },
       {"@P2@B", "822,"}},
      {"no inside calls", [](AnalogPagesFixture& f) { f.Click("InsideCall"); }, {"@S1@B", "810,"}},
      {"forwarding global calls",
       [](AnalogPagesFixture& f) {
         // Forwarding needs receiving item 6 and the forwarding service. The number then goes out
         // as "@Q0=0312" and "830312,".
         f.Select("SetAReceivePort0", 6);
         f.Click("FPReceiveForward");
         f.Type("SetForwardNumber0", "0312");
       },
       {"@K0=6@P1@Q0=0312@B", "526,821,830312,"}},
      {"a forwarding number whose edit is disabled is not composed",
       [](AnalogPagesFixture& f) {
         // The last click drops the service and disables the forward edit, so the typed number and
         // "@P1" vanish while port item 6 stays.
         f.Select("SetAReceivePort0", 6);
         f.Click("FPReceiveForward");
         f.Type("SetForwardNumber0", "0312");
         f.Click("FPReceiveForward");
       },
       {"@K0=6@B", "526,"}},
      {"Resource BOD for calling only",
       [](AnalogPagesFixture& f) { f.Select("SetAResourceBOD", 1); },
       {"@U1@B", "881,"}},
      {"a discernment action without a comma",
       [](AnalogPagesFixture& f) { f.Select("SetDiscernmentAction3_2", 0); },
       {"@X32=0@B", "BE0"}},
      {"discernment actions of the last entries",
       [](AnalogPagesFixture& f) {
         // Discernment actions carry no comma, so consecutive ones run together as "BA3BK2".
         f.Select("SetDiscernmentAction9_1", 3);
         f.Select("SetDiscernmentAction9_2", 2);
       },
       {"@X91=3@X92=2@B", "BA3BK2"}},
      {"registered numbers and sub-addresses in page order",
       [](AnalogPagesFixture& f) {
         // The clicks are out of page order, and number 0 comes last, yet the outputs follow page
         // order: @V0, @W22, @V7, @W91. Checked entries with empty edits still send "@V0=" and
         // "@W91=".
         f.Click("DiscernmentTelNum7");
         f.Type("SetDiscernmentTelNum7", "0451");
         f.Click("DiscernmentSubAdr2_2");
         f.Type("SetDiscernmentSubAdr2_2", "9");
         f.Click("DiscernmentSubAdr9_1");
         f.Click("DiscernmentTelNum0");
       },
       {"@V0=@W22=9@V7=0451@W91=@B", "91,9D9,A30451,AA,"}},
      {"one setting of every page, in page order",
       [](AnalogPagesFixture& f) {
         // With stored analog settings off, "@B" is absent and "870," closes the code list, right
         // after the comma-less "B12" of action 0_1.
         f.Click("AllAnalogSaved");
         f.Select("SetDiscernmentAction0_1", 2);
         f.Select("SetAResourceBOD", 0);
         f.Click("InsideCall");
         f.Click("AGrovalReceived");
         f.Click("MultiAnswer");
         f.Select("SetLocalCall2", 2);
         f.Select("SetFunctionButton2", 1);
         f.Type("SetDialSendTime2", "9");
         f.Select("SetPortHW1", 1);
       },
       {"@E1=1@G2=9@F2=1@H2=2@O1@R1@S1@U0@X01=2", "111,149,221,332,410510,810,880,B12870,"}},
  };
}

}  // namespace

TEST(AnalogComposer, ServicesForwardingAndDiscernment) {
  for (const Case& c : ServicesForwardingAndDiscernmentCases())
    ExpectComposed(c);
}

TEST(AnalogComposer, EveryCommandThePagesSendHasACase) {
  AnalogPagesFixture f;
  std::set<std::string> covered;
  for (const auto& cases :
       {PortFunctionAndNotificationCases(), NumbersSubAddressesAndRoutingCases(),
        ServicesForwardingAndDiscernmentCases()}) {
    for (const Case& c : cases) {
      // ScanCodeList walks each expected list with the version-171 read table and calls back once
      // per row it recognises.
      settings::ScanCodeList(c.expected.codeList, f.analog.ReadTable(171),
                             [&](const settings::CatalogueRow& row, std::string_view) {
                               covered.insert(CommandOf(row));
                             });
    }
  }
  // A set's count is 0 or 1, so this checks that some case reached a row with this command. The
  // message names the command and the row code.
  for (const settings::CatalogueRow& row : f.analog.Rows())
    EXPECT_EQ(covered.count(CommandOf(row)), 1u) << CommandOf(row) << " (" << row.code << ")";
}

TEST(AnalogComposer, ComposingTwiceGivesTheSameAndChangesNothing) {
  AnalogPagesFixture f;
  f.Click("ADialinNumber2");
  f.Click("ASubAddress2_2");
  f.Type("SetASubAddress2_2", "4");
  f.Select("SetDiscernmentAction5_1", 0);
  // "77" is above 50. Compose sends a limited value, and the edit must keep its own text.
  f.Type("SetDialSendTime1", "77");
  // Marks from the edits are cleared, so the counts below measure only the two Compose calls.
  f.ClearMarks();
  const auto first = f.Compose();
  const auto second = f.Compose();
  EXPECT_EQ(first.commandText, second.commandText);
  EXPECT_EQ(first.codeList, second.codeList);
  EXPECT_EQ(first.pieces, second.pieces);
  EXPECT_EQ(f.Get<toolkit::Edit>("SetDialSendTime1").Text(), "77")
      << "the composer limits, not the edit";
  EXPECT_EQ(f.marks, 0);
  EXPECT_EQ(f.settingsChanged, 0);
}
