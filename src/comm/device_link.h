#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "comm/device_answer.h"
#include "comm/line_exchange.h"
#include "comm/tcomm.h"
#include "toolkit/toolkit.h"

namespace tarnwick::comm {

// The main window's conversations with the device over CommMain: the
// identification probe when a port is chosen, and the four self-tests. Each
// exchange opens the port, sends one line and reports the answer to that
// line on the window thread; one exchange at a time.
class DeviceLink {
 public:
  struct SelfTest {
    const char* command;
    const char* okText;
    const char* errorText;
    const char* runningText;
  };
  enum TestIndex { kLed, kRam, kFirmware, kStPoint };

  DeviceLink(toolkit::Application& app, toolkit::ComboBox& portSelector,
             toolkit::StatusBar& statusBar, toolkit::TextBuffer& saveLoadArea);
  ~DeviceLink();

  // The port selector's change, and the "/1".."/4" switch at start-up.
  void ComboBoxCommChange();
  void IdentifyOn(int port);
  void LEDTest1Click() { RunSelfTest(kLed); }
  void RAMTest1Click() { RunSelfTest(kRam); }
  void FarmwareTest1Click() { RunSelfTest(kFirmware); }
  void STPointTest1Click() { RunSelfTest(kStPoint); }

  TComm& CommMain() { return *commMain_; }
  // What the identification and the tests learnt of the device, for the
  // send dialog's exchange to share.
  std::shared_ptr<DeviceState> Device() const { return exchange_.Device(); }
  // x.yz of the device's firmware as x*100 + y*10 + z; 0 until a device has
  // identified itself.
  int FirmwareVersion() const { return firmwareVersion_.load(); }
  // Whether a DA128 has been confirmed on the port the selector shows.
  bool PortShown() const;
  // An identification or self-test awaits its answer.
  bool ExchangeUnderWay() const { return exchange_.Busy(); }

  // Window thread only: every exchange is decided there.
  bool IdentifyPending = false;
  bool LEDTestPending = false;
  bool RAMTestPending = false;
  bool FirmwareTestPending = false;
  bool STPointTestPending = false;
  std::string DeviceInfoText;

  // An exchange without a final answer in this time closes the port and
  // counts as failed.
  std::chrono::milliseconds exchangeTimeout{5000};

  static constexpr const char* kIdentifyRequest = "ATI2I3\r";
  static constexpr const char* kNotConnectedText =
      "このシリアルポートには DA128 が接続されていません";
  static constexpr const char* kIdentifyingText = "DA128 を確認中です\r\n\r\nしばらくお待ち下さい";
  static const SelfTest kSelfTests[4];

 private:
  void RunSelfTest(TestIndex test);
  bool& PendingFlag(TestIndex test);
  // Opens the port and sends one line; its end comes to Finish.
  void StartExchange(const std::string& line);
  void Finish(const LineResult& result);
  // `reason`, when given, follows a failure's text after a blank line.
  void Report(bool ok, const std::string& answer, const char* reason = nullptr);
  // Clears every pending flag; the identification's is cleared with the
  // selector showing no port.
  void ClearPending();
  void InformationBox(const std::string& text);
  void StopBox(const std::string& text);

  toolkit::Application& app_;
  toolkit::ComboBox& portSelector_;
  toolkit::StatusBar& statusBar_;
  toolkit::TextBuffer& saveLoadArea_;
  std::atomic<int> firmwareVersion_{0};
  std::unique_ptr<TComm> commMain_;
  // The port's watcher hands its bytes to the exchange, so the destructor
  // stops the port before the exchange goes.
  LineExchange exchange_;
};

}  // namespace tarnwick::comm
