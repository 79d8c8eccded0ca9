#include <gtest/gtest.h>

#include "cli_runner.h"
#include "da128sim.h"

using tarnwick::testing::RunCli;

namespace {

struct Case {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the stand-in's path
  int status;
  const char* out;  // expected standard output, exactly
  const char* err;  // expected within standard error
};

}  // namespace

TEST(DeviceCommands, IdentifyAndSelfTestsAgainstTheStandIn) {
  tarnwick::sim::Da128SimOptions options;
  options.firmware = "1.71";
  options.selfTestPasses = {true, false, true, true};
  tarnwick::sim::Da128Sim device(options);
  device.Start();
  const std::vector<Case> cases = {
      {"identify", {"identify", "--port", "@"}, 0, "DA128 Firmware Version 1.71\n171\n", ""},
      {"led test", {"selftest", "led", "--port", "@"}, 0, "LED ﾃｽﾄを実行しました\n", ""},
      {"failing RAM test",
       {"selftest", "ram", "--port", "@"},
       1,
       "",
       "RAM ﾃｽﾄが失敗しました\n\nDA128 を確認して下さい"},
      {"port that cannot be opened",
       {"identify", "--port", "/nonexistent/tty"},
       1,
       "",
       "このシリアルポートは存在しないか、別のソフトが使用中です。"},
      {"no port", {"identify"}, 2, "", "--port"},
      {"unknown test", {"selftest", "disk", "--port", "@"}, 2, "", "unknown test"},
      {"bad time-out", {"identify", "--port", "@", "--timeout", "soon"}, 2, "", "--timeout"},
      {"unknown command", {"frobnicate"}, 2, "", "unknown command"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    for (auto& arg : args) {
      if (arg == "@") arg = device.SlavePath();
    }
    const auto result = RunCli(args);
    EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.err;
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << c.name << ": " << result.err;
  }
  device.Stop();
}

TEST(DeviceCommands, SilentOrForeignDevicesEndWithExitOne) {
  tarnwick::sim::Da128SimOptions silent;
  silent.silent = true;
  tarnwick::sim::Da128SimOptions foreign;
  foreign.modelLine = "XY999 Modem";
  foreign.versionLine = "Version 1.00";
  for (const auto& [name, options] : {std::pair{"silent", silent}, std::pair{"foreign", foreign}}) {
    tarnwick::sim::Da128Sim device(options);
    device.Start();
    const auto start = std::chrono::steady_clock::now();
    const auto result = RunCli({"identify", "--port", device.SlavePath(), "--timeout", "1"});
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_NE(result.err.find("このシリアルポートには DA128 が接続されていません"),
              std::string::npos)
        << name << ": " << result.err;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8)) << name;
    device.Stop();
  }
}

TEST(Cli, HelpOnEveryCommand) {
  for (const char* command : {"identify", "selftest", "export", "show", "normalize"}) {
    const auto result = RunCli({command, "--help"});
    EXPECT_EQ(result.status, 0) << command;
    EXPECT_NE(result.out.find(std::string("usage: tarnwick-cli ") + command), std::string::npos);
  }
  EXPECT_EQ(RunCli({"--help"}).status, 0);
  EXPECT_EQ(RunCli({}).status, 2);
}
