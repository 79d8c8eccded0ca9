#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "support/scratch_folder.h"

using tarnwick::testing::RunCli;
namespace fs = std::filesystem;

namespace {

using Files = tarnwick::testing::ScratchFolder;

}  // namespace

TEST(FileCommands, NormalizeWritesTheCanonicalThreeLines) {
  Files f;
  // Out of order, an unknown code, a stray character, LF line ends.
  const std::string in = f.Write("hand.TWK", "2345,1Z5,x21030,110,22bad\n\n1.71\n");
  const auto result = RunCli({"normalize", in, "-o", f.Path("out.TWK")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(f.Read("out.TWK"), "110,21030,2345,22bad,\r\n\r\n1.71\r\n");
}

TEST(FileCommands, ExportPrintsTheAtLinesAsBytes) {
  Files f;
  const std::string factory = f.Write("factory.TWK", "\r\n\r\n1.71\r\n");
  auto result = RunCli({"export", factory});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "AT\r\nAT@B\r\n");
  const std::string echoOff = f.Write("echo.TWK", "110,21030,\r\n\r\n1.71\r\n");
  result = RunCli({"export", echoOff, "-o", f.Path("echo.AT")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(f.Read("echo.AT").substr(0, 12), "ATE0$C030\r\nA");
  EXPECT_TRUE(result.out.empty());
}

TEST(FileCommands, ShowListsWhatDiffersFromTheFactory) {
  Files f;
  const std::string factory = f.Write("factory.TWK", "\r\n\r\n1.71\r\n");
  auto result = RunCli({"show", factory});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  const std::string edited = f.Write("edited.TWK", "110,21030,\r\n\r\n1.71\r\n");
  result = RunCli({"show", edited});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "データ通信の設定 1ページ / ｴｺｰﾊﾞｯｸ有り: OFF\n"
            "データ通信の設定 2ページ / ﾀﾞｲﾔﾙｲﾝ番号の登録 (ﾃﾞｰﾀ通信): ON\n"
            "データ通信の設定 2ページ / ﾀﾞｲﾔﾙｲﾝ番号の登録 (ﾃﾞｰﾀ通信): 030\n");
}

TEST(FileCommands, BadFilesAndUsageGiveTheirExitCodes) {
  Files f;
  const std::string missing = f.Path("missing.TWK");
  const std::string bad = f.Write("bad.TWK", "1Ax,\r\n");
  const std::string good = f.Write("good.TWK", "\r\n\r\n1.71\r\n");
  fs::create_directories(f.dir / "blocked.AT" / "x");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"show", missing}, 3, "ﾌｧｲﾙ " + missing + " は開けません"},
      {{"export", bad}, 3, "'x' は整数ではありません"},
      {{"export", good, "-o", f.Path("blocked.AT")},
       3,
       "ﾌｧｲﾙ " + f.Path("blocked.AT") + " を作成できません"},
      {{"normalize", good}, 2, "-o"},
      {{"show"}, 2, "exactly one"},
      {{"show", good, "--colour"}, 2, "unknown option"},
  };
  for (const auto& c : cases) {
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status) << c.args[0] << " " << result.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << c.args[0] << ": " << result.err;
  }
}

TEST(FileCommands, ShowNamesSettingsAsThePagesDo) {
  Files f;
  const std::string file = f.Write("named.TWK", "\r\n8512345,\r\n1.71\r\n");
  auto result = RunCli({"show", file});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "アナログ通信の設定 8ページ / 着信転送番号の登録 ﾀﾞｲﾔﾙｲﾝ番号2: 12345\n");
}

// Names as Japanese users give them, through the command line and back.
TEST(FileCommands, FileNamesInJapanese) {
  Files f;
  const std::string in = f.Write("事務所の設定.TWK", "110,21030,\r\n\r\n1.71\r\n");
  auto result = RunCli({"show", in});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("ｴｺｰﾊﾞｯｸ有り: OFF"), std::string::npos) << result.out;
  result = RunCli({"normalize", in, "-o", f.Path("保存した設定.TWK")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(f.Read("保存した設定.TWK"), "110,21030,\r\n\r\n1.71\r\n");
  result = RunCli({"show", f.Path("ない設定.TWK")});
  EXPECT_EQ(result.status, 3);
  EXPECT_NE(result.err.find("ﾌｧｲﾙ " + f.Path("ない設定.TWK") + " は開けません"), std::string::npos)
      << result.err;
}

// What Open had to change in a file's text values goes to standard error
// once, as the window's box says it; results and exit codes stay as they were.
TEST(FileCommands, OpenTellsWhatItChangedOnStandardError) {
  Files f;
  const std::string dialIn = "データ通信の設定 2ページ / ﾀﾞｲﾔﾙｲﾝ番号の登録 (ﾃﾞｰﾀ通信)";
  const std::string dirty = f.Write("dirty.TWK", "110,21a\tb,\r\n\r\n1.71\r\n");
  const std::string broken = f.Write("broken.TWK", "21a\xFF,\r\n\r\n1.71\r\n");
  const std::string clean = f.Write("clean.TWK", "21ab,\r\n\r\n1.71\r\n");
  const auto told = [](const std::string& path, const std::string& heading,
                       const std::string& title) {
    return "ﾌｧｲﾙ " + path + " の次の設定は、ﾌｧｲﾙにあるとおりには読み込めませんでした。\n\n" +
           heading + "\n[" + title + "]\n";
  };
  const std::string dropped = told(dirty, "制御文字を取り除きました:", dialIn);
  const std::string replaced = told(broken,
                                    "Shift-JIS (CP932) の文字でないﾊﾞｲﾄを「\xEF\xBF\xBD」で表示して"
                                    "います。保存する前に入力し直して下さい:",
                                    dialIn);
  const std::string refused = "[" + dialIn +
                              "] の文字 '\xEF\xBF\xBD' (U+FFFD) はファイルの文字コード "
                              "(Shift-JIS) で表せないため保存できません\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
    std::string written;  // the -o file's bytes; empty: none written
  };
  const std::vector<Case> cases = {
      {{"show", dirty},
       0,
       "データ通信の設定 1ページ / ｴｺｰﾊﾞｯｸ有り: OFF\n" + dialIn + ": ON\n" + dialIn + ": ab\n",
       dropped,
       ""},
      {{"normalize", dirty, "-o", f.Path("dirty_out.TWK")},
       0,
       "",
       dropped,
       "110,21ab,\r\n\r\n1.71\r\n"},
      {{"export", dirty}, 0, "ATE0$Cab\r\nAT@B\r\n", dropped, ""},
      {{"export", dirty, "-o", f.Path("dirty.AT")}, 0, "", dropped, "ATE0$Cab\r\nAT@B\r\n"},
      {{"show", broken}, 0, dialIn + ": ON\n" + dialIn + ": a\xEF\xBF\xBD\n", replaced, ""},
      {{"normalize", broken, "-o", f.Path("broken_out.TWK")}, 3, "", replaced + refused, ""},
      {{"export", broken}, 3, "", replaced + refused, ""},
      {{"export", broken, "-o", f.Path("broken.AT")}, 3, "", replaced + refused, ""},
      {{"show", clean}, 0, dialIn + ": ON\n" + dialIn + ": ab\n", "", ""},
      {{"normalize", clean, "-o", f.Path("clean_out.TWK")}, 0, "", "", "21ab,\r\n\r\n1.71\r\n"},
  };
  for (const auto& c : cases) {
    const std::string name = c.args[0] + " " + c.args[1] + (c.args.size() > 2 ? " -o" : "");
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status) << name;
    EXPECT_EQ(result.out, c.out) << name;
    EXPECT_EQ(result.err, c.err) << name;
    if (c.args.size() > 2) {
      EXPECT_EQ(fs::exists(c.args[3]), !c.written.empty()) << name;
      if (!c.written.empty()) {
        EXPECT_EQ(f.Read(fs::path(c.args[3]).filename().string()), c.written) << name;
      }
    }
  }
}
