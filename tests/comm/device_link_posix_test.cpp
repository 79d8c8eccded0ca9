#include <gtest/gtest.h>

#include <memory>

#include "comm/device_link.h"
#include "comm_test_support.h"
#include "da128sim.h"

using namespace tarnwick;
using namespace tarnwick::comm;
using comm::testing::ScopedEnv;
using toolkit::MsgIcon;

namespace {

using namespace std::chrono_literals;

// The main window's parts the device link works on, a stand-in on COM1, and
// the window thread pumped by hand.
struct LinkFixture {
  toolkit::ScriptedDialogs dialogs;
  toolkit::ManualDispatcher dispatcher;
  toolkit::Application app{dialogs, dispatcher};
  toolkit::Form form{app, "FormSetDA128"};
  toolkit::ComboBox& ports = form.Add<toolkit::ComboBox>(
      "ComboBoxComm", std::vector<std::string>{"シリアルポート 1", "シリアルポート 2",
                                               "シリアルポート 3", "シリアルポート 4"});
  toolkit::StatusBar& status = form.Add<toolkit::StatusBar>("StatusBarSetDA128");
  toolkit::TextBuffer saveLoadArea;
  sim::Da128Sim device;
  std::unique_ptr<ScopedEnv> com1;
  std::unique_ptr<DeviceLink> link;

  explicit LinkFixture(sim::Da128SimOptions options = {}) : device(std::move(options)) {
    device.Start();
    com1 = std::make_unique<ScopedEnv>("TARNWICK_COM1", device.SlavePath());
    link = std::make_unique<DeviceLink>(app, ports, status, saveLoadArea);
    link->exchangeTimeout = 1500ms;
    ports.OnChange = [this] { link->ComboBoxCommChange(); };
  }
  ~LinkFixture() {
    link.reset();
    device.Stop();
  }

  bool Pump(const std::function<bool()>& until) { return dispatcher.RunUntil(until, 20s); }
  // Runs the window thread until the exchange under way has reported.
  bool PumpUntilBox() {
    const size_t before = dialogs.Boxes().size();
    return Pump([&] { return dialogs.Boxes().size() > before; });
  }
  void ChoosePort1() { ports.UserSelect(0); }
  bool Identified() {
    ChoosePort1();
    return Pump([&] { return ports.ItemIndex() == 0; });
  }
  std::string LastBox() const { return dialogs.Boxes().empty() ? "" : dialogs.Boxes().back().text; }
};

const char* kStopText = "このシリアルポートには DA128 が接続されていません";

}  // namespace

TEST(DeviceLink, ChoosingAPortIdentifiesTheDevice) {
  LinkFixture f;
  f.ports.SetItemIndex(2);
  f.status.SetSimpleText("old");
  f.ChoosePort1();
  EXPECT_EQ(f.ports.ItemIndex(), -1) << "no port is shown until the device has answered";
  EXPECT_EQ(f.status.SimpleText(), "");
  ASSERT_TRUE(f.Pump([&] { return f.ports.ItemIndex() == 0; }));
  EXPECT_EQ(f.status.SimpleText(), "DA128 Firmware Version 2.30");
  EXPECT_EQ(f.link->FirmwareVersion(), 230);
  EXPECT_FALSE(f.link->IdentifyPending);
  EXPECT_TRUE(f.dialogs.Boxes().empty());
  EXPECT_EQ(f.device.ReceivedLines(), std::vector<std::string>{"ATI2I3"});
  EXPECT_FALSE(f.link->CommMain().Opened()) << "each exchange closes the port";
}

TEST(DeviceLink, AnswersThatAreNoDA128OrNoAnswerShowTheStopBox) {
  struct Case {
    const char* name;
    sim::Da128SimOptions options;
  };
  sim::Da128SimOptions otherModel;
  otherModel.modelLine = "XY999 Modem";
  otherModel.versionLine = "Version 1.00";
  sim::Da128SimOptions refuses;
  refuses.errorPattern = "^ATI2I3$";
  sim::Da128SimOptions silent;
  silent.silent = true;
  const std::vector<Case> cases = {
      {"another model", otherModel}, {"ERROR to the probe", refuses}, {"no answer at all", silent}};
  for (const auto& c : cases) {
    LinkFixture f(c.options);
    f.ChoosePort1();
    ASSERT_TRUE(f.PumpUntilBox()) << c.name;
    EXPECT_EQ(f.LastBox(), kStopText) << c.name;
    EXPECT_EQ(f.dialogs.Boxes().back().caption, "設定") << c.name;
    EXPECT_EQ(f.ports.ItemIndex(), -1) << c.name;
    EXPECT_FALSE(f.link->IdentifyPending) << c.name;
    EXPECT_FALSE(f.link->CommMain().Opened()) << c.name;
    EXPECT_EQ(f.link->FirmwareVersion(), 0) << c.name;
  }
}

TEST(DeviceLink, AnswersArrivingInPiecesWithNoiseStillIdentify) {
  sim::Da128SimOptions options;
  options.splitBytes = 3;
  options.pauseMs = 20;
  options.noise = "\x01garbage OK ER\x7f";
  options.firmware = "1.71";
  LinkFixture f(options);
  ASSERT_TRUE(f.Identified());
  EXPECT_EQ(f.link->FirmwareVersion(), 171);
}

TEST(DeviceLink, AnOverlongAnswerStaysInItsBufferAndStillEnds) {
  sim::Da128SimOptions options;
  options.versionLine = "DA128 " + std::string(600, '=') + " 2.30";
  LinkFixture f(options);
  ASSERT_TRUE(f.Identified());
  // The version line did not fit into the 256-byte answer: no version known.
  EXPECT_EQ(f.link->FirmwareVersion(), 0);
}

TEST(DeviceLink, SelfTestsReportTheirOutcome) {
  for (int test = 0; test < 4; ++test) {
    for (bool passes : {true, false}) {
      sim::Da128SimOptions options;
      options.selfTestPasses[test] = passes;
      LinkFixture f(options);
      ASSERT_TRUE(f.Identified());
      const auto run = std::array<void (DeviceLink::*)(), 4>{
          &DeviceLink::LEDTest1Click, &DeviceLink::RAMTest1Click, &DeviceLink::FarmwareTest1Click,
          &DeviceLink::STPointTest1Click}[test];
      (f.link.get()->*run)();
      ASSERT_TRUE(f.PumpUntilBox()) << test;
      const auto& row = DeviceLink::kSelfTests[test];
      EXPECT_EQ(f.LastBox(), passes ? row.okText : row.errorText) << test;
      EXPECT_EQ(f.dialogs.Boxes().back().caption, "情報");
      EXPECT_EQ(f.device.ReceivedLines().back(), std::string(row.command, 5)) << test;
      EXPECT_EQ(f.ports.ItemIndex(), 0) << "a test leaves the port shown";
    }
  }
}

using TestClick = void (DeviceLink::*)();
const TestClick kClicks[4] = {&DeviceLink::LEDTest1Click, &DeviceLink::RAMTest1Click,
                              &DeviceLink::FarmwareTest1Click, &DeviceLink::STPointTest1Click};

TEST(DeviceLink, WhileAnyExchangeAwaitsItsAnswerEveryTestIsRefusedWithItsText) {
  for (int running = 0; running < 4; ++running) {
    sim::Da128SimOptions options;
    options.silentLines = {2};  // the first test never answers
    LinkFixture f(options);
    ASSERT_TRUE(f.Identified());
    (f.link.get()->*kClicks[running])();
    ASSERT_TRUE(f.device.WaitForLines(2, 10s));
    for (const TestClick click : kClicks) {
      (f.link.get()->*click)();
      EXPECT_EQ(f.LastBox(), DeviceLink::kSelfTests[running].runningText) << running;
    }
    // The silent test fails at its time-out.
    ASSERT_TRUE(f.PumpUntilBox());
    EXPECT_EQ(f.LastBox(), DeviceLink::kSelfTests[running].errorText);
    EXPECT_EQ(f.device.ReceivedLines().size(), 2u) << "a refused test sends nothing";
    EXPECT_FALSE(f.link->ExchangeUnderWay());
  }
}

TEST(DeviceLink, ATestAskedForDuringTheIdentificationIsRefusedAndAnswersServeOnlyTheirLine) {
  sim::Da128SimOptions options;
  options.busyLines = {{1, 800}};  // the probe is answered late
  LinkFixture f(options);
  f.ChoosePort1();
  f.link->RAMTest1Click();
  EXPECT_EQ(f.LastBox(), DeviceLink::kIdentifyingText);
  f.link->RAMTest1Click();
  ASSERT_TRUE(f.Pump([&] { return f.ports.ItemIndex() == 0; }));
  EXPECT_EQ(f.dialogs.Boxes().size(), 2u) << "the probe's OK is no test result";
  EXPECT_EQ(f.device.ReceivedLines(), std::vector<std::string>{"ATI2I3"});
  EXPECT_FALSE(f.link->RAMTestPending);
}

TEST(DeviceLink, ANoPortRefusalComesWhenNothingIsUnderWay) {
  LinkFixture f;
  f.link->RAMTest1Click();
  EXPECT_EQ(f.LastBox(), "ｼﾘｱﾙﾎﾟｰﾄを設定して下さい");
  EXPECT_TRUE(f.device.ReceivedLines().empty());
}

TEST(DeviceLink, ChoosingAPortMidExchangeEndsItWithoutBlamingTheDevice) {
  // The user turned away from the test or the probe: nothing is said of the
  // device, the old version line goes at once and the new probe goes out at
  // once; the probe's OK serves only the probe.
  for (bool midTest : {true, false}) {
    sim::Da128SimOptions options;
    options.silentLines = {midTest ? 2 : 1};
    LinkFixture f(options);
    if (midTest) {
      ASSERT_TRUE(f.Identified());
      f.link->RAMTest1Click();
    } else {
      f.ChoosePort1();
    }
    const size_t sent = midTest ? 2 : 1;
    ASSERT_TRUE(f.device.WaitForLines(sent, 10s));
    const auto changed = std::chrono::steady_clock::now();
    f.ChoosePort1();
    EXPECT_TRUE(f.dialogs.Boxes().empty()) << midTest;
    EXPECT_EQ(f.status.SimpleText(), "") << midTest;
    EXPECT_FALSE(f.link->RAMTestPending);
    EXPECT_TRUE(f.link->IdentifyPending) << "the new probe is under way";
    // On the same port it goes out once the old answer has had its quiet
    // second to come and go.
    ASSERT_TRUE(f.Pump([&] { return f.device.ReceivedLines().size() == sent + 1; }));
    EXPECT_LT(std::chrono::steady_clock::now() - changed, 3s);
    ASSERT_TRUE(f.Pump([&] { return f.ports.ItemIndex() == 0; }));
    f.dispatcher.RunUntil([] { return false; }, 2s);  // the old time-out comes and goes
    EXPECT_TRUE(f.dialogs.Boxes().empty()) << midTest;
    EXPECT_EQ(f.status.SimpleText(), "DA128 Firmware Version 2.30");
  }
}

TEST(DeviceLink, ALateAnswerNeverConfirmsTheNextTest) {
  // Without an echo to tell the answers apart, the quiet second after the
  // time-out is what keeps the late OK away from the next test.
  for (bool echo : {true, false}) {
    sim::Da128SimOptions options;
    options.echo = echo;
    options.busyLines = {{2, 2000}};    // the RAM test's OK comes after its time-out
    options.selfTestPasses[2] = false;  // the firmware test fails
    LinkFixture f(options);
    ASSERT_TRUE(f.Identified());
    f.link->RAMTest1Click();
    ASSERT_TRUE(f.PumpUntilBox());
    EXPECT_EQ(f.LastBox(), DeviceLink::kSelfTests[1].errorText);
    f.link->FarmwareTest1Click();
    ASSERT_TRUE(f.PumpUntilBox());
    EXPECT_EQ(f.LastBox(), DeviceLink::kSelfTests[2].errorText) << "echo " << echo;
    EXPECT_EQ(f.device.ReceivedLines().back(), "AT&T2");
  }
}

TEST(DeviceLink, AHangUpEndsTheExchangeAtOnceWithTheSerialError) {
  for (int line : {1, 2}) {  // the probe, then a self-test
    sim::Da128SimOptions options;
    options.hangupLine = line;
    LinkFixture f(options);
    f.link->exchangeTimeout = 30s;
    if (line == 2) {
      ASSERT_TRUE(f.Identified());
    }
    if (line == 1) f.ChoosePort1();
    if (line == 2) f.link->RAMTest1Click();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(f.PumpUntilBox()) << line;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "not left to the time-out";
    EXPECT_EQ(f.LastBox(), std::string("入出力エラー ErrorCode = 5\n\n") + kDeviceGoneText) << line;
    EXPECT_EQ(f.dialogs.Boxes().back().caption, f.app.Title());
    EXPECT_EQ(f.dialogs.Boxes().size(), 1u) << "no device-failed text besides";
    EXPECT_FALSE(f.link->CommMain().Opened());
    EXPECT_FALSE(f.link->IdentifyPending || f.link->RAMTestPending);
    EXPECT_FALSE(f.link->ExchangeUnderWay());
    if (line == 1) {
      EXPECT_EQ(f.ports.ItemIndex(), -1);
    }
  }
}

TEST(DeviceLink, ATestThatCouldNotBeSentSaysWhy) {
  // Without an echo the test waits for the input to go quiet after the
  // probe's answer; this device never stops talking.
  sim::Da128SimOptions options;
  options.echo = false;
  options.scripts[1] = {sim::ReplyStep::Answer()};
  for (int i = 0; i < 56; ++i) {
    options.scripts[1].push_back(sim::ReplyStep::Wait(100));
    options.scripts[1].push_back(sim::ReplyStep::Send("x"));
  }
  LinkFixture f(options);
  ASSERT_TRUE(f.Identified());
  f.link->RAMTest1Click();
  ASSERT_TRUE(f.PumpUntilBox());
  EXPECT_EQ(f.LastBox(),
            std::string(DeviceLink::kSelfTests[1].errorText) + "\r\n\r\n" + kNeverQuietText);
  EXPECT_FALSE(f.link->CommMain().Opened());
  // A line written meanwhile would be read once the chatter is over.
  EXPECT_FALSE(f.device.WaitForLines(2, 2s)) << "never written";
}

TEST(DeviceLink, EveryProbeForgetsTheFirmwareOfTheLastDevice) {
  sim::Da128SimOptions options;
  options.silentLines = {2};
  LinkFixture f(options);
  ASSERT_TRUE(f.Identified());
  EXPECT_EQ(f.link->FirmwareVersion(), 230);
  f.ChoosePort1();
  EXPECT_EQ(f.link->FirmwareVersion(), 0);
}

TEST(DeviceLink, MisbehavingDevicesGetOneClearReportEach) {
  struct Case {
    const char* name;
    sim::Da128SimOptions options;
    std::string expected;  // the test's box
  };
  sim::Da128SimOptions twice;
  twice.twiceLines = {1, 2};
  twice.pauseMs = 0;
  twice.selfTestPasses[1] = false;
  sim::Da128SimOptions twiceApart = twice;
  twiceApart.pauseMs = 300;
  sim::Da128SimOptions slow;
  slow.busyLines = {{2, 30000}};
  sim::Da128SimOptions noise;
  noise.noise = std::string(1 << 20, 'x');
  const std::vector<Case> cases = {
      {"every answer twice at once", twice, DeviceLink::kSelfTests[1].errorText},
      {"every answer twice, apart", twiceApart, DeviceLink::kSelfTests[1].errorText},
      {"an answer after 30 s", slow, DeviceLink::kSelfTests[1].errorText},
  };
  for (const auto& c : cases) {
    LinkFixture f(c.options);
    ASSERT_TRUE(f.Identified()) << c.name;
    f.link->RAMTest1Click();
    ASSERT_TRUE(f.PumpUntilBox()) << c.name;
    EXPECT_EQ(f.LastBox(), c.expected) << c.name;
    EXPECT_FALSE(f.link->CommMain().Opened()) << c.name;
  }
  // A megabyte of noise before the answer: the probe still ends, in one box,
  // without spinning.
  LinkFixture f(noise);
  const auto cpuBefore = comm::testing::ProcessCpuTime();
  f.ChoosePort1();
  ASSERT_TRUE(f.PumpUntilBox());
  EXPECT_EQ(f.LastBox(), kStopText) << "the model line did not fit into the answer";
  EXPECT_EQ(f.dialogs.Boxes().size(), 1u);
  EXPECT_FALSE(f.link->CommMain().Opened());
  EXPECT_LT(comm::testing::ProcessCpuTime() - cpuBefore, 5s);
}

TEST(DeviceLink, APortThatCannotBeOpenedSaysSoAndLeavesNoTestRunning) {
  LinkFixture f;
  ASSERT_TRUE(f.Identified());
  ScopedEnv missing("TARNWICK_COM1", "/nonexistent/tty");
  EXPECT_THROW(f.link->LEDTest1Click(), ECommOpenError);
  EXPECT_FALSE(f.link->LEDTestPending) << "nothing was sent, so no test is running";
  // Run as a menu handler, the standard error box shows the open error's text.
  f.app.Guard([&] { f.link->RAMTest1Click(); });
  EXPECT_EQ(f.LastBox(),
            std::string(kCommOpenErrorText) + "\n\n/nonexistent/tty: No such file or directory");
  EXPECT_FALSE(f.link->RAMTestPending);
}

TEST(DeviceLink, ChoosingAnotherPortWhileAnExchangeIsOpenProbesTheNewPort) {
  sim::Da128SimOptions silent;
  silent.silent = true;
  LinkFixture f(silent);
  sim::Da128Sim second;
  second.Start();
  ScopedEnv com2("TARNWICK_COM2", second.SlavePath());
  f.ChoosePort1();
  ASSERT_TRUE(f.device.WaitForLines(1, 10s));
  f.ports.UserSelect(1);
  // The abandoned probe ends there, unreported, and the new one goes out at
  // once: what COM1 may still answer cannot come on COM2.
  EXPECT_TRUE(second.WaitForLines(1, 10s)) << "sent without the window thread's help";
  ASSERT_TRUE(f.Pump([&] { return f.ports.ItemIndex() == 1; }));
  EXPECT_EQ(second.ReceivedLines(), std::vector<std::string>{"ATI2I3"});
  // Its time-out, when it comes, reports nothing either.
  f.dispatcher.RunUntil([] { return false; }, 2s);
  EXPECT_TRUE(f.dialogs.Boxes().empty());
  EXPECT_EQ(f.ports.ItemIndex(), 1);
  second.Stop();
}

TEST(DeviceLink, AnAnswerStillOnItsWayToTheWindowServesNoLaterExchange) {
  LinkFixture f;  // COM1 answers as firmware 2.30
  sim::Da128SimOptions newer;
  newer.firmware = "1.71";
  sim::Da128Sim second(newer);
  second.Start();
  ScopedEnv com2("TARNWICK_COM2", second.SlavePath());
  f.ChoosePort1();
  // COM1's whole answer is in and its report queued for the window thread,
  // which has not run it yet when the user chooses COM2.
  ASSERT_TRUE(comm::testing::WaitUntil([&] { return f.dispatcher.Pending() > 0; }));
  f.ports.UserSelect(1);
  ASSERT_TRUE(f.Pump([&] { return f.ports.ItemIndex() == 1; }));
  EXPECT_EQ(f.status.SimpleText(), "DA128 Firmware Version 1.71");
  EXPECT_EQ(f.link->FirmwareVersion(), 171);
  EXPECT_EQ(second.ReceivedLines(), std::vector<std::string>{"ATI2I3"});
  second.Stop();
}
