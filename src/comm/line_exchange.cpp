#include "comm/line_exchange.h"

#include <algorithm>
#include <utility>

#include "comm/input_reader.h"

namespace tarnwick::comm {

namespace {

LineResult Ended(LineOutcome outcome, std::exception_ptr error = nullptr) {
  LineResult result;
  result.outcome = outcome;
  result.error = std::move(error);
  return result;
}

bool IsCommandPrefix(char c) {
  return std::string_view("&\\%$!@*+#").find(c) != std::string_view::npos;
}

}  // namespace

std::optional<bool> EchoAfter(std::string_view line) {
  std::optional<bool> echo;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const bool command = (line[i] == 'E' || line[i] == 'e') &&
                         (line[i + 1] == '0' || line[i + 1] == '1') &&
                         (i == 0 || !IsCommandPrefix(line[i - 1]));
    if (command) echo = line[i + 1] == '1';
  }
  return echo;
}

void LineExchange::EndAnswerLocked(LineResult& result, std::optional<bool> confirmed) {
  if (!collector_) return;
  result.echoed = collector_->EchoSeen();
  if (confirmed) {
    // Only a line the device took has changed its echo; of any other, the
    // only news is an echo seen.
    const std::optional<bool> commanded = *confirmed ? EchoAfter(text_) : std::nullopt;
    if (commanded) {
      device_->SetEchoKnown(*commanded);
    } else if (result.echoed) {
      device_->SetEchoKnown(true);
    }
  }
  result.answer = collector_->Text();
  collector_.reset();
}

LineExchange::LineExchange(toolkit::Application& app, TComm& port, size_t capacity)
    : app_(app), port_(port), capacity_(capacity) {}

bool LineExchange::Busy() const {
  std::lock_guard lock(mutex_);
  return line_ != 0;
}

void LineExchange::ForgetEcho() {
  std::lock_guard lock(mutex_);
  // The last line's end was known by its echo, so nothing after it was
  // waited for; without the echo, what it may still send is.
  if (device_->EchoKnown()) device_->RequireQuiet(port_.Port(), kGuardTime);
  device_->SetEchoKnown(false);
}

std::shared_ptr<DeviceState> LineExchange::Device() const {
  std::lock_guard lock(mutex_);
  return device_;
}

void LineExchange::ShareDevice(std::shared_ptr<DeviceState> device) {
  std::lock_guard lock(mutex_);
  device_ = std::move(device);
}

bool LineExchange::Cancel() {
  std::lock_guard lock(mutex_);
  const bool any = line_ != 0;
  // An answer still to come must not be taken for the next line.
  if (phase_ != Phase::kIdle) device_->RequireQuiet(port_.Port(), kQuietTime);
  phase_ = Phase::kIdle;
  line_ = 0;
  report_ = nullptr;
  LineResult ignored;
  EndAnswerLocked(ignored, std::nullopt);
  return any;
}

void LineExchange::Send(std::string line, std::chrono::milliseconds timeout, Report report) {
  std::unique_lock lock(mutex_);
  if (phase_ != Phase::kIdle) device_->RequireQuiet(port_.Port(), kQuietTime);
  line_ = ++counter_;
  text_ = std::move(line);
  timeout_ = timeout;
  report_ = std::move(report);
  if (device_->QuietNeeded(port_.Port()) == std::chrono::milliseconds::zero()) {
    WriteLocked(lock);
    return;
  }
  DiscardWaiting();
  phase_ = Phase::kQuieting;
  quietStarted_ = quietSince_ = Clock::now();
  ScheduleQuietCheck(line_, device_->QuietNeeded(port_.Port()));
}

void LineExchange::WriteLocked(std::unique_lock<std::mutex>&) {
  const int line = line_;
  // Whatever is waiting arrived before this line was written: not its answer.
  DiscardWaiting();
  collector_ = std::make_unique<AnswerCollector>(capacity_, text_, device_->EchoKnown());
  phase_ = Phase::kAwaiting;
  try {
    port_.WriteString(text_);
  } catch (const ECommError&) {
    phase_ = Phase::kIdle;
    LineResult result = Ended(LineOutcome::kPortError, std::current_exception());
    // Reported from the queue, so a caller never finds its own report
    // running inside its call to Send.
    PostToWindow([this, line, result] { Deliver(line, result); });
    return;
  }
  PostDelayedToWindow(timeout_, [this, line] { TimedOut(line); });
}

void LineExchange::DiscardWaiting() {
  InputReader input(port_);
  try {
    while (!input.Waiting().empty()) {
    }
  } catch (const ECommError&) {
    // A port that failed says so when the line is written.
  }
}

void LineExchange::ScheduleQuietCheck(int line, std::chrono::milliseconds delay) {
  PostDelayedToWindow(delay, [this, line] { QuietCheck(line); });
}

void LineExchange::QuietCheck(int line) {
  std::unique_lock lock(mutex_);
  if (line_ != line || phase_ != Phase::kQuieting) return;
  auto now = Clock::now();
  // Bytes the watcher has not handed over yet arrived all the same.
  if (port_.InQueueCount() > 0) {
    DiscardWaiting();
    quietSince_ = now = Clock::now();
  }
  const auto quiet = device_->QuietNeeded(port_.Port());
  if (now - quietSince_ >= quiet) {
    device_->QuietKept(port_.Port(), quiet);
    WriteLocked(lock);
    return;
  }
  if (now - quietStarted_ >= kQuietGiveUp) {
    LineResult result = Ended(LineOutcome::kNeverQuiet);
    Report report = EndLocked(result);
    lock.unlock();
    if (report) report(result);
    return;
  }
  const auto next = std::min(quietSince_ + quiet, quietStarted_ + kQuietGiveUp);
  ScheduleQuietCheck(line, std::chrono::ceil<std::chrono::milliseconds>(next - now));
}

void LineExchange::TimedOut(int line) {
  std::unique_lock lock(mutex_);
  if (line_ != line || phase_ != Phase::kAwaiting) return;
  LineResult result = Ended(LineOutcome::kTimedOut);
  device_->RequireQuiet(port_.Port(), kQuietTime);
  Report report = EndLocked(result);
  // The device may yet take an "E0" it has not answered: whether it still
  // echoes is no longer known.
  if (EchoAfter(text_) == false) device_->SetEchoKnown(false);
  lock.unlock();
  if (report) report(result);
}

LineExchange::Report LineExchange::EndLocked(LineResult& result) {
  EndAnswerLocked(result, false);
  phase_ = Phase::kIdle;
  line_ = 0;
  return std::exchange(report_, nullptr);
}

void LineExchange::Deliver(int line, LineResult result) {
  Report report;
  {
    std::lock_guard lock(mutex_);
    if (line_ != line) return;  // cancelled meanwhile
    line_ = 0;
    report = std::exchange(report_, nullptr);
  }
  if (report) report(result);
}

void LineExchange::Receive(TComm& port) {
  InputReader input(port);
  // Held while reading, so a line is never written between a read and the
  // decision whose bytes they were.
  std::lock_guard lock(mutex_);
  for (;;) {
    std::string_view bytes;
    try {
      bytes = input.Waiting();
    } catch (const ECommError&) {
      return;  // closed under us, or gone: PortFailed tells the line
    }
    if (bytes.empty()) return;
    switch (phase_) {
      case Phase::kIdle:
        break;  // nobody's answer
      case Phase::kQuieting:
        quietSince_ = Clock::now();
        break;
      case Phase::kAwaiting: {
        collector_->Append(bytes);
        const AnswerResult answer = collector_->Result();
        if (answer == AnswerResult::kNone) break;
        const int line = line_;
        LineResult result =
            Ended(answer == AnswerResult::kOk ? LineOutcome::kOk : LineOutcome::kError);
        EndAnswerLocked(result, answer == AnswerResult::kOk);
        // Without an echo to tell them apart, whatever else the device has
        // to say must be over before the next line goes out.
        if (!device_->EchoKnown()) device_->RequireQuiet(port_.Port(), kGuardTime);
        // The line's report is still owed (Busy) until the window thread
        // has delivered it; what follows the final line is dropped.
        phase_ = Phase::kIdle;
        PostToWindow([this, line, result] { Deliver(line, result); });
        break;
      }
    }
  }
}

void LineExchange::PortFailed(std::exception_ptr error) {
  std::lock_guard lock(mutex_);
  if (phase_ == Phase::kIdle) return;
  const int line = line_;
  // The result, and the copy of the error in it, go to the window thread
  // alone: nothing of them stays here.
  LineResult result = Ended(LineOutcome::kPortError, DetachedCopy(error));
  EndAnswerLocked(result, std::nullopt);
  phase_ = Phase::kIdle;
  PostToWindow([this, line, result = std::move(result)] { Deliver(line, result); });
}

void LineExchange::PostToWindow(std::function<void()> work) {
  app_.Post(lifetime_.Bind(std::move(work)));
}

void LineExchange::PostDelayedToWindow(std::chrono::milliseconds delay,
                                       std::function<void()> work) {
  app_.PostDelayed(delay, lifetime_.Bind(std::move(work)));
}

}  // namespace tarnwick::comm
