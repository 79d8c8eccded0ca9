// One command line at a time to the device, and the answer that belongs to it.
//
// The rule every conversation with the device follows (identification,
// self-tests, each line of a transfer): an answer confirms only the line it
// was sent for.
// - Bytes that arrived before a line was written are never its answer: the
//   input is emptied just before every write.
// - When the device has shown that it echoes what it is sent (or was told to
//   by a line it confirmed), an answer counts only after the echo of the line
//   ("AT..."), so a late or repeated answer to an earlier line, which comes
//   before that echo, is not taken for this one.
// - A line ends exactly once: answered, timed out, cancelled (the port was
//   closed or changed), or the port failed. After a time-out or a
//   cancellation the next line waits until the input has been quiet for 1 s
//   (whatever arrives meanwhile is dropped); if it never goes quiet within
//   5 s, that line ends as failed without being written.
//
// Threads: Send, Cancel and Reset run on the window thread, and every report
// is delivered there. Receive and PortFailed are the port's OnCommReceive and
// OnCommError handlers on its watcher thread; they never wait for the window
// thread.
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

struct LineResult {
  LineOutcome outcome = LineOutcome::kTimedOut;
  std::string answer;  // what was collected for the line, within its capacity
  std::exception_ptr error;
};

class LineExchange {
 public:
  using Report = std::function<void(const LineResult&)>;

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
  // Another device: forget what was learnt about its echo and its late
  // answers.
  void Reset();
  // A line has been sent (or waits to be) and has not been reported yet.
  bool Busy() const;

  // The port's handlers.
  void Receive(TComm& port);
  void PortFailed(std::exception_ptr error);

 private:
  enum class Phase { kIdle, kQuieting, kAwaiting };
  using Clock = std::chrono::steady_clock;

  // Whether the next line's answer must follow its echo, judged by the line
  // just ended; call with mutex_ held and the collector still there.
  bool EchoExpectedAfter(bool confirmed) const;
  // Ends the collection of the line's answer and returns what came; call
  // with mutex_ held. With `confirmed` (whether the device took the line)
  // the echo the next line must follow is learnt from this one first; a
  // line cancelled or lost with its port teaches nothing.
  std::string EndAnswerLocked(std::optional<bool> confirmed);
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
  bool expectEcho_ = false;  // the device echoed the last line it was sent
  bool needQuiet_ = false;   // a line ended without its answer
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
