// The command line's edges, for every command: "--" before a file whose name
// begins with "-", "-o -" for standard output, an option given twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "support/scratch_folder.h"
#include "support/working_folder.h"
#include "toolkit/native_path.h"
#include "toolkit/text_buffer.h"

using tarnwick::testing::RunCli;

namespace {

constexpr const char* kEchoOff = "110,21030,\r\n\r\n1.71\r\n";
constexpr const char* kEchoOffAt = "ATE0$C030\r\nAT@B\r\n";
constexpr const char* kEchoOffShown =
    "データ通信の設定 1ページ / ｴｺｰﾊﾞｯｸ有り: OFF\n"
    "データ通信の設定 2ページ / ﾀﾞｲﾔﾙｲﾝ番号の登録 (ﾃﾞｰﾀ通信): ON\n"
    "データ通信の設定 2ページ / ﾀﾞｲﾔﾙｲﾝ番号の登録 (ﾃﾞｰﾀ通信): 030\n";

}  // namespace

TEST(Arguments, EachCaseAsAUserTypesIt) {
  tarnwick::testing::ScratchFolder f;
  f.Write("-lead.TWK", kEchoOff);
  f.Write("good.TWK", kEchoOff);
  // Run in the folder, so the names are as typed there.
  const tarnwick::testing::ScopedWorkingFolder inFolder(f.dir);
  const std::set<std::string> before = f.Names();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;      // the whole standard output
    std::string err;      // found in standard error; "" for an empty one
    std::string written;  // the one file the case makes, "" for none
    std::string content;  // and its bytes
  };
  const std::string unknownLead =
      "unknown option -lead.TWK (a file whose name begins with \"-\" goes after --)";
  const std::string afterTheEnd = "options go before it";
  const Case cases[] = {
      // "--" ends the options.
      {{"show", "-lead.TWK"}, 2, "", unknownLead, "", ""},
      {{"show", "--", "-lead.TWK"}, 0, kEchoOffShown, "", "", ""},
      {{"show", "--", "good.TWK"}, 0, kEchoOffShown, "", "", ""},
      {{"export", "--", "-lead.TWK"}, 0, kEchoOffAt, "", "", ""},
      {{"export", "-o", "lead.AT", "--", "-lead.TWK"}, 0, "", "", "lead.AT", kEchoOffAt},
      {{"export", "-o", "-lead.AT", "--", "-lead.TWK"}, 0, "", "", "-lead.AT", kEchoOffAt},
      {{"normalize", "-o", "out.TWK", "--", "-lead.TWK"}, 0, "", "", "out.TWK", kEchoOff},
      {{"normalize", "--", "-lead.TWK", "-o", "out.TWK"}, 2, "", afterTheEnd, "", ""},
      {{"normalize", "-lead.TWK", "-o", "out.TWK"}, 2, "", unknownLead, "", ""},
      {{"show", "--", "-lead.TWK", "good.TWK"}, 2, "", "exactly one", "", ""},
      {{"show", "--", "--help"}, 3, "", "ﾌｧｲﾙ --help は開けません", "", ""},
      {{"show", "--", "--"}, 3, "", "ﾌｧｲﾙ -- は開けません", "", ""},
      {{"selftest", "--", "--port", "1"}, 2, "", "selftest needs one test name", "", ""},
      {{"identify", "--"}, 2, "", "--port N|COMN|PATH is needed", "", ""},
      {{"identify", "--", "1"}, 2, "", "identify takes no file", "", ""},
      {{"ports", "--", "x"}, 2, "", "ports takes no arguments", "", ""},
      // "-o -" is standard output; a file named "-" is "./-".
      {{"export", "good.TWK", "-o", "-"}, 0, kEchoOffAt, "", "", ""},
      {{"export", "-o", "-", "--", "-lead.TWK"}, 0, kEchoOffAt, "", "", ""},
      {{"normalize", "good.TWK", "-o", "-"}, 0, kEchoOff, "", "", ""},
      {{"export", "good.TWK", "-o", "./-"}, 0, "", "", "-", kEchoOffAt},
      {{"normalize", "good.TWK", "-o", "./-"}, 0, "", "", "-", kEchoOff},
      {{"normalize", "good.TWK"}, 2, "", "normalize needs -o OUT.TWK (or -o - for", "", ""},
      {{"export", "good.TWK", "-o"}, 2, "", "-o needs a value", "", ""},
      // "--" ends the options; it names no file.
      {{"export", "-o", "--", "good.TWK"}, 2, "", "-o needs a value", "", ""},
      // An option with a value, given twice.
      {{"export", "good.TWK", "-o", "a.AT", "-o", "b.AT"},
       2,
       "",
       "-o is given more than once",
       "",
       ""},
      {{"normalize", "good.TWK", "-o", "-", "-o", "b.TWK"},
       2,
       "",
       "-o is given more than once",
       "",
       ""},
      {{"identify", "--port", "1", "--port", "2"}, 2, "", "--port is given more than once", "", ""},
      {{"identify", "--port", "1", "--timeout", "1", "--timeout", "1"},
       2,
       "",
       "--timeout is given more than once",
       "",
       ""},
      {{"selftest", "ram", "--port", "1", "--port", "1"},
       2,
       "",
       "--port is given more than once",
       "",
       ""},
      {{"send", "good.TWK", "--timeout", "5", "--port", "1", "--timeout", "1"},
       2,
       "",
       "--timeout is given more than once",
       "",
       ""},
      // Help, before "--" only.
      {{"show", "--help", "--", "-lead.TWK"}, 0, "", "", "", ""},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& arg : c.args)
      name += arg + " ";
    SCOPED_TRACE(name);
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status) << result.err;
    if (c.args.size() > 1 && c.args[1] == "--help") {
      EXPECT_EQ(result.out.rfind("usage: tarnwick-cli show", 0), 0u) << result.out;
    } else {
      EXPECT_EQ(result.out, c.out);
    }
    if (c.err.empty()) {
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
    std::set<std::string> expected = before;
    if (!c.written.empty()) {
      expected.insert(c.written);
      EXPECT_EQ(f.Read(c.written), c.content);
    }
    EXPECT_EQ(f.Names(), expected);
    for (const auto& name : f.Names()) {
      if (!before.count(name)) std::filesystem::remove(f.dir / tarnwick::toolkit::NativePath(name));
    }
  }
}

TEST(Arguments, HelpListsTheEndOfTheOptionsAndStandardOutput) {
  auto result = RunCli({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("tarnwick-cli show -- -lead.TWK"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("-o - writes to standard output"), std::string::npos) << result.out;
  for (const char* command : {"export", "normalize"}) {
    result = RunCli({command, "--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.substr(0, result.out.find('\n')).find("|-"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("-o ./-"), std::string::npos) << result.out;
  }
}

// "-o -" writes the bytes the save writes, and refuses what the save refuses
// with the same words.
TEST(Arguments, NormalizeToStandardOutputIsTheSavedFile) {
  tarnwick::testing::ScratchFolder f;
  const std::string data = TARNWICK_TEST_DATA;
  const std::vector<std::string> files = {
      f.Write("factory.TWK", "\r\n\r\n1.71\r\n"),
      f.Write("hand.TWK", "2345,1Z5,x21030,110,22bad\n\n1.71\n"),
      f.Write("analog.TWK", "\r\n8512345,\r\n1.71\r\n"),
      data + "/office_lf.TWK",
      data + "/analog_before_1_70.TWK",
      // A lone lead byte is read as U+FFFD, which the code page cannot hold.
      f.Write("lone_lead.TWK", "2103\x81,\r\n\r\n1.71\r\n"),
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file);
    const std::string saved = f.Path("saved.TWK");
    std::filesystem::remove(tarnwick::toolkit::NativePath(saved));
    const auto toFile = RunCli({"normalize", file, "-o", saved});
    const auto toOutput = RunCli({"normalize", file, "-o", "-"});
    EXPECT_EQ(toOutput.status, toFile.status);
    EXPECT_EQ(toOutput.err, toFile.err);
    if (toFile.status == 0) {
      EXPECT_EQ(toOutput.out, f.Read("saved.TWK"));
    } else {
      EXPECT_EQ(toOutput.out, "");
      EXPECT_FALSE(std::filesystem::exists(tarnwick::toolkit::NativePath(saved)));
    }
    const auto exported = RunCli({"export", file, "-o", "-"});
    EXPECT_EQ(exported.status, toFile.status);
    EXPECT_EQ(exported.out, RunCli({"export", file}).out);
  }
  EXPECT_NE(RunCli({"normalize", files.back(), "-o", "-"}).err.find("U+FFFD"), std::string::npos);
}

TEST(Arguments, StandardOutputTakesNoMoreThanAFileMay) {
  tarnwick::testing::ScratchFolder f;
  // At the size limit, and a few bytes longer once normalized.
  const std::string file =
      f.Write("large.TWK", "21" + std::string(tarnwick::toolkit::kLargestReadableFile - 2, 'x'));
  const auto toFile = RunCli({"normalize", file, "-o", f.Path("saved.TWK")});
  EXPECT_EQ(toFile.status, 3);
  EXPECT_EQ(toFile.err,
            "ﾌｧｲﾙ " + f.Path("saved.TWK") + " は大きすぎるため保存できません (16 MiB まで)\n");
  const auto toOutput = RunCli({"normalize", file, "-o", "-"});
  EXPECT_EQ(toOutput.status, 3);
  EXPECT_EQ(toOutput.out, "");
  EXPECT_EQ(toOutput.err, "ﾌｧｲﾙ - は大きすぎるため保存できません (16 MiB まで)\n");
}
