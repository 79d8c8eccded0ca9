/*
 * Tests composing the data pages. Each case edits DataPages as a user would, and Compose returns
 * the command text and the code list, which must change together. Composing twice must give the
 * same texts and mark nothing. The cases' code lists are then scanned through the read table to
 * require that every row's command appears in at least one case. The factory-default test moves
 * every row off factory, restores it, and checks each shown control, the hidden choices and the
 * remembered items.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "settings/data_pages_fixture.h"
#include "settings/row_edits.h"
#include "settings/seen_choices.h"

using tarnwick::settings::CatalogueRow;
using tarnwick::testing::DataPagesFixture;
using tarnwick::testing::LastIndexes;
using tarnwick::testing::MoveOffFactory;

namespace {

// The command a row sends, as the hint of its first control names it.
std::string CommandOf(const CatalogueRow& row) {
  // The command is what CommandName takes from the hint of the row's first shown control; rows
  // with no shown control would not work here.
  return tarnwick::settings::CommandName(*row.shown.front().control);
}

struct Case {
  const char* name;
  std::function<void(tarnwick::settings::DataPages&)> edit;
  const char* commandText;
  const char* codeList;
};

}  // namespace

// Each case edits the pages as a user would and checks both texts of the
// data half: the AT fragments and the settings-file items, always in step.
TEST(DataComposer, WritesWhatDiffersFromTheFactoryState) {
  // The code list stores the item index while the command may send a mapped value: communication
  // mode item 1 sends &Q2, flow control item 2 sends \Q3, receive speed item 7 sends %B9 and send
  // speed item 6 sends $S14. Settings held back by another box write nothing. A timer typed as 999
  // is composed as 255 in both texts.
  const Case cases[] = {
      {"factory state, both texts empty", [](auto&) {}, "", ""},
      {"echo off", [](auto& d) { d.EchoBack->UserClick(); }, "E0", "110,"},
      {"numeric return codes", [](auto& d) { d.SetReturnCodeType->UserSelect(0); }, "V0", "130,"},
      {"extended return codes 3", [](auto& d) { d.SetReturnCodeMode->UserSelect(3); }, "X3",
       "143,"},
      {"return codes off: their choices are not written",
       [](auto& d) {
         d.SetReturnCodeType->UserSelect(0);
         d.SetReturnCodeMode->UserSelect(2);
         d.PrintReturnCode->UserClick();
       },
       "Q1", "120,"},
      {"DTR off does nothing", [](auto& d) { d.SetDTRSignalOff->UserSelect(0); }, "&D0", "150,"},
      {"break ignored", [](auto& d) { d.SetBreakSignal->UserSelect(0); }, "Y0", "160,"},
      {"DCD always on", [](auto& d) { d.SetDCDSignal->UserSelect(0); }, "&C0", "170,"},
      {"speed shown as DTE speed: fixed fragment", [](auto& d) { d.SetShowSpeed->UserSelect(0); },
       "&E1", "180,"},
      {"mode V.110/DTR maps to 2", [](auto& d) { d.SetCommunicationMode->UserSelect(1); }, "&Q2",
       "191,"},
      {"mode HDLC without procedure maps to 3",
       [](auto& d) { d.SetCommunicationMode->UserSelect(5); }, "&Q3", "195,"},
      {"mode HDLC without procedure/DTR maps to 4",
       [](auto& d) { d.SetCommunicationMode->UserSelect(6); }, "&Q4", "196,"},
      {"DSR follows DCD: fixed fragment", [](auto& d) { d.SetDSRSignal->UserSelect(0); }, "&S2",
       "1A0,"},
      {"XON/XOFF", [](auto& d) { d.SetFlowControl->UserSelect(1); }, "\\Q1", "1B1,"},
      {"RTS/CTS maps to 3", [](auto& d) { d.SetFlowControl->UserSelect(2); }, "\\Q3", "1B2,"},
      {"dial-in number in use but empty", [](auto& d) { d.DDialinNumber->UserClick(); }, "$C",
       "21,"},
      {"dial-in number",
       [](auto& d) {
         d.DDialinNumber->UserClick();
         d.SetDDialinNumber->UserType("0312345678");
       },
       "$C0312345678", "210312345678,"},
      {"short-dial number 9 checked",
       [](auto& d) {
         d.DLineNumber[9]->UserClick();
         d.SetDLineNumber[9]->UserType("0120-1*2#");
       },
       "&Z9=0120-1*2#", "2C0120-1*2#,"},
      {"short-dial number 9 unchecked keeps its text but writes nothing",
       [](auto& d) {
         d.DLineNumber[9]->UserClick();
         d.SetDLineNumber[9]->UserType("123");
         d.DLineNumber[9]->UserClick();
       },
       "", ""},
      {"short-dial number 4", [](auto& d) { d.DLineNumber[4]->UserClick(); }, "&Z4=", "27,"},
      {"no incoming calls maps to 0", [](auto& d) { d.SetReceiveMaxLineSpeed->UserSelect(0); },
       "%B0", "2D0,"},
      {"incoming 32000bps maps to 9", [](auto& d) { d.SetReceiveMaxLineSpeed->UserSelect(7); },
       "%B9", "2D7,"},
      {"incoming at the factory item (index 6) writes nothing",
       [](auto& d) {
         d.SetReceiveMaxLineSpeed->UserSelect(2);
         d.SetReceiveMaxLineSpeed->UserSelect(6);
       },
       "", ""},
      {"outgoing 128000bps maps to 14", [](auto& d) { d.SetSendLineSpeed->UserSelect(6); }, "$S14",
       "2E6,"},
      {"timer at its smallest value is still written", [](auto& d) { d.NonCommTimer->UserClick(); },
       "\\T1", "311,"},
      {"timer at 30",
       [](auto& d) {
         d.NonCommTimer->UserClick();
         d.SetNonCommTimer->UserType("30");
       },
       "\\T30", "3130,"},
      {"timer typed out of range is composed within range",
       [](auto& d) {
         d.NonCommTimer->UserClick();
         d.SetNonCommTimer->UserType("999");
       },
       "\\T255", "31255,"},
      {"caller number not sent", [](auto& d) { d.SetDSendMyNumber->UserSelect(0); }, "!B0", "320,"},
      {"no global receive", [](auto& d) { d.DGrovalReceived->UserClick(); }, "!E1", "330,"},
      {"7 bits even parity", [](auto& d) { d.SetCommunicationFormat->UserSelect(2); }, "!F2",
       "342,"},
      {"discernment number while every caller is answered: nothing",
       [](auto& d) {
         d.AllSignalReceived->UserClick();
         d.DiscernmentReceive[3]->UserClick();
         d.SetDiscernmentReceive[3]->UserType("0451");
         d.AllSignalReceived->UserClick();
       },
       "", ""},
      {"discernment number 3",
       [](auto& d) {
         d.AllSignalReceived->UserClick();
         d.DiscernmentReceive[3]->UserClick();
         d.SetDiscernmentReceive[3]->UserType("0451");
       },
       "!C1!D3=0451", "350,390451,"},
      {"discernment number 9 empty",
       [](auto& d) {
         d.AllSignalReceived->UserClick();
         d.DiscernmentReceive[9]->UserClick();
       },
       "!C1!D9=", "350,3F,"},
      {"AutoMP at 128000bps", [](auto& d) { d.SetAutoMP->UserSelect(2); }, "!H2", "412,"},
      {"BOD starts with one channel", [](auto& d) { d.SetBODFirstBChannel->UserSelect(1); }, "!I1",
       "421,"},
      {"BOD adds and deletes", [](auto& d) { d.SetBChannelForBOD->UserSelect(3); }, "!J3", "433,"},
      {"BOD add condition", [](auto& d) { d.SetBODBChannelAdd->UserSelect(1); }, "!K1", "441,"},
      {"BOD delete condition", [](auto& d) { d.SetBODBChannelDelete->UserSelect(2); }, "!L2",
       "452,"},
      {"AutoBACP used", [](auto& d) { d.AutoBACP->UserClick(); }, "!P1", "510,"},
      {"BAP: call-back refused gives 17", [](auto& d) { d.SetBAPCallBack->UserSelect(1); }, "!Q17",
       "5217,"},
      {"BAP: delete refused gives 5", [](auto& d) { d.SetBAPBChannelDelete->UserSelect(1); }, "!Q5",
       "525,"},
      {"BAP: add refused gives 20", [](auto& d) { d.SetBAPBChannelAdd->UserSelect(1); }, "!Q20",
       "5220,"},
      {"BAP: all refused gives 0",
       [](auto& d) {
         d.SetBAPBChannelAdd->UserSelect(1);
         d.SetBAPCallBack->UserSelect(1);
         d.SetBAPBChannelDelete->UserSelect(1);
       },
       "!Q0", "520,"},
      {"Resource BOD not used", [](auto& d) { d.SetDResourceBOD->UserSelect(0); }, "!S0", "530,"},
      {"sub-address",
       [](auto& d) {
         d.DSubAddress->UserClick();
         d.SetDSubAddress->UserType("12");
       },
       "$E12", "2212,"},
      {"the sub-address comes last, after Resource BOD",
       [](auto& d) {
         d.DSubAddress->UserClick();
         d.SetDResourceBOD->UserSelect(1);
         d.EchoBack->UserClick();
         d.DDialinNumber->UserClick();
       },
       "E0$C!S1$E", "110,21,531,22,"},
  };
  for (const auto& c : cases) {
    DataPagesFixture f;
    c.edit(f.data);
    const auto composed = f.Compose();
    EXPECT_EQ(composed.commandText, c.commandText) << c.name;
    EXPECT_EQ(composed.codeList, c.codeList) << c.name;
    // Composing again gives the same texts and marks nothing.
    const int marks = f.marks;
    const auto again = f.Compose();
    EXPECT_EQ(again.commandText, composed.commandText) << c.name;
    EXPECT_EQ(again.codeList, composed.codeList) << c.name;
    EXPECT_EQ(f.marks, marks) << c.name;
  }

  // Every command the pages send has a case above stating its bytes.
  DataPagesFixture f;
  std::set<std::string> covered;
  for (const auto& c : cases) {
    // Only rows the read table recognises reach the callback, so each case's list proves which
    // commands it states.
    ScanCodeList(c.codeList, f.data.ReadTable(), [&](const CatalogueRow& row, std::string_view) {
      covered.insert(CommandOf(row));
    });
  }
  for (const CatalogueRow& row : f.data.Rows())
    EXPECT_EQ(covered.count(CommandOf(row)), 1u) << CommandOf(row) << " (" << row.code << ")";
}

TEST(DataComposer, TextsAreWrittenExactlyAsTyped) {
  DataPagesFixture f;
  f.data.DDialinNumber->UserClick();
  f.data.SetDDialinNumber->UserType(" 03-1234 ﾀﾞｲﾔﾙ ");
  // The text keeps its leading and trailing blanks and its half-width kana; composing neither
  // trims nor converts it.
  EXPECT_EQ(f.Compose().codeList, "21 03-1234 ﾀﾞｲﾔﾙ ,");
}

TEST(DataFactoryDefaults, PutEverySettingBackAndMarkNothingAtStart) {
  DataPagesFixture fresh;
  DataPagesFixture f;
  // Built with the factory values already: applying them changes nothing.
  f.data.LoadFactoryDefaults();
  EXPECT_EQ(f.marks, 0);
  EXPECT_EQ(f.Compose().codeList, "");

  // Change every setting whose controls take input, row by row, then restore.
  auto& d = f.data;
  for (const CatalogueRow& row : d.Rows())
    MoveOffFactory(row);
  // This guards the restore below: at least one row must have moved.
  ASSERT_NE(f.Compose().codeList, "");

  d.LoadFactoryDefaults();
  EXPECT_EQ(f.Compose().commandText, "");
  EXPECT_EQ(f.Compose().codeList, "");
  for (const CatalogueRow& row : d.Rows()) {
    for (const auto& shown : row.shown)
      EXPECT_EQ(shown.control->ValueText(), shown.factoryText) << shown.control->Name();
  }
  // The return-code choices were hidden by the unchecked box; they are back too.
  EXPECT_EQ(d.SetReturnCodeType->ItemIndex(), 1);
  EXPECT_EQ(d.SetReturnCodeMode->ItemIndex(), 0);
  EXPECT_EQ(d.SetNonCommTimer->Text(), "1");
  EXPECT_EQ(d.NonCommTimerUD->Position(), 1);
  // All ten short-dial and ten discernment edits are emptied, and the short-dial edits are
  // disabled again.
  for (int n = 0; n < 10; ++n) {
    EXPECT_EQ(d.SetDLineNumber[n]->Text(), "");
    EXPECT_FALSE(d.SetDLineNumber[n]->Enabled());
    EXPECT_EQ(d.SetDiscernmentReceive[n]->Text(), "");
  }
  EXPECT_FALSE(d.GroupDiscernmentReceive->Enabled());
  // Every remembered item must match a fresh fixture, or the next choice of a factory item would
  // go unnoticed.
  EXPECT_EQ(LastIndexes(d.Rows()), LastIndexes(fresh.data.Rows()))
      << "every choice is seen at its factory item";
}
