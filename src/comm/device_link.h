#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "comm/device_answer.h"
#include "comm/tcomm.h"
#include "toolkit/toolkit.h"

namespace tarnwick::comm {

// The main window's conversations with the device over CommMain: the
// identification probe when a port is chosen, and the four self-tests. Each
// exchange opens the port, sends one line, collects the answer on the watcher
// thread and hands the report to the window thread.
class DeviceLink {
 public:
  struct SelfTest {
    const char* command;
    const char* okText;
    const char* errorText;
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
  // x.yz of the device's firmware as x*100 + y*10 + z; 0 until a device has
  // identified itself.
  int FirmwareVersion() const { return firmwareVersion_.load(); }
  // Whether a DA128 has been confirmed on the port the selector shows.
  bool PortShown() const;

  std::atomic<bool> IdentifyPending{false};
  std::atomic<bool> LEDTestPending{false};
  std::atomic<bool> RAMTestPending{false};
  std::atomic<bool> FirmwareTestPending{false};
  std::atomic<bool> STPointTestPending{false};
  std::string DeviceInfoText;  // window thread only

  // An exchange without a final answer in this time closes the port and
  // counts as failed.
  std::chrono::milliseconds exchangeTimeout{5000};

  static constexpr const char* kIdentifyRequest = "ATI2I3\r";
  static const SelfTest kSelfTests[4];

 private:
  void RunSelfTest(TestIndex test);
  std::atomic<bool>& PendingFlag(TestIndex test);
  // Opens the port and sends one line as exchange number `exchange`.
  void StartExchange(const std::string& line);
  void CommMainCommReceive(TComm& sender);
  // Window thread: the answer (or its absence) of exchange `exchange`.
  void Report(int exchange, AnswerResult result, const std::string& answer);
  void InformationBox(const std::string& text);
  void StopBox();

  toolkit::Application& app_;
  toolkit::ComboBox& portSelector_;
  toolkit::StatusBar& statusBar_;
  toolkit::TextBuffer& saveLoadArea_;
  std::unique_ptr<TComm> commMain_;
  std::atomic<int> firmwareVersion_{0};
  // The exchange under way; a report or time-out of an older one is ignored.
  std::atomic<int> exchange_{0};
  int reported_ = 0;  // window thread: the last exchange reported
  // Lets callbacks that outlive this object find out it is gone.
  std::shared_ptr<DeviceLink*> alive_;
};

}  // namespace tarnwick::comm
