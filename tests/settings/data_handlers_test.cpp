/*
 * Drives the data pages as a user would and checks the handlers' replies: which edits follow their
 * check boxes, how the discernment group follows AllSignalReceived, when the host is marked, how
 * the timer edit and up-down keep in step, and which characters text edits drop. Each case builds
 * its own DataPagesFixture, so every control and the marks count start from factory state. Results
 * are read back from the controls, from the fixture's marks, from the index a row last saw and
 * from the composed command text and code list.
 */
#include <gtest/gtest.h>

#include <functional>

#include "settings/data_pages_fixture.h"
#include "settings/seen_choices.h"

using namespace tarnwick;
using tarnwick::testing::DataPagesFixture;
using toolkit::Color;

namespace {

// The edits of a row of ten numbers, enabled or not, as a string of 0 and 1.
template <class Edits>
std::string Usable(const Edits& edits) {
  // Gives one character per edit in order, so position i of the string is edit i. It also checks
  // each edit's colour against its state: window colour when on, menu colour when off.
  std::string out;
  for (auto* edit : edits) {
    const bool on = edit->Enabled();
    EXPECT_EQ(edit->BackColor(), on ? Color::kWindow : Color::kMenu) << edit->Name();
    out += on ? '1' : '0';
  }
  return out;
}

}  // namespace

// With no user action the return-code controls are on and the edits and timer controls that hang
// on check boxes are off. The timer shows 1 in a 1 to 255 range.
TEST(DataHandlers, PagesStartWithTheirFactoryLook) {
  DataPagesFixture f;
  auto& d = f.data;
  EXPECT_TRUE(d.SetReturnCodeType->Enabled());
  EXPECT_TRUE(d.SetReturnCodeMode->Enabled());
  EXPECT_FALSE(d.SetDDialinNumber->Enabled());
  EXPECT_EQ(d.SetDDialinNumber->BackColor(), Color::kMenu);
  EXPECT_EQ(Usable(d.SetDLineNumber), "0000000000");
  EXPECT_FALSE(d.SetNonCommTimer->Enabled());
  EXPECT_FALSE(d.NonCommTimerUD->Enabled());
  EXPECT_FALSE(d.LabelNonCommTimer->Enabled());
  EXPECT_EQ(d.SetNonCommTimer->Text(), "1");
  EXPECT_EQ(d.NonCommTimerUD->Min(), 1);
  EXPECT_EQ(d.NonCommTimerUD->Max(), 255);
  EXPECT_FALSE(d.GroupDiscernmentReceive->Enabled());
  EXPECT_EQ(d.GroupDiscernmentReceive->FontColor(), Color::kGray);
  // The line and discernment edits are checked only at their first and last index, 0 and 9.
  EXPECT_EQ(d.SetDDialinNumber->MaxLength(), 31);
  EXPECT_EQ(d.SetDSubAddress->MaxLength(), 19);
  EXPECT_EQ(d.SetDLineNumber[0]->MaxLength(), 51);
  EXPECT_EQ(d.SetDiscernmentReceive[9]->MaxLength(), 51);
  EXPECT_EQ(d.SetNonCommTimer->MaxLength(), 3);
  EXPECT_TRUE(d.SetDLineNumber[0]->ImeOff());
  EXPECT_FALSE(d.SetDiscernmentReceive[0]->ImeOff()) << "discernment numbers take any input";
  // Building the pages must not count as a change made by the user.
  EXPECT_EQ(f.marks, 0);
}

TEST(DataHandlers, EditsFollowTheirCheckBoxes) {
  DataPagesFixture f;
  auto& d = f.data;
  // Each check box toggles only the edit at its own index: 4, then 0 and 9, then 4 again give
  // 0000100000, 1000100001 and 1000000001.
  d.DLineNumber[4]->UserClick();
  EXPECT_EQ(Usable(d.SetDLineNumber), "0000100000");
  d.DLineNumber[0]->UserClick();
  d.DLineNumber[9]->UserClick();
  EXPECT_EQ(Usable(d.SetDLineNumber), "1000100001");
  d.DLineNumber[4]->UserClick();
  EXPECT_EQ(Usable(d.SetDLineNumber), "1000000001");
  // UserType returns false when the edit takes no input, here because box 4 was cleared again.
  EXPECT_FALSE(d.SetDLineNumber[4]->UserType("1")) << "a disabled edit takes no typing";

  d.DDialinNumber->UserClick();
  EXPECT_TRUE(d.SetDDialinNumber->Enabled());
  EXPECT_EQ(d.SetDDialinNumber->BackColor(), Color::kWindow);
  d.DSubAddress->UserClick();
  d.DSubAddress->UserClick();
  EXPECT_FALSE(d.SetDSubAddress->Enabled());
  EXPECT_EQ(d.SetDSubAddress->BackColor(), Color::kMenu);

  // PrintReturnCode works the other way round: checking it turns the return-code type, mode and
  // label off, and clearing it turns them back on.
  d.PrintReturnCode->UserClick();
  EXPECT_FALSE(d.SetReturnCodeType->Enabled());
  EXPECT_FALSE(d.LabelSetReturnCodeMode->Enabled());
  EXPECT_FALSE(d.SetReturnCodeMode->Enabled());
  d.PrintReturnCode->UserClick();
  EXPECT_TRUE(d.SetReturnCodeMode->Enabled());
}

TEST(DataHandlers, TheDiscernmentGroupWaitsForAllSignalReceived) {
  DataPagesFixture f;
  auto& d = f.data;
  // UserClick returns false while the group is disabled, so no box inside can be checked before
  // AllSignalReceived is.
  EXPECT_FALSE(d.DiscernmentReceive[2]->UserClick()) << "the disabled group takes no input";
  d.AllSignalReceived->UserClick();
  EXPECT_TRUE(d.GroupDiscernmentReceive->Enabled());
  EXPECT_EQ(d.GroupDiscernmentReceive->FontColor(), Color::kBlack);
  d.DiscernmentReceive[2]->UserClick();
  d.SetDiscernmentReceive[2]->UserType("0987");
  EXPECT_EQ(Usable(d.SetDiscernmentReceive), "0010000000");
  d.AllSignalReceived->UserClick();
  EXPECT_FALSE(d.GroupDiscernmentReceive->Enabled());
  EXPECT_EQ(d.GroupDiscernmentReceive->FontColor(), Color::kGray);
  // The boxes inside keep their own states; the group makes them unusable.
  EXPECT_TRUE(d.SetDiscernmentReceive[2]->Enabled());
  // Enabled reports the edit's own state; AcceptsInput also takes the disabled group into account.
  // The typed text survives the group going off.
  EXPECT_FALSE(d.SetDiscernmentReceive[2]->AcceptsInput());
  EXPECT_EQ(d.SetDiscernmentReceive[2]->Text(), "0987");
}

// A list or radio group marks only when the new index differs from the one last seen, while each
// check box click and each typing marks. In the third case the first 1 marks, the repeated 1 does
// not and 4 marks again, giving 2. The last case marks once for the box and once per typing,
// giving 3.
TEST(DataHandlers, ChoicesMarkOnlyRealChangesCheckBoxesAlways) {
  struct Case {
    const char* name;
    std::function<void(settings::DataPages&)> act;
    int marks;
  };
  const Case cases[] = {
      {"drop-down list: the selected item again", [](auto& d) { d.SetFlowControl->UserSelect(0); },
       0},
      {"drop-down list: another item", [](auto& d) { d.SetFlowControl->UserSelect(1); }, 1},
      {"drop-down list: another item, then back",
       [](auto& d) {
         d.SetDResourceBOD->UserSelect(1);
         d.SetDResourceBOD->UserSelect(1);
         d.SetDResourceBOD->UserSelect(4);
       },
       2},
      {"radio group: the selected item again", [](auto& d) { d.SetDSRSignal->UserSelect(1); }, 0},
      {"radio group: another item", [](auto& d) { d.SetBODFirstBChannel->UserSelect(1); }, 1},
      {"BAP choice", [](auto& d) { d.SetBAPCallBack->UserSelect(1); }, 1},
      {"check box", [](auto& d) { d.EchoBack->UserClick(); }, 1},
      {"check box twice",
       [](auto& d) {
         d.AutoBACP->UserClick();
         d.AutoBACP->UserClick();
       },
       2},
      {"typing into an edit",
       [](auto& d) {
         d.DDialinNumber->UserClick();
         d.SetDDialinNumber->UserType("1");
         d.SetDDialinNumber->UserType("12");
       },
       3},
  };
  for (const auto& c : cases) {
    DataPagesFixture f;
    c.act(f.data);
    EXPECT_EQ(f.marks, c.marks) << c.name;
  }
  DataPagesFixture f;
  // A selection must also update the index the row keeps as last seen, which later selections are
  // compared with.
  f.data.SetCommunicationMode->UserSelect(4);
  EXPECT_EQ(tarnwick::testing::LastIndex(f.data.Rows(), *f.data.SetCommunicationMode), 4);
}

// While typing, the text stays as typed and the position is the text read as a number and clamped
// to 1 to 255. For example, "999" gives 255, "ab" reads as 0 and gives 1, "12a" gives its leading
// 12, and "$1F" is read as hexadecimal 31. Leaving the edit rewrites the text to the position.
// Arrows step from the clamped position, so 700 then down gives 254.
TEST(DataHandlers, TimerEditAndUpDownKeepInStep) {
  struct Case {
    const char* name;
    std::function<void(settings::DataPages&)> act;
    const char* text;
    int position;
  };
  const Case cases[] = {
      {"typing a number", [](auto& d) { d.SetNonCommTimer->UserType("30"); }, "30", 30},
      {"typing 0 and leaving",
       [](auto& d) {
         d.SetNonCommTimer->UserType("0");
         d.SetNonCommTimer->UserLeave();
       },
       "1", 1},
      {"typing 999 and leaving",
       [](auto& d) {
         d.SetNonCommTimer->UserType("999");
         d.SetNonCommTimer->UserLeave();
       },
       "255", 255},
      {"typing 999 without leaving: the position stays in range",
       [](auto& d) { d.SetNonCommTimer->UserType("999"); }, "999", 255},
      {"typing letters: read as 0, kept in range",
       [](auto& d) { d.SetNonCommTimer->UserType("ab"); }, "ab", 1},
      {"typing letters and leaving",
       [](auto& d) {
         d.SetNonCommTimer->UserType("ab");
         d.SetNonCommTimer->UserLeave();
       },
       "1", 1},
      {"digits before letters count", [](auto& d) { d.SetNonCommTimer->UserType("12a"); }, "12a",
       12},
      {"hexadecimal after $", [](auto& d) { d.SetNonCommTimer->UserType("$1F"); }, "$1F", 31},
      {"negative and leaving",
       [](auto& d) {
         d.SetNonCommTimer->UserType("-5");
         d.SetNonCommTimer->UserLeave();
       },
       "1", 1},
      {"empty and leaving",
       [](auto& d) {
         d.SetNonCommTimer->UserType("");
         d.SetNonCommTimer->UserLeave();
       },
       "1", 1},
      {"arrow up twice",
       [](auto& d) {
         d.NonCommTimerUD->UserArrowUp();
         d.NonCommTimerUD->UserArrowUp();
       },
       "3", 3},
      {"arrow down at 1 stays at 1", [](auto& d) { d.NonCommTimerUD->UserArrowDown(); }, "1", 1},
      {"arrow up at 255 stays at 255",
       [](auto& d) {
         d.SetNonCommTimer->UserType("255");
         d.NonCommTimerUD->UserArrowUp();
       },
       "255", 255},
      {"arrow after an out-of-range text",
       [](auto& d) {
         d.SetNonCommTimer->UserType("700");
         d.NonCommTimerUD->UserArrowDown();
       },
       "254", 254},
  };
  for (const auto& c : cases) {
    DataPagesFixture f;
    f.data.NonCommTimer->UserClick();
    ASSERT_TRUE(f.data.SetNonCommTimer->Enabled());
    ASSERT_EQ(f.data.SetNonCommTimer->BackColor(), Color::kWindow);
    ASSERT_TRUE(f.data.NonCommTimerUD->Enabled());
    ASSERT_TRUE(f.data.LabelNonCommTimer->Enabled());
    c.act(f.data);
    EXPECT_EQ(f.data.SetNonCommTimer->Text(), c.text) << c.name;
    EXPECT_EQ(f.data.NonCommTimerUD->Position(), c.position) << c.name;
    // The command text is built from the position, not from the typed text.
    EXPECT_EQ(f.Compose().commandText, "\\T" + std::to_string(c.position)) << c.name;
  }
}

// Commas, carriage returns, line feeds and tabs are dropped and the rest is kept in order. A lone
// comma leaves the edit empty.
TEST(DataHandlers, TextSettingsRefuseCommasAndControlCharacters) {
  DataPagesFixture f;
  auto& d = f.data;
  d.DLineNumber[1]->UserClick();
  // Pasted: the comma would end the value in the settings file, the line
  // end would split the file's line.
  d.SetDLineNumber[1]->UserType("03,1234\r\n5678\t9");
  EXPECT_EQ(d.SetDLineNumber[1]->Text(),
            "0312345678"
            "9");
  // The composed code list carries the cleaned digits, so no stray comma or line break gets into
  // it.
  EXPECT_EQ(f.Compose().codeList, "2403123456789,");
  d.DDialinNumber->UserClick();
  d.SetDDialinNumber->UserType(",");
  EXPECT_EQ(d.SetDDialinNumber->Text(), "");
}
