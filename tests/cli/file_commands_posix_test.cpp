// What only a POSIX system can put in the way of the file commands: a FIFO
// in a file's place, a full disk behind standard output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "support/scratch_folder.h"

using tarnwick::testing::RunCli;

TEST(FileCommands, AFifoIsRefusedUnread) {
  tarnwick::testing::ScratchFolder f;
  // A FIFO nobody writes to would hold a reader for ever.
  const std::string fifo = f.Path("fifo.TWK");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto result = RunCli({"show", fifo});
  EXPECT_EQ(result.status, 3);
  EXPECT_NE(result.err.find("ﾌｧｲﾙ " + fifo + " は開けません"), std::string::npos) << result.err;
  result = RunCli({"normalize", fifo, "-o", f.Path("out.TWK")});
  EXPECT_EQ(result.status, 3);
  EXPECT_NE(result.err.find("は開けません"), std::string::npos) << result.err;
}

// Whatever the command writes to standard output: nobody got it, so it
// failed, and says so once.
TEST(FileCommands, AFullDiskBehindStandardOutputIsAnError) {
  tarnwick::testing::ScratchFolder f;
  const std::string file = f.Write("named.TWK", "\r\n8512345,\r\n1.71\r\n");
  const std::vector<std::vector<std::string>> cases = {
      {"show", file},
      {"export", file},
      {"export", file, "-o", "-"},
      {"normalize", file, "-o", "-"},
      {"normalize", "-o", "-", "--", file},
      {"--help"},
      {"-h"},
      {"help"},
      {"export", "--help"},
      {"show", "-h"},
      {"normalize", "--help"},
      {"send", "--help"},
      {"identify", "--help"},
      {"selftest", "--help"},
      {"ports", "--help"},
  };
  for (const auto& args : cases) {
    std::string name;
    for (const auto& arg : args)
      name += arg + " ";
    const auto result = RunCli(args, {}, "/dev/full");
    EXPECT_EQ(result.status, 3) << name;
    EXPECT_EQ(result.err, "cannot write to standard output\n") << name;
  }
  EXPECT_EQ(f.Names(), std::set<std::string>{"named.TWK"}) << "no file named \"-\"";
}
