// The watcher-thread half of the send dialog: collecting answers, walking the
// stage table and writing the lines.
#include <algorithm>
#include <vector>

#include "transfer/send_form.h"
#include "transfer/send_lines.h"

namespace tarnwick::transfer {

namespace {

constexpr size_t kAnswerCapacity = 4096;
constexpr size_t kChunk = 1024;

}  // namespace

void TFormSendDA128::CommReceive(comm::TComm& sender) {
  int line = 0;
  {
    std::lock_guard lock(stateMutex_);
    line = state_.line;
  }
  const auto awaited = [this] {
    std::lock_guard lock(stateMutex_);
    return state_.line;
  };
  comm::AnswerBuffer answer(kAnswerCapacity);
  std::vector<char> chunk(kAnswerCapacity);
  // Takes what is waiting, or waits for the next byte: a read of a fixed size
  // would sit out its whole second whenever the answer is shorter.
  const auto readSome = [&](size_t most) {
    const size_t waiting = std::clamp<size_t>(sender.InQueueCount(), 1, most);
    answer.Append({chunk.data(), sender.Read(chunk.data(), waiting)});
  };
  readSome(kAnswerCapacity);
  if (line == 0) return;  // nothing is awaited: what came is dropped
  while (answer.Result() == comm::AnswerResult::kNone) {
    // Given up on by the time-out: what still comes is nobody's answer.
    if (awaited() != line) return;
    readSome(kChunk);
  }
  std::lock_guard lock(stateMutex_);
  if (state_.line != line) return;
  AdvanceLocked(sender, answer.Result());
}

void TFormSendDA128::CommError(std::exception_ptr error) {
  int run = 0;
  {
    std::lock_guard lock(stateMutex_);
    run = state_.run;
  }
  PostToWindow([run, error](TFormSendDA128& self) { self.Abort(run, error); });
}

void TFormSendDA128::AdvanceLocked(comm::TComm& port, comm::AnswerResult answer) {
  state_.line = 0;
  state_.ReplyState = answer == comm::AnswerResult::kOk ? 1 : 2;
  const StageStep step = NextStep({.stage = state_.SendStage,
                                   .answer = answer,
                                   .dataInit = state_.dataInit,
                                   .analogInit = state_.analogInit,
                                   .digitalFailed = state_.DigitalFailed});
  if (step.marksDigitalFailed) state_.DigitalFailed = true;
  const int run = state_.run;
  if (step.finish) {
    state_.AnalogFailed = step.analogFailed;
    state_.SendStage = kFinishStage;
    port.Close();
    PostToWindow([run, digital = state_.DigitalFailed, analog = state_.AnalogFailed](
                     TFormSendDA128& self) { self.Finish(run, digital, analog); });
    return;
  }
  PostToWindow([run, text = std::string(step.stageText)](TFormSendDA128& self) {
    self.ShowStage(run, text);
  });
  SendLocked(port, step);
}

void TFormSendDA128::SendLocked(comm::TComm& port, const StageStep& step) {
  state_.NextCommand = LineFor(step.line);
  port.WriteString(state_.NextCommand);
  state_.SendStage = step.nextStage;
  state_.ReplyState = 0;
  const int line = state_.line = ++lineCounter_;
  std::weak_ptr<TFormSendDA128*> alive = alive_;
  App().PostDelayed(lineTimeout, [alive, line] {
    auto self = alive.lock();
    if (self && *self) (*self)->LineTimedOut(line);
  });
}

std::string TFormSendDA128::LineFor(SendLine line) const {
  switch (line) {
    case SendLine::kDataPortInit:
      return kDataPortInitLine;
    case SendLine::kDataPortClear2:
      return kDataPortClear2Line;
    case SendLine::kDataPortClear3:
      return kDataPortClear3Line;
    case SendLine::kData:
      return "AT" + state_.DataSendText;
    case SendLine::kAnalog:
      return "AT" + state_.AnalogSendText;
    case SendLine::kAnalogWithInit:
      break;
  }
  return kAnalogPortInitPrefix + state_.AnalogSendText;
}

void TFormSendDA128::EndLocked() {
  state_.line = 0;
}

}  // namespace tarnwick::transfer
