// What only a POSIX system can put in the way of the file commands: a FIFO
// in a file's place, a full disk behind standard output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>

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

TEST(FileCommands, AFullDiskBehindStandardOutputIsAnError) {
  tarnwick::testing::ScratchFolder f;
  const std::string file = f.Write("named.TWK", "\r\n8512345,\r\n1.71\r\n");
  for (const char* command : {"show", "export"}) {
    const std::string line =
        std::string("'" TARNWICK_CLI "' ") + command + " '" + file + "' >/dev/full 2>/dev/null";
    const int raw = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 3) << command;
  }
}
