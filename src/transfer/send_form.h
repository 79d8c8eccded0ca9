#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/device_answer.h"
#include "comm/line_exchange.h"
#include "comm/tcomm.h"
#include "toolkit/toolkit.h"
#include "transfer/send_sequence.h"
#include "transfer/send_wait_form.h"
#include "transfer/send_wait_main.h"

namespace tarnwick::transfer {

// The send dialog: shows the composed AT texts for a last edit and runs the
// transfer to the device over its own port, `Comm`.
//
// Threads: the port's watcher thread only collects bytes (comm::LineExchange);
// every step of the sequence (the answer's stage row, the next line, the
// stage text, the finish) runs on the window thread, so the transfer state
// has one writer.
class TFormSendDA128 : public toolkit::Form {
 public:
  explicit TFormSendDA128(toolkit::Application& app);
  ~TFormSendDA128() override;

  // The windows the dialog works with: it disables and enables the main
  // window and brings up the progress dialog over it.
  void SetForms(toolkit::Form& mainForm, TFormSendWait& waitForm);

  void ButtonSendClick();
  void ButtonCalcelClick();

  comm::TComm& Comm() { return *comm_; }
  // The main window's knowledge of the device, learnt by its
  // identification and tests: a transfer's first line is then told from a
  // late answer as surely as its later ones, a test's late answer is waited
  // out, and what the transfer learns (an E0 it sent) holds for the main
  // window too.
  void ShareDevice(std::shared_ptr<comm::DeviceState> device) {
    exchange_.ShareDevice(std::move(device));
  }
  // True while a progress dialog worker has not yet done its last step.
  bool SendWaitMainRunning() const;
  // A sequence has lines still to be answered; its result box is to come.
  bool Sending() const;
  // The last transfer took an OK without the line's own echo before it, so
  // that answer is not known to be the line's (the device echoes nothing).
  bool ConfirmedWithoutEcho() const { return state_.confirmedWithoutEcho; }

  // An answer not complete within this time counts as the device's error
  // for its line, so a silent device cannot keep the transfer from its end.
  std::chrono::milliseconds lineTimeout{10000};

  toolkit::Label* Label1;
  toolkit::Label* Label4;
  toolkit::Label* Label2;
  toolkit::Edit* DEditSendData;
  toolkit::CheckBox* DataPortAllClear;
  toolkit::Label* Label5;
  toolkit::Label* Label3;
  toolkit::Edit* AEditSendData;
  toolkit::CheckBox* AnalogPortAllClear;
  toolkit::Button* ButtonSend;
  toolkit::Button* ButtonCalcel;

  // Transfer state; see the class comment.
  struct TransferState {
    std::int32_t SendStage = 0;  // 1..5 while running, 99 finishing, 0 idle
    std::int32_t ReplyState = 0;
    bool DigitalFailed = false;
    bool AnalogFailed = false;
    std::string DataSendText;  // CP932 bytes, ending in CR
    std::string AnalogSendText;
    std::string NextCommand;
    // The check boxes as read at "送信": the watcher never reads a control.
    bool dataInit = false;
    bool analogInit = false;
    // The line whose answer is awaited, and the sides the device has
    // confirmed so far (its OK to the data line, to an analog line).
    SendLine line = SendLine::kData;
    bool dataConfirmed = false;
    bool analogConfirmed = false;
    bool confirmedWithoutEcho = false;
  };
  const TransferState& State() const { return state_; }

 private:
  void BuildControls();
  // The end of the awaited line, on the window thread.
  void LineEnded(int run, const comm::LineResult& result);
  void SendStep(const StageStep& step);
  std::string LineFor(SendLine line) const;
  // Ends the sequence early (the port failed, or the line never went
  // quiet, `reason`): sides the device had confirmed keep their success.
  void EndEarly(std::exception_ptr error, const char* reason);
  // Why a side failed, said under it in the result box; nothing where the
  // device's own answer says it.
  struct Reasons {
    const char* data = nullptr;
    const char* analog = nullptr;
  };
  void Finish(bool digitalFailed, bool analogFailed, const Reasons& reasons);
  void StopSequence();
  void ReapWorkers();

  toolkit::Form* mainForm_ = nullptr;
  TFormSendWait* waitForm_ = nullptr;

  TransferState state_;
  // The sequence under way, 0 when none is (finished, cancelled or given up).
  int run_ = 0;
  int runCounter_ = 0;
  std::vector<std::unique_ptr<SendWaitMain>> workers_;
  std::unique_ptr<comm::TComm> comm_;
  // The port's watcher hands its bytes to the exchange: the destructor stops
  // the port first.
  comm::LineExchange exchange_;
};

}  // namespace tarnwick::transfer
