/*
 * Tests of DeviceLink against a simulated DA128 that TARNWICK_COM1 points at, with the window
 * thread pumped by hand. LinkFixture builds the window's combo box, status bar and text area,
 * starts the simulator, and wires the combo box's change event to ComboBoxCommChange as the form
 * would. Each test picks a port or starts a self-test, then pumps the dispatcher until a message
 * box appears or the port index changes. It then checks the status text, the firmware version, the
 * boxes shown and the lines the simulator read.
 */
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

  // The simulator is started before TARNWICK_COM1 is set, because the variable takes its slave
  // path, and the link is built after that.
  explicit LinkFixture(sim::Da128SimOptions options = {}) : device(std::move(options)) {
    device.Start();
    com1 = std::make_unique<ScopedEnv>("TARNWICK_COM1", device.SlavePath());
    link = std::make_unique<DeviceLink>(app, ports, status, saveLoadArea);
    // A short time-out keeps the silent-device cases quick, well inside Pump's 20 s limit.
    link->exchangeTimeout = 1500ms;
    ports.OnChange = [this] { link->ComboBoxCommChange(); };
  }
  ~LinkFixture() {
    // The link goes first, so nothing of it is still using the port when the simulator stops.
    link.reset();
    device.Stop();
  }

  bool Pump(const std::function<bool()>& until) { return dispatcher.RunUntil(until, 20s); }
  // Runs the window thread until the exchange under way has reported.
  bool PumpUntilBox() {
    // Any box shown after this call counts, even one with the same text as an earlier box.
    const size_t before = dialogs.Boxes().size();
    return Pump([&] { return dialogs.Boxes().size() > before; });
  }
  void ChoosePort1() { ports.UserSelect(0); }
  bool Identified() {
    ChoosePort1();
    // The index becomes 0 only once the device has answered; until then it reads -1.
    return Pump([&] { return ports.ItemIndex() == 0; });
  }
  // Gives an empty string when no box has been shown.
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
  // The version text "2.30" becomes 230; the test at 112 checks "1.71" becoming 171 the same way.
  EXPECT_EQ(f.link->FirmwareVersion(), 230);
  EXPECT_FALSE(f.link->IdentifyPending);
  EXPECT_TRUE(f.dialogs.Boxes().empty());
  // The probe is the only line the device read.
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
  sim::Da128SimOptions hangsUp;
  hangsUp.hangupLine = 1;
  const std::vector<Case> cases = {{"another model", otherModel},
                                   {"ERROR to the probe", refuses},
                                   {"no answer at all", silent},
                                   {"hang-up mid-answer", hangsUp}};
  // Each case gets a fresh fixture, so no case sees another's device or link state.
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
  // The noise holds fragments that look like "OK" and "ERROR", and identification must not take
  // them as an answer.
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
      // Index `test` selects the click handler whose outcome is checked against kSelfTests row
      // `test`, so both lists must keep the same order: LED, RAM, firmware, start point.
      const auto run = std::array<void (DeviceLink::*)(), 4>{
          &DeviceLink::LEDTest1Click, &DeviceLink::RAMTest1Click, &DeviceLink::FarmwareTest1Click,
          &DeviceLink::STPointTest1Click}[test];
      (f.link.get()->*run)();
      ASSERT_TRUE(f.PumpUntilBox()) << test;
      const auto& row = DeviceLink::kSelfTests[test];
      EXPECT_EQ(f.LastBox(), passes ? row.okText : row.errorText) << test;
      EXPECT_EQ(f.dialogs.Boxes().back().caption, "情報");
      // Only the first five characters of the row's command are compared with the line the device
      // read.
      EXPECT_EQ(f.device.ReceivedLines().back(), std::string(row.command, 5)) << test;
      EXPECT_EQ(f.ports.ItemIndex(), 0) << "a test leaves the port shown";
    }
  }
}

TEST(DeviceLink, SelfTestsAreRefusedWithoutAPortOrWhileTheLedTestRuns) {
  sim::Da128SimOptions options;
  options.silentLines = {2};  // the LED test never answers
  LinkFixture f(options);
  // No port has been identified yet, so the test is refused before anything is sent.
  f.link->RAMTest1Click();
  EXPECT_EQ(f.LastBox(), "ｼﾘｱﾙﾎﾟｰﾄを設定して下さい");
  ASSERT_TRUE(f.Identified());
  f.link->LEDTest1Click();
  // With the LED test still pending, this second test is refused with a box.
  f.link->STPointTest1Click();
  EXPECT_EQ(f.LastBox(), "LED ﾃｽﾄを実行中です\r\n\r\nしばらくお待ち下さい");
  // The unanswered LED test times out as failed; then tests run again.
  ASSERT_TRUE(f.PumpUntilBox());
  // These are the probe and the LED test.
  EXPECT_EQ(f.device.ReceivedLines().size(), 2u) << "the refused test sent nothing";
  EXPECT_EQ(f.LastBox(), DeviceLink::kSelfTests[0].errorText);
  EXPECT_FALSE(f.link->LEDTestPending);
  f.link->RAMTest1Click();
  ASSERT_TRUE(f.PumpUntilBox());
  EXPECT_EQ(f.LastBox(), DeviceLink::kSelfTests[1].okText);
}

TEST(DeviceLink, APortThatCannotBeOpenedSaysSoAndLeavesNoTestRunning) {
  LinkFixture f;
  ASSERT_TRUE(f.Identified());
  // Only for this scope, COM1 points at a path that cannot be opened; the link opens the port
  // again for each exchange.
  ScopedEnv missing("TARNWICK_COM1", "/nonexistent/tty");
  EXPECT_THROW(f.link->LEDTest1Click(), ECommOpenError);
  EXPECT_FALSE(f.link->LEDTestPending) << "nothing was sent, so no test is running";
  // Run as a menu handler, the standard error box shows the open error's text.
  f.app.Guard([&] { f.link->RAMTest1Click(); });
  EXPECT_EQ(f.LastBox(), kCommOpenErrorText);
  EXPECT_FALSE(f.link->RAMTestPending);
}

TEST(DeviceLink, ChoosingAnotherPortWhileAnExchangeIsOpenProbesTheNewPort) {
  sim::Da128SimOptions silent;
  silent.silent = true;
  // Port 1 never answers, so its exchange is still open when port 2 is chosen.
  LinkFixture f(silent);
  sim::Da128Sim second;
  second.Start();
  ScopedEnv com2("TARNWICK_COM2", second.SlavePath());
  f.ChoosePort1();
  f.ports.UserSelect(1);
  ASSERT_TRUE(f.Pump([&] { return f.ports.ItemIndex() == 1; }));
  EXPECT_EQ(second.ReceivedLines(), std::vector<std::string>{"ATI2I3"});
  // The abandoned exchange on port 1 reports nothing later.
  f.dispatcher.RunUntil([] { return false; }, 2s);
  EXPECT_TRUE(f.dialogs.Boxes().empty());
  EXPECT_EQ(f.ports.ItemIndex(), 1);
  second.Stop();
}
