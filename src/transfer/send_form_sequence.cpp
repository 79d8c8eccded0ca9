// The sequence of the send dialog: each line's end decides, by the stage
// table, the next line or the finish. Runs on the window thread.
#include "transfer/send_form.h"
#include "transfer/send_lines.h"

namespace tarnwick::transfer {

using comm::LineOutcome;

void TFormSendDA128::SendStep(const StageStep& step) {
  state_.NextCommand = LineFor(step.line);
  state_.line = step.line;
  state_.SendStage = step.nextStage;
  state_.ReplyState = 0;
  exchange_.Send(state_.NextCommand, lineTimeout,
                 [this, run = run_](const comm::LineResult& result) { LineEnded(run, result); });
}

void TFormSendDA128::LineEnded(int run, const comm::LineResult& result) {
  if (run != run_) return;  // cancelled or superseded meanwhile
  switch (result.outcome) {
    case LineOutcome::kOk:
    case LineOutcome::kError:
    case LineOutcome::kTimedOut:
      break;
    case LineOutcome::kNeverQuiet:
      EndEarly(nullptr, comm::kNeverQuietText);
      return;
    case LineOutcome::kPortError:
      EndEarly(result.error, nullptr);
      return;
  }
  // No answer in time counts as the device's error for its line.
  const bool ok = result.outcome == LineOutcome::kOk;
  state_.ReplyState = ok ? 1 : 2;
  if (ok && !result.echoed) state_.confirmedWithoutEcho = true;
  if (ok && state_.line == SendLine::kData) state_.dataConfirmed = true;
  if (ok && (state_.line == SendLine::kAnalog || state_.line == SendLine::kAnalogWithInit)) {
    state_.analogConfirmed = true;
  }
  const StageStep step =
      NextStep({.stage = state_.SendStage,
                .answer = ok ? comm::AnswerResult::kOk : comm::AnswerResult::kError,
                .dataInit = state_.dataInit,
                .analogInit = state_.analogInit,
                .digitalFailed = state_.DigitalFailed});
  if (step.marksDigitalFailed) state_.DigitalFailed = true;
  if (step.finish) {
    state_.AnalogFailed = step.analogFailed;
    state_.SendStage = kFinishStage;
    comm_->Close();
    Finish(state_.DigitalFailed, state_.AnalogFailed, {});
    return;
  }
  waitForm_->LabelNowSetting->SetCaption(step.stageText);
  SendStep(step);
}

void TFormSendDA128::EndEarly(std::exception_ptr error, const char* reason) {
  StopSequence();
  state_.SendStage = kFinishStage;
  // Only what the device confirmed counts as set.
  const bool digitalFailed = state_.DigitalFailed || !state_.dataConfirmed;
  const bool analogFailed = !state_.analogConfirmed;
  if (error) {
    waitForm_->Hide();
    SetEnabled(true);
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      App().ShowException(e);
    }
  }
  // The reason belongs under a side that failed only because the sequence
  // ended here, not under one the device had already refused.
  Reasons reasons;
  if (!state_.DigitalFailed) reasons.data = reason;
  reasons.analog = reason;
  Finish(digitalFailed, analogFailed, reasons);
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

}  // namespace tarnwick::transfer
