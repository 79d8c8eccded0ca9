// What a text setting may hold, however it gets there, and what the user is
// told about a character that cannot leave the program.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "files/at_command_file.h"
#include "settings/composer_outputs.h"

using namespace tarnwick;
using tarnwick::testing::ProgramFixture;

namespace {

void Open(ProgramFixture& f, const std::string& name, const std::string& bytes) {
  f.WriteFile(name, bytes);
  f.dialogs.ChooseNext(f.Dir() + name);
  f.Main().Open1->UserClick();
}

std::vector<std::string> AtLines(ProgramFixture& f) {
  settings::ComposerOutputs composed;
  f.Main().ComposeSettings(composed);
  return files::AtCommandLines(composed);
}

}  // namespace

TEST(TextSettings, NoCommaOrControlCharacterGetsInWhateverTheWayIn) {
  ProgramFixture f;
  f.Start();
  auto& data = f.Main().Data();
  auto& analog = f.Main().Analog();
  data.DDialinNumber->UserClick();
  analog.ADialinNumber[1]->UserClick();
  toolkit::Edit* edits[] = {data.SetDDialinNumber, analog.SetADialinNumber[1]};
  for (toolkit::Edit* edit : edits) {
    edit->UserType("1,2\t3\x7f");
    EXPECT_EQ(edit->Text(), "123") << edit->Name() << ": typed or pasted";
    edit->SetText("4,5\r6");
    EXPECT_EQ(edit->Text(), "456") << edit->Name() << ": set from code";
  }
  // Read from a file: both halves alike, and the export shows it.
  f.dialogs.AnswerNext(toolkit::MsgResult::kNo);  // the typing above is not kept
  Open(f, "dirty.TWK", "21a\tb,\r\n42c\td,\r\n1.71\r\n");
  EXPECT_EQ(data.SetDDialinNumber->Text(), "ab");
  EXPECT_EQ(analog.SetADialinNumber[1]->Text(), "cd");
  const auto lines = AtLines(f);
  EXPECT_NE(lines[0].find("$Cab"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("@I1=cd"), std::string::npos) << lines[1];
}

TEST(TextSettings, TheTimerShowsTheNumberItSends) {
  const std::pair<const char*, const char*> cases[] = {
      {"31300,", "255"}, {"31-5,", "1"}, {"3142,", "42"}, {"310,", "1"}};
  for (const auto& [item, shown] : cases) {
    ProgramFixture f;
    f.Start();
    Open(f, "timer.TWK", std::string(item) + "\r\n\r\n1.71\r\n");
    EXPECT_EQ(f.Main().Data().SetNonCommTimer->Text(), shown) << item;
    EXPECT_EQ(AtLines(f)[0], std::string("AT\\T") + shown) << item;
  }
}

TEST(TextSettings, ACharacterThatCannotBeWrittenNamesItsSetting) {
  ProgramFixture f;
  f.Start();
  // A byte that is no Shift-JIS character comes in as U+FFFD.
  Open(f, "broken.TWK", "21a\xFF,\r\n\r\n1.71\r\n");
  // Only Open's own warning, which names it too.
  ASSERT_EQ(f.dialogs.Boxes().size(), 1u);
  const std::string where = "[データ通信の設定 2ページ / ﾀﾞｲﾔﾙｲﾝ番号の登録 (ﾃﾞｰﾀ通信)]";
  const auto lastBox = [&] { return f.dialogs.Boxes().back().text; };

  f.dialogs.ChooseNext(f.Dir() + "copy.TWK");
  f.Main().SaveAs1->UserClick();
  EXPECT_EQ(lastBox(), where +
                           " の文字 '\xEF\xBF\xBD' (U+FFFD) はファイルの文字コード (Shift-JIS) "
                           "で表せないため保存できません");
  f.dialogs.ChooseNext(f.Dir() + "copy.AT");
  f.Main().ATSaveAs1->UserClick();
  EXPECT_EQ(lastBox().rfind(where, 0), 0u) << lastBox();
  EXPECT_FALSE(std::filesystem::exists(f.folder / "copy.TWK"));
  EXPECT_FALSE(std::filesystem::exists(f.folder / "copy.AT"));

  f.Main().ComboBoxComm->SetItemIndex(0);  // as if a device had answered
  f.Main().SpeedButtonSetDA128->UserClick();
  EXPECT_EQ(lastBox().rfind(where + " に DA128 へ送れない文字", 0), 0u) << lastBox();
  EXPECT_FALSE(f.program->SendForm().Visible());
  EXPECT_TRUE(f.Main().Enabled());
}
