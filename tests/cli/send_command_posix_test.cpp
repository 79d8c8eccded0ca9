#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_runner.h"
#include "da128sim.h"

using tarnwick::testing::RunCli;
namespace fs = std::filesystem;

namespace {

const char* kInitLine =
    "ATE1Q0V1X0Y1&C1&D2&E0&Q0&S0&Y0\\Q0\\T0%B14$C$E$S0!B1!C0!E1!F0!H0!I0!J0!K0!L0!P0!Q21!S4";
const char* kClear2 = "AT&Z0=&Z1=&Z2=&Z3=&Z4=&Z5=&Z6=&Z7=&Z8=&Z9=";
const char* kClear3 = "AT!D0=!D1=!D2=!D3=!D4=!D5=!D6=!D7=!D8=!D9=";

std::string SettingsFile(const std::string& name, const std::string& bytes) {
  const fs::path path = fs::temp_directory_path() / (std::to_string(getpid()) + "_" + name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

}  // namespace

TEST(SendCommand, SendsTheComposedLinesWithSubAddressesFirst) {
  // Echo off, and the two global-receive sub-addresses of the analog ports.
  const std::string file = SettingsFile("sub.TWK", "110,\r\n4512,4634,\r\n1.71\r\n");
  struct Case {
    std::vector<std::string> flags;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {{}, {"ATI2I3", kInitLine, kClear2, kClear3, "ATE0", "AT@A1@J01=12@J02=34@B"}},
      {{"--no-data-init"}, {"ATI2I3", "ATE0", "AT@A1@J01=12@J02=34@B"}},
      {{"--no-data-init", "--no-analog-init"}, {"ATI2I3", "ATE0", "AT@J01=12@J02=34@B"}},
  };
  for (const auto& c : cases) {
    tarnwick::sim::Da128Sim device;
    device.Start();
    std::vector<std::string> args = {"send", file, "--port", device.SlavePath()};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const auto result = RunCli(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "デジタル関係 : 設定に成功しました\nアナログ関係 : 設定に成功しました\n");
    EXPECT_EQ(device.ReceivedLines(), c.lines);
    device.Stop();
  }
  // The export puts the same pieces after the analog text.
  const auto exported = RunCli({"export", file});
  EXPECT_EQ(exported.out, "ATE0\r\nAT@B@J01=12@J02=34\r\n");
  fs::remove(file);
}

TEST(SendCommand, AFailedSideIsReportedWithExitOne) {
  const std::string file = SettingsFile("echo.TWK", "110,\r\n\r\n1.71\r\n");
  tarnwick::sim::Da128SimOptions refuses;
  refuses.errorPattern = "^ATE0$";
  tarnwick::sim::Da128SimOptions silent;
  silent.silentLines = {2};  // the data line: the probe is line 1, and no data init
  for (const auto& [name, options] :
       {std::pair{"ERROR to the data line", refuses}, std::pair{"no answer", silent}}) {
    tarnwick::sim::Da128Sim device(options);
    device.Start();
    const auto result =
        RunCli({"send", file, "--port", device.SlavePath(), "--no-data-init", "--timeout", "1"});
    EXPECT_EQ(result.status, 1) << name << ": " << result.err;
    EXPECT_EQ(result.out, "デジタル関係 : 設定に失敗しました\nアナログ関係 : 設定に成功しました\n")
        << name;
    EXPECT_NE(result.err.find("データ通信の設定を転送中"), std::string::npos) << result.err;
    device.Stop();
  }
  fs::remove(file);
}

// A side is set on the device's OK whether or not it echoed; but where no
// echo showed whose OK it was, standard error says so.
TEST(SendCommand, AnswersTakenWithoutAnEchoAreWarnedOf) {
  const std::string echoOff = SettingsFile("off.TWK", "110,\r\n\r\n1.71\r\n");
  const std::string echoOn = SettingsFile("on.TWK", "\r\n\r\n1.71\r\n");
  const std::string warning = "ｴｺｰﾊﾞｯｸが無効なため";
  struct Case {
    const char* name;
    std::string file;
    bool deviceEchoes;
    bool warned;
  };
  const Case cases[] = {
      {"the data line turns echo off", echoOff, true, true},
      {"the device does not echo", echoOn, false, true},
      {"every answer after its echo", echoOn, true, false},
  };
  for (const Case& c : cases) {
    tarnwick::sim::Da128SimOptions options;
    options.echo = c.deviceEchoes;
    tarnwick::sim::Da128Sim device(options);
    device.Start();
    const auto result = RunCli(
        {"send", c.file, "--port", device.SlavePath(), "--no-data-init", "--no-analog-init"});
    EXPECT_EQ(result.status, 0) << c.name << ": " << result.err;
    EXPECT_EQ(result.out, "デジタル関係 : 設定に成功しました\nアナログ関係 : 設定に成功しました\n")
        << c.name;
    EXPECT_EQ(result.err.find(warning) != std::string::npos, c.warned)
        << c.name << ": " << result.err;
    device.Stop();
  }
  // Echo off, a data line answered twice does not answer the refused
  // analog line.
  tarnwick::sim::Da128SimOptions twice;
  twice.twiceLines = {2};
  twice.errorLines = {3};
  tarnwick::sim::Da128Sim device(twice);
  device.Start();
  const auto result =
      RunCli({"send", echoOff, "--port", device.SlavePath(), "--no-data-init", "--no-analog-init"});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.out, "デジタル関係 : 設定に成功しました\nアナログ関係 : 設定に失敗しました\n");
  device.Stop();
  fs::remove(echoOff);
  fs::remove(echoOn);
}

// A device that never stops talking: the line after its answer is never
// written, and the output says why under the side it failed.
TEST(SendCommand, InputThatNeverGoesQuietIsGivenAsTheReason) {
  tarnwick::sim::Da128SimOptions chatter;
  chatter.echo = false;
  chatter.scripts[2] = {tarnwick::sim::ReplyStep::Answer()};
  for (int i = 0; i < 56; ++i) {
    chatter.scripts[2].push_back(tarnwick::sim::ReplyStep::Wait(100));
    chatter.scripts[2].push_back(tarnwick::sim::ReplyStep::Send("x"));
  }
  const std::string file = SettingsFile("chatter.TWK", "\r\n\r\n1.71\r\n");
  tarnwick::sim::Da128Sim device(chatter);
  device.Start();
  const auto result =
      RunCli({"send", file, "--port", device.SlavePath(), "--no-data-init", "--no-analog-init"});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.out,
            "デジタル関係 : 設定に成功しました\nアナログ関係 : 設定に失敗しました\n"
            "DA128 からの受信が止まらないため送信できませんでした\n");
  // A line written meanwhile would be read once the chatter is over.
  EXPECT_FALSE(device.WaitForLines(3, std::chrono::seconds(2)))
      << "the analog line was not written";
  device.Stop();
  fs::remove(file);
}

TEST(SendCommand, RefusesLikeTheSendButton) {
  // Caller-number notification item 4 on port 1 with firmware 2.30.
  const std::string file = SettingsFile("notify.TWK", "\r\n324,\r\n1.71\r\n");
  tarnwick::sim::Da128Sim device;
  device.Start();
  const auto result = RunCli({"send", file, "--port", device.SlavePath()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Version 2.30 以上のファームウェアではこの設定は出来ません"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(device.ReceivedLines(), std::vector<std::string>{"ATI2I3"});
  device.Stop();
  fs::remove(file);
}

TEST(SendCommand, ReportsOnlyWhatTheDeviceAnsweredForEachLine) {
  const std::string file = SettingsFile("late.TWK", "110,\r\n\r\n1.71\r\n");
  struct Case {
    const char* name;
    tarnwick::sim::Da128SimOptions options;
    const char* out;
    const char* err;  // a part of standard error
  };
  // The probe is line 1; no initialisations, so the data line is 2.
  tarnwick::sim::Da128SimOptions late;
  late.busyLines = {{2, 1800}};  // answered after the 1 s time-out, reading nothing
  late.errorLines = {3};
  tarnwick::sim::Da128SimOptions gone;
  gone.hangupLine = 3;
  const Case cases[] = {
      {"late data answer, analog refused", late,
       "デジタル関係 : 設定に失敗しました\nアナログ関係 : 設定に失敗しました\n",
       "アナログ通信の設定を転送中"},
      {"gone during the analog line", gone,
       "デジタル関係 : 設定に成功しました\nアナログ関係 : 設定に失敗しました\n",
       "入出力エラー ErrorCode = 5\n\nDA128 との接続が切れました"},
  };
  for (const Case& c : cases) {
    tarnwick::sim::Da128Sim device(c.options);
    device.Start();
    const auto result = RunCli({"send", file, "--port", device.SlavePath(), "--timeout", "1",
                                "--no-data-init", "--no-analog-init"});
    EXPECT_EQ(result.status, 1) << c.name << ": " << result.err;
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << c.name << ": " << result.err;
    device.Stop();
  }
  fs::remove(file);
}
