#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/device_answer.h"
#include "comm/tcomm.h"
#include "toolkit/toolkit.h"
#include "transfer/send_sequence.h"
#include "transfer/send_wait_form.h"
#include "transfer/send_wait_main.h"

namespace tarnwick::transfer {

// The send dialog: shows the composed AT texts for a last edit and runs the
// transfer to the device over its own port, `Comm`.
//
// Threads: the buttons run on the window thread; CommReceive runs on the
// port's watcher thread, collects each answer there, writes the next line
// and hands every window change to the window thread in order. The transfer
// state below is shared between the two and guarded by stateMutex_, which is
// also held while a line is written, so a line of an abandoned sequence can
// never reach the port after a new one has started.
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
  // True while a progress dialog worker has not yet done its last step.
  bool SendWaitMainRunning() const;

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
    int run = 0;   // the sequence the window work belongs to
    int line = 0;  // the line whose answer is awaited; 0 for none
  };
  // A copy, for tests and the window thread.
  TransferState State() const;

 private:
  void BuildControls();
  void CommReceive(comm::TComm& sender);
  void CommError(std::exception_ptr error);
  // Takes the answer (or the time-out's error) to the awaited line and sends
  // the next one or finishes. Call with stateMutex_ held.
  void AdvanceLocked(comm::TComm& port, comm::AnswerResult answer);
  // Sends NextCommand as line `nextStage` awaits. Call with stateMutex_ held.
  void SendLocked(comm::TComm& port, const StageStep& step);
  std::string LineFor(SendLine line) const;
  void EndLocked();

  // Window thread.
  void LineTimedOut(int line);
  void ShowStage(int run, const std::string& text);
  void Finish(int run, bool digitalFailed, bool analogFailed);
  void Abort(int run, std::exception_ptr error);
  void PostToWindow(std::function<void(TFormSendDA128&)> work);
  void ReapWorkers();

  toolkit::Form* mainForm_ = nullptr;
  TFormSendWait* waitForm_ = nullptr;

  mutable std::mutex stateMutex_;
  TransferState state_;
  int lineCounter_ = 0;  // guarded by stateMutex_

  // Window thread: the sequence whose window work is still wanted, 0 when
  // none is (finished, cancelled or given up).
  int currentRun_ = 0;
  std::vector<std::unique_ptr<SendWaitMain>> workers_;
  // Lets work queued for the window thread find out the dialog is gone.
  std::shared_ptr<TFormSendDA128*> alive_;
  // Last: closed and its watcher joined before the state it works on goes.
  std::unique_ptr<comm::TComm> comm_;
};

}  // namespace tarnwick::transfer
