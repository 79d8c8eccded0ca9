#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "cli_runner.h"

using tarnwick::testing::RunCli;
namespace fs = std::filesystem;

namespace {

struct Files {
  fs::path dir;
  Files() {
    dir = fs::temp_directory_path() / ("tw_cli_files_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Files() { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

}  // namespace

TEST(FileCommands, NormalizeWritesTheCanonicalThreeLines) {
  Files f;
  // Out of order, an unknown code, a stray character, LF line ends.
  const std::string in = f.Write("hand.TWK", "2345,1Z5,x21030,110,22bad\n\n1.71\n");
  const auto result = RunCli({"normalize", in, "-o", (f.dir / "out.TWK").string()});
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
  result = RunCli({"export", echoOff, "-o", (f.dir / "echo.AT").string()});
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
  const std::string missing = (f.dir / "missing.TWK").string();
  const std::string bad = f.Write("bad.TWK", "1Ax,\r\n");
  const std::string good = f.Write("good.TWK", "\r\n\r\n1.71\r\n");
  fs::create_directories(f.dir / "blocked.AT" / "x");
  // A FIFO nobody writes to would hold a reader for ever.
  const std::string fifo = (f.dir / "fifo.TWK").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"show", missing}, 3, "ﾌｧｲﾙ " + missing + " は開けません"},
      {{"show", fifo}, 3, "ﾌｧｲﾙ " + fifo + " は開けません"},
      {{"normalize", fifo, "-o", (f.dir / "out.TWK").string()}, 3, "は開けません"},
      {{"export", bad}, 3, "'x' は整数ではありません"},
      {{"export", good, "-o", (f.dir / "blocked.AT").string()},
       3,
       "ﾌｧｲﾙ " + (f.dir / "blocked.AT").string() + " を作成できません"},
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

TEST(FileCommands, ShowNamesSettingsAsThePagesDoAndMindsAFullDisk) {
  Files f;
  const std::string file = f.Write("named.TWK", "\r\n8512345,\r\n1.71\r\n");
  auto result = RunCli({"show", file});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "アナログ通信の設定 8ページ / 着信転送番号の登録 ﾀﾞｲﾔﾙｲﾝ番号2: 12345\n");
  for (const char* command : {"show", "export"}) {
    const std::string line =
        std::string("'" TARNWICK_CLI "' ") + command + " '" + file + "' >/dev/full 2>/dev/null";
    const int raw = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 3) << command;
  }
}
