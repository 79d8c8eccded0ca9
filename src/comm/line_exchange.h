// One command line at a time to the device, and the answer that belongs to it.
//
// The rule every conversation with the device follows (identification,
// self-tests, each line of a transfer): an answer confirms only the line it
// was sent for.
// - Bytes that arrived before a line was written are never its answer: the
//   input is emptied just before every write.
// - When the device is known to echo, the answer to a line begins only once
//   the device has echoed exactly the bytes written for it, CR included.
//   Whatever comes before (an earlier line's echo and answer, noise, any
//   text holding "AT") is dropped and can never supply this line's final
//   line; a line whose echo never comes fails at its time-out.
// - What is known of the echo is learnt from the device itself: a line it
//   confirmed with "E0" or "E1" among its commands sets it, and a line whose
//   exact echo came shows that it echoes. A line it refused or left
//   unanswered changes nothing else (a refused "ATE0" turned nothing off),
//   but one that went unanswered with "E0" in it leaves the echo unknown.
//   What is known is shared by every exchange with the device (ShareDevice:
//   the main window's and the send dialog's), and so is the need for quiet
//   below; ForgetEcho starts over, as a new identification does, for a
//   device that may have been replaced.
// - Without a known echo, after every final line the input must stay quiet
//   for kGuardTime before the next line is written; what arrives meanwhile
//   is dropped and the guard starts again. With the echo known, the echo is
//   the guard and nothing is waited for.
// - A line ends exactly once: answered, timed out, cancelled (the port was
//   closed or changed), or the port failed. After a time-out or a
//   cancellation the next line waits until the input has been quiet for
//   kQuietTime. If the input never goes quiet within kQuietGiveUp, that line
//   ends as kNeverQuiet without being written. Quiet means nothing arrived:
//   bytes waiting that no receive event has handed over yet count too.
//
// The limit: without an echo, an answer that comes later than the guard
// (or, after a time-out, later than the quiet time) cannot be told from the
// next line's own; with the echo, neither can a late answer to an earlier
// line of exactly the same text.
//
// Threads: Send, Cancel and ForgetEcho run on the window thread, and
// every report is delivered there. Receive and PortFailed are the port's
// OnCommReceive and OnCommError handlers on its watcher thread; they never
// wait for the window thread.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "comm/answer_collector.h"
#include "comm/device_answer.h"
#include "comm/device_state.h"
#include "comm/tcomm.h"
#include "toolkit/application.h"
#include "toolkit/lifetime_guard.h"

namespace tarnwick::comm {

enum class LineOutcome {
  kOk,          // a line beginning with "OK" came
  kError,       // a line beginning with "ER" came
  kTimedOut,    // no final line within the line's time
  kNeverQuiet,  // the input never went quiet, so the line was not written
  kPortError,   // the port failed (the device went away); see `error`
};

// Said under whatever failed because a line was never written: the device
// kept sending, so no answer could have been told for that line's.
inline constexpr const char* kNeverQuietText =
    "DA128 からの受信が止まらないため送信できませんでした";

struct LineResult {
  LineOutcome outcome = LineOutcome::kTimedOut;
  std::string answer;  // what was collected for the line, within its capacity
  std::exception_ptr error;
  // The line's own echo came before its final line, so the answer is known
  // to be this line's; without it an answer is taken on the guard's word.
  bool echoed = false;
};

class LineExchange {
 public:
  using Report = std::function<void(const LineResult&)>;

  // At 38400 bit/s a device's answer of a few dozen bytes takes under 20 ms
  // on the line, and a device sends it within a few ms of the CR: a device
  // that sends anything more (a repeated answer, trailing noise) does so
  // well inside this time.
  static constexpr std::chrono::milliseconds kGuardTime{200};
  // After an answer failed to come in time: long enough for a device that
  // was only slow to finish.
  static constexpr std::chrono::milliseconds kQuietTime{1000};
  static constexpr std::chrono::milliseconds kQuietGiveUp{5000};

  // `capacity` bounds what is kept of one answer.
  LineExchange(toolkit::Application& app, TComm& port, size_t capacity);
  LineExchange(const LineExchange&) = delete;
  LineExchange& operator=(const LineExchange&) = delete;

  // Writes `line` on the open port (at once, or once the input is quiet) and
  // reports its end once, on the window thread, through `report`. A failed
  // write is reported as kPortError, never thrown. Ends a line still under
  // way as Cancel does.
  void Send(std::string line, std::chrono::milliseconds timeout, Report report);
  // Ends the line under way without a report; true when there was one. Its
  // answer, should it still come, can reach no later line.
  bool Cancel();
  // The device may have changed since the last line (a new identification,
  // another port): what it does about echo is learnt afresh. Until it is,
  // whatever the last line left coming is guarded against.
  void ForgetEcho();
  // What is known of the device, and where this exchange keeps it from now
  // on: another exchange with the same device, so that each goes by what
  // the other learnt. Window thread only.
  std::shared_ptr<DeviceState> Device() const;
  void ShareDevice(std::shared_ptr<DeviceState> device);
  // A line has been sent (or waits to be) and has not been reported yet.
  bool Busy() const;

  // The port's handlers.
  void Receive(TComm& port);
  void PortFailed(std::exception_ptr error);

 private:
  enum class Phase { kIdle, kQuieting, kAwaiting };
  using Clock = std::chrono::steady_clock;

  // Ends the collection of the line's answer into `result`; call with
  // mutex_ held. With `confirmed` (whether the device took the line) the
  // echo the next line must follow is learnt from this one first; a line
  // cancelled or lost with its port teaches nothing.
  void EndAnswerLocked(LineResult& result, std::optional<bool> confirmed);
  void WriteLocked(std::unique_lock<std::mutex>& lock);
  void ScheduleQuietCheck(int line, std::chrono::milliseconds delay);
  void QuietCheck(int line);
  void TimedOut(int line);
  // Ends the line under way with `result`; call with mutex_ held. Returns the
  // report to deliver, or nothing when no line was under way.
  Report EndLocked(LineResult& result);
  void Deliver(int line, LineResult result);
  void DiscardWaiting();
  void PostToWindow(std::function<void()> work);
  void PostDelayedToWindow(std::chrono::milliseconds delay, std::function<void()> work);

  toolkit::Application& app_;
  TComm& port_;
  size_t capacity_;

  mutable std::mutex mutex_;
  Phase phase_ = Phase::kIdle;
  int line_ = 0;     // the line under way, or whose report is still owed
  int counter_ = 0;  // numbers every line
  std::string text_;
  std::chrono::milliseconds timeout_{0};
  Report report_;
  std::unique_ptr<AnswerCollector> collector_;
  std::shared_ptr<DeviceState> device_ = std::make_shared<DeviceState>();
  Clock::time_point quietSince_;
  Clock::time_point quietStarted_;

  // Work queued for the window thread does nothing once this object is
  // gone. Declared last, so it goes first.
  toolkit::LifetimeGuard lifetime_;
};

// The echo `line` leaves the device with when it takes the line: the last
// "E0" or "E1" among its commands (not "&E0"), or nothing when it has none.
std::optional<bool> EchoAfter(std::string_view line);

}  // namespace tarnwick::comm
