// A whole program with the stand-in on COM1, identified, and helpers to send
// as a user would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "comm/comm_test_support.h"
#include "da128sim.h"
#include "transfer/send_form.h"
#include "transfer/send_lines.h"
#include "transfer/send_wait_form.h"

namespace tarnwick::testing {

using namespace std::chrono_literals;

inline const std::string kSucceededBox =
    "デジタル関係 : 設定に成功しました\r\n\r\nアナログ関係 : 設定に成功しました\r\n";

// The result box for each side's outcome.
inline std::string ResultBox(bool digitalFailed, bool analogFailed) {
  return std::string(digitalFailed ? "デジタル関係 : 設定に失敗しました"
                                   : "デジタル関係 : 設定に成功しました") +
         "\r\n\r\n" +
         (analogFailed ? "アナログ関係 : 設定に失敗しました"
                       : "アナログ関係 : 設定に成功しました") +
         "\r\n";
}

// How the fixture gets a port shown: by the identification probe, by setting
// the selector as if a device had answered (for a stand-in whose noise the
// probe cannot read), or not at all.
enum class PortShown { kByProbe, kAssumed, kNo };

struct TransferFixture : ProgramFixture {
  sim::Da128Sim device;
  std::unique_ptr<comm::testing::ScopedEnv> com1;

  explicit TransferFixture(sim::Da128SimOptions options = {}, PortShown shown = PortShown::kByProbe)
      : device(std::move(options)) {
    device.Start();
    Start();
    com1 = std::make_unique<comm::testing::ScopedEnv>("TARNWICK_COM1", device.SlavePath());
    Send().lineTimeout = 60s;  // a test that wants the time-out sets its own
    if (shown == PortShown::kByProbe) {
      Main().ComboBoxComm->UserSelect(0);
      EXPECT_TRUE(Pump([&] { return Main().ComboBoxComm->ItemIndex() == 0; }));
    }
    if (shown == PortShown::kAssumed) Main().ComboBoxComm->SetItemIndex(0);
    probed_ = shown == PortShown::kByProbe;
  }
  ~TransferFixture() {
    // A worker still waiting for the window thread is let finish first.
    dispatcher.RunUntil([&] { return !Send().SendWaitMainRunning(); }, 20s);
    program.reset();
    device.Stop();
  }

  transfer::TFormSendDA128& Send() { return program->SendForm(); }
  transfer::TFormSendWait& Wait() { return program->SendWaitForm(); }

  void OpenSendDialog() {
    ASSERT_TRUE(Main().SpeedButtonSetDA128->UserClick());
    ASSERT_TRUE(Send().Visible());
  }
  void SetBoxes(bool dataInit, bool analogInit) {
    if (Send().DataPortAllClear->Checked() != dataInit) Send().DataPortAllClear->UserClick();
    if (Send().AnalogPortAllClear->Checked() != analogInit) Send().AnalogPortAllClear->UserClick();
  }
  size_t BoxCount(const std::string& caption) const {
    size_t count = 0;
    for (const auto& box : dialogs.Boxes())
      count += box.caption == caption;
    return count;
  }
  // Pumps the window thread until the result box has come.
  bool PumpUntilResult() {
    const size_t before = BoxCount("設定結果");
    return Pump([&] { return BoxCount("設定結果") > before; });
  }
  std::string LastBox() const { return dialogs.Boxes().empty() ? "" : dialogs.Boxes().back().text; }
  // The lines of the transfer: all the device received after the probe.
  std::vector<std::string> TransferLines() const {
    std::vector<std::string> lines = device.ReceivedLines();
    if (probed_ && !lines.empty()) lines.erase(lines.begin());
    return lines;
  }
  bool WaitForTransferLines(size_t count, std::chrono::milliseconds patience = 20s) const {
    return device.WaitForLines(count + (probed_ ? 1 : 0), patience);
  }
  // What the device reads for a line the program writes (without its CR).
  static std::string Sent(const std::string& line) { return line.substr(0, line.size() - 1); }
  // The texts the composer gives for the settings as they stand.
  std::string DataField() {
    settings::ComposerOutputs composed;
    Main().ComposeSettings(composed);
    return composed.DataCommandText;
  }
  bool probed_ = false;
  std::string AnalogField() {
    settings::ComposerOutputs composed;
    Main().ComposeSettings(composed);
    return transfer::AnalogFieldText(composed);
  }
};

// Non-empty line numbers of the stand-in count the probe as line 1.
inline int TransferLine(int n, PortShown shown = PortShown::kByProbe) {
  return shown == PortShown::kByProbe ? n + 1 : n;
}

}  // namespace tarnwick::testing
