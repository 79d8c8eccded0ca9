#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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

// Whatever the device says after the probe's answer (a late OK, the whole
// answer again) is not the test's answer, echo on or off.
TEST(DeviceCommands, ASelfTestTakesOnlyItsOwnAnswer) {
  using tarnwick::sim::ReplyStep;
  const std::string lateOk = "\r\nsaved data\r\nOK\r\n";
  struct Late {
    const char* name;
    bool echo;
    tarnwick::sim::ReplyScript probe;
  };
  const Late cases[] = {
      {"a late OK",
       true,
       {ReplyStep::Echo(), ReplyStep::Answer(), ReplyStep::Wait(200), ReplyStep::Send(lateOk)}},
      {"the whole answer again",
       true,
       {ReplyStep::Echo(), ReplyStep::Answer(), ReplyStep::Wait(200), ReplyStep::Echo(),
        ReplyStep::Answer()}},
      {"a late OK without echo",
       false,
       {ReplyStep::Answer(), ReplyStep::Wait(100), ReplyStep::Send(lateOk)}},
  };
  for (const Late& c : cases) {
    tarnwick::sim::Da128SimOptions options;
    options.echo = c.echo;
    options.selfTestPasses[1] = false;
    options.scripts[1] = c.probe;
    tarnwick::sim::Da128Sim device(options);
    device.Start();
    const auto result = RunCli({"selftest", "ram", "--port", device.SlavePath()});
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.out, "") << c.name;
    EXPECT_NE(result.err.find("RAM ﾃｽﾄが失敗しました"), std::string::npos)
        << c.name << ": " << result.err;
    device.Stop();
  }
}

TEST(Cli, HelpOnEveryCommand) {
  for (const char* command : {"identify", "selftest", "export", "show", "normalize", "ports"}) {
    const auto result = RunCli({command, "--help"});
    EXPECT_EQ(result.status, 0) << command;
    EXPECT_NE(result.out.find(std::string("usage: tarnwick-cli ") + command), std::string::npos);
  }
  EXPECT_EQ(RunCli({"--help"}).status, 0);
  EXPECT_EQ(RunCli({}).status, 2);
}

// A port the user may not open: the given text, then the device tried, the
// system's reason and what to do about it. Root may open anything, so the
// command runs as nobody, who is in no group.
TEST(DeviceCommands, APortTheUserMayNotOpenSaysWhyAndWhatToDo) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the port to a group and drop to nobody";
  const group* dialout = getgrnam("dialout");
  ASSERT_NE(dialout, nullptr);
  tarnwick::sim::Da128Sim device;
  device.Start();
  ASSERT_EQ(chown(device.SlavePath().c_str(), 0, dialout->gr_gid), 0);
  ASSERT_EQ(chmod(device.SlavePath().c_str(), 0660), 0);
  const auto result = RunCli({"identify", "--port", device.SlavePath(), "--timeout", "1"},
                             "setpriv --reuid=65534 --regid=65534 --clear-groups");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "このシリアルポートは存在しないか、別のソフトが使用中です。\n\n" + device.SlavePath() +
                ": Permission denied\n" + device.SlavePath() +
                " を開く権限がありません。このユーザーは dialout グループに入っていません。"
                "グループに加えて (sudo adduser ユーザー名 dialout) ログインし直して下さい。\n");
  EXPECT_TRUE(device.ReceivedLines().empty());
  device.Stop();
}

TEST(PortsCommand, ListsWhatEachPortStandsForAndWhereFrom) {
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("tw_ports_" + std::to_string(getpid()));
  std::filesystem::create_directories(config / "tarnwick");
  const std::string portsFile = (config / "tarnwick" / "ports.conf").string();
  std::ofstream(portsFile) << "COM1=/dev/serial/by-id/usb-Maker_Adapter_A1-if00-port0\n"
                              "COM3=/dev/ttyUSB7\n"
                              "garbage line\n";
  const std::string env =
      "env -u TARNWICK_COM1 -u TARNWICK_COM2 -u TARNWICK_COM4 "
      "TARNWICK_COM3=/tmp/da128 XDG_CONFIG_HOME='" +
      config.string() + "'";
  const auto result = RunCli({"ports"}, env);
  EXPECT_EQ(result.status, 0) << result.err;
  // The real list depends on the machine: only its heading is certain.
  EXPECT_EQ(result.out.rfind("Serial ports found (path, by-id name, description):\n", 0), 0u);
  const std::string assignment = result.out.substr(result.out.find("\nAssignment"));
  EXPECT_EQ(assignment,
            "\nAssignment (port, path, from):\n"
            "COM1\t/dev/serial/by-id/usb-Maker_Adapter_A1-if00-port0\tports.conf " +
                portsFile +
                "\n"
                "COM2\t/dev/ttyS1\tdefault\n"
                "COM3\t/tmp/da128\tenvironment TARNWICK_COM3\n"
                "COM4\t/dev/ttyS3\tdefault\n");

  // A ports.conf that cannot be read: said, and the defaults are in force.
  std::filesystem::remove(portsFile);
  std::filesystem::create_directory(portsFile);
  const auto unreadable = RunCli({"ports"}, env);
  EXPECT_EQ(unreadable.status, 3);
  EXPECT_NE(unreadable.err.find(portsFile), std::string::npos) << unreadable.err;
  EXPECT_NE(unreadable.out.find("COM1\t/dev/ttyS0\tdefault\n"), std::string::npos);
  std::filesystem::remove_all(config);
}
