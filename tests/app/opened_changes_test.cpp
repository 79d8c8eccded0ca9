// What Open tells when the settings could not take a text value as the file
// gave it: through the real Open (menu and start-up) of real files.
#include <gtest/gtest.h>

#include "app_fixture.h"

using namespace tarnwick;
using tarnwick::testing::ProgramFixture;
using toolkit::MsgButtons;
using toolkit::MsgIcon;
using toolkit::MsgResult;

namespace {

// The expected headings are compared with the box text byte for byte, so a change to the program's
// wording must be made here as well. Settings listed under kDropped had control characters removed
// by Open.
const std::string kDropped = "制御文字を取り除きました:";
// Settings listed under this heading hold bytes that are not Shift-JIS characters. Any line under
// it also turns the box from information into a warning, as the first test checks.
const std::string kReplaced =
    "Shift-JIS (CP932) の文字でないﾊﾞｲﾄを「\xEF\xBF\xBD」で表示しています。"
    "保存する前に入力し直して下さい:";

// Setting titles as the box shows them, page and caption joined by " / ". Bracketed wraps each one
// in square brackets before it is compared.
const std::string kDataDialIn = "データ通信の設定 2ページ / ﾀﾞｲﾔﾙｲﾝ番号の登録 (ﾃﾞｰﾀ通信)";
const std::string kDataSubAddress = "データ通信の設定 2ページ / ｻﾌﾞｱﾄﾞﾚｽの登録 (ﾃﾞｰﾀ通信)";
const std::string kDialIn1 = "アナログ通信の設定 4ページ / ﾀﾞｲﾔﾙｲﾝ番号1の登録";
const std::string kForwardGlobal = "アナログ通信の設定 8ページ / 着信転送番号の登録 ｸﾞﾛｰﾊﾞﾙ着信";
const std::string kForward2 = "アナログ通信の設定 8ページ / 着信転送番号の登録 ﾀﾞｲﾔﾙｲﾝ番号2";
// kWait ends in a space so that kWait1 and kWait2 only have to append the port's suffix.
const std::string kWait =
    "アナログ通信の設定 1ページ / ﾀﾞｲﾔﾙ終了から発信までの待ち時間の設定 (工場出荷時 5秒) ";
const std::string kWait1 = kWait + "(ｱﾅﾛｸﾞﾎﾟｰﾄ１)";
const std::string kWait2 = kWait + "(ｱﾅﾛｸﾞﾎﾟｰﾄ２)";

// Builds one section of the expected box text from CRLF line breaks: a blank line, the heading,
// then each line on its own line. For example, Heading(kDropped, {"[x]"}) gives "\r\n\r\n" +
// kDropped + "\r\n[x]". No lines give an empty string, so a case with nothing dropped adds no
// heading at all.
std::string Heading(const std::string& heading, const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  std::string text = "\r\n\r\n" + heading;
  for (const std::string& line : lines)
    text += "\r\n" + line;
  return text;
}

std::vector<std::string> Bracketed(const std::vector<std::string>& titles) {
  std::vector<std::string> lines;
  for (const std::string& title : titles)
    lines.push_back("[" + title + "]");
  return lines;
}

// When both vectors are empty, Open must show no box and must leave the document unchanged.
struct Case {
  const char* name;
  std::string file;
  std::vector<std::string> dropped;   // lines under the heading, as shown
  std::vector<std::string> replaced;  // lines under the heading, as shown
};

// The dropped section always comes before the replaced section, and each appears only when its
// case lists something.
std::string BoxText(const std::string& path, const Case& c) {
  return "ﾌｧｲﾙ " + path + " の次の設定は、ﾌｧｲﾙにあるとおりには読み込めませんでした。" +
         Heading(kDropped, c.dropped) + Heading(kReplaced, c.replaced);
}

// The file holds three CRLF lines: the data list, the analog list and the version. Data leaves the
// analog list empty and fixes the version at 1.71. Analog leaves the data list empty and takes the
// version as given.
std::string Data(const std::string& list) {
  return list + "\r\n\r\n1.71\r\n";
}
std::string Analog(const std::string& list, const char* version = "1.71") {
  return "\r\n" + list + "\r\n" + version + "\r\n";
}

// In the last analog case, thirteen items go under one heading. The heading lists eight titles and
// counts the other five in a closing line, so 13 − 8 = 5.
const Case kCases[] = {
    {"a control character in one text value", Data("21a\tb,"), Bracketed({kDataDialIn}), {}},
    {"DEL is a control character too", Data("21a\x7F,"), Bracketed({kDataDialIn}), {}},
    {"two settings, named in the order of the pages, not of the file",
     Analog("85x\t,42\x1By,"),
     Bracketed({kDialIn1, kForward2}),
     {}},
    {"one setting of each half",
     "21\x01,\r\n42\x1F,\r\n1.71\r\n",
     Bracketed({kDataDialIn, kDialIn1}),
     {}},
    {"a lone lead byte", Data("21a\x81,"), {}, Bracketed({kDataDialIn})},
    {"byte 0x80", Data("21\x80,"), {}, Bracketed({kDataDialIn})},
    {"byte 0xA0", Data("21\xA0,"), {}, Bracketed({kDataDialIn})},
    {"byte 0xFD", Data("21\xFD,"), {}, Bracketed({kDataDialIn})},
    {"byte 0xFE", Data("21\xFE,"), {}, Bracketed({kDataDialIn})},
    {"byte 0xFF", Data("21\xFF,"), {}, Bracketed({kDataDialIn})},
    {"both in one value: the setting under both headings", Data("22a\x01\xFF,"),
     Bracketed({kDataSubAddress}), Bracketed({kDataSubAddress})},
    {"the dial-end waits, texts whose edits drop control characters too",
     Analog("12\x01"
            "4,14\xFF"
            "5,"),
     Bracketed({kWait1}), Bracketed({kWait2})},
    {"a file before 1.70: its forwarding numbers",
     Analog("91a\t,", "1.69"),
     Bracketed({kForwardGlobal}),
     {}},
    {"a repeated code ending with the broken value",
     Data("21ab,21a\tb,"),
     Bracketed({kDataDialIn}),
     {}},
    {"a repeated code ending with a clean value: nothing is left to retype",
     Data("21a\xFF,21ab,"),
     {},
     {}},
    {"another code filling the same setting after it, in a file before 1.70",
     Analog("83x\t,91y,", "1.69"),
     {},
     {}},
    {"more settings than a heading lists: the rest are counted",
     Analog("42\t,43\t,44\t,4D\t,83\t,84\t,85\t,86\t,91\t,92\t,93\t,94\t,A1\t,"),
     {"[" + kDialIn1 + "]", "[アナログ通信の設定 4ページ / ﾀﾞｲﾔﾙｲﾝ番号2の登録]",
      "[アナログ通信の設定 4ページ / ﾀﾞｲﾔﾙｲﾝ番号3の登録]",
      "[アナログ通信の設定 4ページ / ﾀﾞｲﾔﾙｲﾝ番号0の登録 (1.20以降)]", "[" + kForwardGlobal + "]",
      "[アナログ通信の設定 8ページ / 着信転送番号の登録 ﾀﾞｲﾔﾙｲﾝ番号1]", "[" + kForward2 + "]",
      "[アナログ通信の設定 8ページ / 着信転送番号の登録 ﾀﾞｲﾔﾙｲﾝ番号3]", "ほか 5 件の設定"},
     {}},
    // Half-width katakana, kanji, a space, "~" and the yen sign's byte: every
    // byte a character, none refused.
    {"a clean file", Data("21\xC0\xDE\xB2\xD4\xD9 \x93\x8C~\\1,22x,"), {}, {}},
    {"no text at all", Data("110,1B2,"), {}, {}},
    {"the timer, whose edit shows the number rewritten: nothing was dropped",
     Data("31300,"),
     {},
     {}},
};

}  // namespace

TEST(OpenedChanges, OpenTellsOnceWhatItChangedAndMarksTheDocument) {
  // Each case runs twice, once through the menu's Open and once as a start-up argument. Each run
  // gets a fresh fixture, so boxes and state from one run never reach the next.
  for (const Case& c : kCases) {
    for (const bool atStartUp : {false, true}) {
      const std::string name = std::string(c.name) + (atStartUp ? ", at start-up" : ", by Open");
      ProgramFixture f;
      f.WriteFile("opened.TWK", c.file);
      const std::string path = f.Dir() + "opened.TWK";
      if (atStartUp) {
        f.Start({path});
      } else {
        f.Start();
        // ChooseNext queues the path that the file dialog returns when Open1 asks for one.
        f.dialogs.ChooseNext(path);
        f.Main().Open1->UserClick();
      }
      auto& m = f.Main();
      EXPECT_EQ(m.DocumentPath, path) << name;
      const bool told = !c.dropped.empty() || !c.replaced.empty();
      // On a wrong box count the run stops here, so the code below never indexes an empty Boxes().
      if (f.dialogs.Boxes().size() != (told ? 1u : 0u)) {
        ADD_FAILURE() << name << ": " << f.dialogs.Boxes().size() << " boxes";
        continue;
      }
      if (!told) {
        EXPECT_EQ(m.SettingsChanged, 0) << name;
        EXPECT_EQ(m.Caption(), "opened.TWK - Tarnwick") << name;
        continue;
      }
      const auto& box = f.dialogs.Boxes()[0];
      EXPECT_EQ(box.text, BoxText(path, c)) << name;
      // A "�" left in a text refuses every save: that is a warning.
      EXPECT_EQ(box.icon, c.replaced.empty() ? MsgIcon::kInformation : MsgIcon::kWarning) << name;
      EXPECT_EQ(box.caption, c.replaced.empty() ? "情報" : "警告") << name;
      EXPECT_EQ(box.buttons, MsgButtons::kOk) << name;
      // After a box, the document counts as edited. Both the form caption and the application
      // title carry the change mark.
      EXPECT_EQ(m.SettingsChanged, 1) << name;
      EXPECT_EQ(m.Caption(), "opened.TWK(変更) - Tarnwick") << name;
      EXPECT_EQ(f.program->App().Title(), "opened.TWK(変更) - Tarnwick") << name;
      // Leaving the document asks first, as after an edit.
      f.dialogs.AnswerNext(MsgResult::kCancel);
      m.New1->UserClick();
      EXPECT_EQ(f.dialogs.Boxes().back().text, "opened.TWK は更新されています。保存しますか?")
          << name;
      EXPECT_EQ(m.DocumentPath, path) << name;
    }
  }
}

// Saving what Open cleaned writes the cleaned file and leaves the document
// unchanged; a "�" still refuses, naming the setting as before.
TEST(OpenedChanges, SavingAfterwardsKeepsItsOwnRules) {
  ProgramFixture f;
  f.Start();
  // A value that only loses a tab saves as the cleaned text. Saving then clears the changed flag
  // and the caption's mark.
  f.WriteFile("dirty.TWK", Data("21a\tb,"));
  f.dialogs.ChooseNext(f.Dir() + "dirty.TWK");
  f.Main().Open1->UserClick();
  f.Main().Save1->UserClick();
  EXPECT_EQ(f.ReadFile("dirty.TWK"), Data("21ab,"));
  EXPECT_EQ(f.Main().SettingsChanged, 0);
  EXPECT_EQ(f.Main().Caption(), "dirty.TWK - Tarnwick");

  // A byte that is not Shift-JIS is kept as shown with the mark, so Save must refuse this file.
  f.WriteFile("broken.TWK", Data("21a\xFF,"));
  f.dialogs.ChooseNext(f.Dir() + "broken.TWK");
  f.Main().Open1->UserClick();
  // The box count after Open lets the check below see exactly one box added by Save.
  const size_t shown = f.dialogs.Boxes().size();
  f.Main().Save1->UserClick();
  ASSERT_EQ(f.dialogs.Boxes().size(), shown + 1);
  // rfind with position 0 checks that the message begins with the bracketed title followed by the
  // mark.
  EXPECT_EQ(f.dialogs.Boxes().back().text.rfind("[" + kDataDialIn + "] の文字 '\xEF\xBF\xBD'", 0),
            0u)
      << f.dialogs.Boxes().back().text;
  // The refused save leaves the file on disk as it was and keeps the document marked as changed.
  EXPECT_EQ(f.ReadFile("broken.TWK"), Data("21a\xFF,"));
  EXPECT_EQ(f.Main().SettingsChanged, 1);
}
