#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "settings/analog_edits.h"
#include "settings/composer_outputs.h"

using namespace tarnwick;
using tarnwick::testing::ProgramFixture;
using toolkit::MsgResult;

namespace {

std::string TestData(const std::string& name) {
  return std::string(TARNWICK_TEST_DATA) + "/" + name;
}

// What the analog pages show: value, enabled flag and colours per control.
void AddLooks(const toolkit::Control& c, std::string& out) {
  out += c.Name() + "=" + c.ValueText() + (c.Enabled() ? " on " : " off ") +
         std::to_string(static_cast<int>(c.BackColor())) + "/" +
         std::to_string(static_cast<int>(c.FontColor())) + "\n";
  for (const auto& child : c.Children())
    AddLooks(*child, out);
}
std::string Looks(const toolkit::Control& root) {
  std::string out;
  AddLooks(root, out);
  return out;
}

settings::ComposerOutputs Composed(app::TFormSetDA128& m) {
  settings::ComposerOutputs out;
  m.ComposeSettings(out);
  return out;
}

void ExpectSameOutputs(const settings::ComposerOutputs& a, const settings::ComposerOutputs& b,
                       const std::string& context) {
  EXPECT_EQ(a.DataCommandText, b.DataCommandText) << context;
  EXPECT_EQ(a.AnalogCommandText, b.AnalogCommandText) << context;
  EXPECT_EQ(a.SubAddressCommand, b.SubAddressCommand) << context;
  EXPECT_EQ(a.DataCodeList, b.DataCodeList) << context;
  EXPECT_EQ(a.AnalogCodeList, b.AnalogCodeList) << context;
}

void SaveAs(ProgramFixture& f, const std::string& name) {
  f.dialogs.ChooseNext(f.Dir() + name);
  ASSERT_TRUE(f.Main().SaveAs1->UserClick());
}

void Open(ProgramFixture& f, const std::string& path) {
  f.dialogs.ChooseNext(path);
  ASSERT_TRUE(f.Main().SpeedButtonOpen->UserClick());
}

}  // namespace

TEST(AnalogDocument, SaveThenOpenBringsBackEveryAnalogSetting) {
  ProgramFixture f;
  f.Start();
  auto& m = f.Main();
  tarnwick::testing::ChangeEveryAnalogSetting(m.Analog());
  const std::string edited = Looks(*m.TabSetAnalog);
  const auto before = Composed(m);
  SaveAs(f, "analog.TWK");

  m.New1->UserClick();
  EXPECT_NE(Looks(*m.TabSetAnalog), edited);
  EXPECT_EQ(Composed(m).AnalogCommandText, "@B");

  Open(f, f.Dir() + "analog.TWK");
  EXPECT_EQ(Looks(*m.TabSetAnalog), edited);
  ExpectSameOutputs(Composed(m), before, "after Open");
  EXPECT_EQ(m.SettingsChanged, 0);
  EXPECT_EQ(m.Caption(), "analog.TWK - Tarnwick");
  EXPECT_EQ(f.ReadFile("analog.TWK"), "\r\n" + before.AnalogCodeList + "\r\n1.71\r\n");
}

TEST(AnalogDocument, WhatTheFileLeavesOutOfTheAnalogPages) {
  ProgramFixture f;
  f.Start();
  auto& a = f.Main().Analog();
  // A forwarding number whose service was dropped again.
  a.SetAReceivePort[0]->UserSelect(6);
  a.FPReceiveForward->UserClick();
  a.SetForwardNumber[0]->UserType("0120");
  a.FPReceiveForward->UserClick();
  // A dial-in number that was given up: its number and receiving port go,
  // its checked sub-address stays.
  a.ADialinNumber[1]->UserClick();
  a.SetADialinNumber[1]->UserType("555");
  a.SetAReceivePort[1]->UserSelect(2);
  a.SetOutsideCall[1][1]->UserSelect(2);
  a.ASubAddress[1][1]->UserClick();
  a.SetASubAddress[1][1]->UserType("9");
  a.ADialinNumber[1]->UserClick();
  // A discernment number typed and unchecked again.
  a.DiscernmentTelNum[2]->UserClick();
  a.SetDiscernmentTelNum[2]->UserType("06");
  a.DiscernmentTelNum[2]->UserClick();
  SaveAs(f, "dropped.TWK");
  EXPECT_EQ(f.ReadFile("dropped.TWK"), "\r\n489,526,\r\n1.71\r\n");

  Open(f, f.Dir() + "dropped.TWK");
  EXPECT_EQ(a.SetForwardNumber[0]->Text(), "");
  EXPECT_FALSE(a.ADialinNumber[1]->Checked());
  EXPECT_EQ(a.SetADialinNumber[1]->Text(), "");
  EXPECT_EQ(a.SetAReceivePort[1]->ItemIndex(), 3);
  EXPECT_EQ(a.SetOutsideCall[1][1]->ItemIndex(), 0);
  EXPECT_EQ(a.SetASubAddress[1][1]->Text(), "9");
  EXPECT_EQ(a.SetDiscernmentTelNum[2]->Text(), "");
  EXPECT_EQ(Composed(f.Main()).SubAddressCommand[3], "@J12=9");
}

TEST(AnalogDocument, TheVersionLineChoosesTheLayoutOfGroupNine) {
  struct Case {
    const char* versionLine;  // nullptr: the file has no third line
    bool earlier;
  };
  const Case cases[] = {{"1.69", true}, {"1.70", false}, {"2.00", false},
                        {"abc", true},  {nullptr, true}, {"1.71", false}};
  for (const Case& c : cases) {
    ProgramFixture f;
    f.Start();
    const std::string name = c.versionLine ? c.versionLine : "none";
    f.WriteFile(name + ".TWK", std::string("\r\n911234,950,\r\n") +
                                   (c.versionLine ? c.versionLine : "") +
                                   (c.versionLine ? "\r\n" : ""));
    Open(f, f.Dir() + name + ".TWK");
    const auto& a = f.Main().Analog();
    EXPECT_EQ(a.SetForwardNumber[0]->Text(), c.earlier ? "1234" : "") << name;
    EXPECT_EQ(a.AllAnalogSaved->Checked(), !c.earlier) << name;
    EXPECT_EQ(a.DiscernmentTelNum[0]->Checked(), !c.earlier) << name;
    EXPECT_EQ(a.SetDiscernmentTelNum[0]->Text(), c.earlier ? "" : "1234") << name;
    EXPECT_EQ(a.SetDiscernmentTelNum[4]->Text(), c.earlier ? "" : "0") << name;
  }
}

TEST(AnalogDocument, AFileOfAnEarlierVersionFillsTheForwardingNumbers) {
  ProgramFixture f;
  f.Start();
  Open(f, TestData("analog_before_1_70.TWK"));
  const auto& a = f.Main().Analog();
  EXPECT_EQ(a.SetForwardNumber[0]->Text(), "1234");
  EXPECT_EQ(a.SetForwardNumber[1]->Text(), "");
  EXPECT_FALSE(a.SetForwardNumber[0]->Enabled()) << "only the text; no box is checked";
  EXPECT_FALSE(a.AllAnalogSaved->Checked());
  for (int entry = 0; entry < 5; ++entry)
    EXPECT_FALSE(a.DiscernmentTelNum[entry]->Checked()) << entry;
  // Groups "A" and "B" do not depend on the version.
  EXPECT_EQ(a.SetDiscernmentTelNum[5]->Text(), "555");
  EXPECT_EQ(a.SetDiscernmentAction[1][0]->ItemIndex(), 3);
  EXPECT_EQ(f.Main().SettingsChanged, 0);
}

TEST(AnalogDocument, ChoosingTheFactoryResourceBODAfterOpeningAFileIsAnEdit) {
  ProgramFixture f;
  f.Start();
  f.WriteFile("bod.TWK", "\r\n880,BE0\r\n1.71\r\n");
  Open(f, f.Dir() + "bod.TWK");
  auto& m = f.Main();
  m.Analog().SetAResourceBOD->UserSelect(3);
  EXPECT_EQ(m.SettingsChanged, 1);
  EXPECT_EQ(m.Caption(), "bod.TWK(変更) - Tarnwick");
  // Closing asks, so the edit is not lost.
  f.dialogs.AnswerNext(MsgResult::kCancel);
  m.Exit1->UserClick();
  ASSERT_EQ(f.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(f.dialogs.Boxes()[0].text, "bod.TWK は更新されています。保存しますか?");
}

TEST(AnalogDocument, TabbingThroughTheUntouchedWaitsLeavesNothingToSave) {
  ProgramFixture f;
  f.Start();
  auto& a = f.Main().Analog();
  a.SetDialSendTime[0]->UserLeave();
  a.SetDialSendTime[1]->UserLeave();
  EXPECT_EQ(f.Main().SettingsChanged, 0);
  f.Main().Exit1->UserClick();
  EXPECT_TRUE(f.dialogs.Boxes().empty());
  EXPECT_TRUE(f.program->App().Terminated());
}

TEST(AnalogDocument, TheFirstArrowClickMovesFromTheWaitShown) {
  ProgramFixture f;
  f.Start();
  auto& m = f.Main();
  EXPECT_EQ(m.DialSendTime1UDFirst, 1);
  m.Analog().DialSendTimeUD[0]->UserArrowUp();
  EXPECT_EQ(m.Analog().SetDialSendTime[0]->Text(), "6");
  EXPECT_EQ(m.DialSendTime1UDFirst, 0);

  // Port 2 has not been clicked yet when a file sets its wait to 20.
  f.WriteFile("wait.TWK", "\r\n1420,\r\n1.71\r\n");
  f.dialogs.AnswerNext(MsgResult::kNo);
  Open(f, f.Dir() + "wait.TWK");
  EXPECT_EQ(m.DialSendTime2UDFirst, 1);
  m.Analog().DialSendTimeUD[1]->UserArrowUp();
  EXPECT_EQ(m.Analog().SetDialSendTime[1]->Text(), "21");
}

TEST(AnalogDocument, ExportAndSendOrderOfTheSubAddressPieces) {
  ProgramFixture f;
  f.Start();
  auto& a = f.Main().Analog();
  a.ASubAddress[0][1]->UserClick();
  a.SetASubAddress[0][1]->UserType("02");
  a.ADialinNumber[3]->UserClick();
  a.ASubAddress[3][0]->UserClick();
  a.SetASubAddress[3][0]->UserType("31");
  const auto out = Composed(f.Main());
  EXPECT_EQ(out.AnalogCommandText, "@I3=@B");
  EXPECT_EQ(out.SubAddressCommand,
            (std::array<std::string, 8>{"", "@J02=02", "", "", "", "", "@J31=31", ""}));
  EXPECT_EQ(out.AnalogCodeList, "44,4602,4B31,");
}

// Random edits of both halves through the controls, as a user clicking about
// would make them; then compose, save, open and compose again.
TEST(AnalogDocument, RandomSettingsSurviveSaveAndOpen) {
  ProgramFixture f;
  f.Start();
  auto& m = f.Main();
  std::vector<toolkit::Control*> controls;
  const std::function<void(toolkit::Control&)> collect = [&](toolkit::Control& c) {
    controls.push_back(&c);
    for (const auto& child : c.Children())
      collect(*child);
  };
  collect(*m.TabSetData);
  collect(*m.TabSetAnalog);
  const std::vector<std::string> pieces = {"0",  "1",    "9", "03", "-",  "*",  "#",
                                           "ﾀﾞ", "電話", " ", ",",  "12", "55", "x"};

  std::mt19937 random(20240617);
  const auto pick = [&](int n) { return static_cast<int>(random() % n); };
  for (int round = 0; round < 300; ++round) {
    f.dialogs.AnswerNext(MsgResult::kNo);
    m.New1->UserClick();
    const int edits = 1 + pick(120);
    for (int i = 0; i < edits; ++i) {
      toolkit::Control& c = *controls[pick(static_cast<int>(controls.size()))];
      if (auto* box = dynamic_cast<toolkit::CheckBox*>(&c)) {
        box->UserClick();
      } else if (auto* radio = dynamic_cast<toolkit::RadioGroup*>(&c)) {
        radio->UserSelect(pick(static_cast<int>(radio->Items().size())));
      } else if (auto* list = dynamic_cast<toolkit::ComboBox*>(&c)) {
        list->UserSelect(pick(static_cast<int>(list->Items().size())));
      } else if (auto* edit = dynamic_cast<toolkit::Edit*>(&c)) {
        std::string text;
        for (int n = pick(4); n > 0; --n)
          text += pieces[pick(static_cast<int>(pieces.size()))];
        edit->UserType(text);
        if (pick(2)) edit->UserLeave();
      } else if (auto* arrows = dynamic_cast<toolkit::UpDown*>(&c)) {
        pick(2) ? arrows->UserArrowUp() : arrows->UserArrowDown();
      }
    }
    const std::string context = "round " + std::to_string(round);
    const auto first = Composed(m);
    ExpectSameOutputs(Composed(m), first, context + ": composing twice");
    f.dialogs.ChooseNext(f.Dir() + "random.TWK");
    m.SaveAs1->UserClick();
    f.dialogs.AnswerNext(MsgResult::kNo);
    m.New1->UserClick();
    Open(f, f.Dir() + "random.TWK");
    ExpectSameOutputs(Composed(m), first, context + ": after Save and Open");
    if (::testing::Test::HasFailure()) break;
  }
}
