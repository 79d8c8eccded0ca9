#include "transfer/send_sequence.h"

#include <stdexcept>
#include <string>

namespace tarnwick::transfer {

const char* const kStageDataInit1 = "データ通信の設定を初期化中 その1";
const char* const kStageDataInit2 = "データ通信の設定を初期化中 その2";
const char* const kStageDataInit3 = "データ通信の設定を初期化中 その3";
const char* const kStageData = "データ通信の設定を転送中";
const char* const kStageAnalogWithInit = "アナログ通信の設定を初期化及び転送中";
const char* const kStageAnalogInitAfterDataError = "アナログ通信の初期化と設定中";
const char* const kStageAnalog = "アナログ通信の設定を転送中";

namespace {

using comm::AnswerResult;
constexpr AnswerResult kOk = AnswerResult::kOk;
constexpr AnswerResult kEr = AnswerResult::kError;

// A condition on one flag: it must be set, must be clear, or does not matter.
enum When { kAny, kYes, kNo };

bool Holds(When when, bool value) {
  return when == kAny || (when == kYes) == value;
}

enum Action { kSend, kFinish };

struct StageRow {
  int stage;
  AnswerResult answer;
  When dataInit;
  When analogInit;
  When digitalFailed;
  Action action;
  SendLine line;  // kSend
  const char* text;
  int nextStage;
  bool marksDigitalFailed;
  bool analogFailed;  // kFinish
};

using enum SendLine;

// Rows are tried in order; the first that matches decides.
//
// An error to the second or third data-port clear counts against the data
// side like the other data lines, and the analog line then goes out at the
// last stage, so its answer ends the transfer instead of being read as the
// answer to a data line.
const StageRow kStageTable[] = {
    // clang-format off
    // stage, answer, data init, analog init, data side failed:
    //   action, line sent, its stage text, the stage its answer is read at,
    //   marks the data side failed, the analog side's outcome at the finish
    {1, kOk, kYes, kAny, kAny, kSend,   kDataPortClear2, kStageDataInit2,      2, false, false},
    {1, kOk, kNo,  kYes, kAny, kSend,   kAnalogWithInit, kStageAnalogWithInit, 2, false, false},
    {1, kOk, kNo,  kNo,  kAny, kSend,   kAnalog,         kStageAnalog,         2, false, false},
    {1, kEr, kAny, kYes, kAny, kSend,   kAnalogWithInit, kStageAnalogWithInit, 2, true,  false},
    {1, kEr, kAny, kNo,  kAny, kSend,   kAnalog,         kStageAnalog,         2, true,  false},
    {2, kOk, kYes, kAny, kAny, kSend,   kDataPortClear3, kStageDataInit3,      3, false, false},
    {2, kOk, kNo,  kAny, kAny, kFinish, kAnalog,         nullptr,              0, false, false},
    {2, kEr, kNo,  kAny, kAny, kFinish, kAnalog,         nullptr,              0, false, true},
    {2, kEr, kAny, kAny, kYes, kFinish, kAnalog,         nullptr,              0, false, true},
    {2, kEr, kYes, kYes, kNo,  kSend,   kAnalogWithInit, kStageAnalogWithInit, 5, true,  false},
    {2, kEr, kYes, kNo,  kNo,  kSend,   kAnalog,         kStageAnalog,         5, true,  false},
    {3, kOk, kAny, kAny, kAny, kSend,   kData,           kStageData,           4, false, false},
    {3, kEr, kAny, kYes, kAny, kSend,   kAnalogWithInit, kStageAnalogWithInit, 5, true,  false},
    {3, kEr, kAny, kNo,  kAny, kSend,   kAnalog,         kStageAnalog,         5, true,  false},
    {4, kOk, kAny, kYes, kAny, kSend,   kAnalogWithInit, kStageAnalogWithInit, 5, false, false},
    {4, kOk, kAny, kNo,  kAny, kSend,   kAnalog,         kStageAnalog,         5, false, false},
    {4, kEr, kAny, kYes, kAny, kSend,   kAnalogWithInit, kStageAnalogInitAfterDataError, 5, true, false},
    {4, kEr, kAny, kNo,  kAny, kSend,   kAnalog,         kStageAnalog,         5, true,  false},
    {5, kOk, kAny, kAny, kAny, kFinish, kAnalog,         nullptr,              0, false, false},
    {5, kEr, kAny, kAny, kAny, kFinish, kAnalog,         nullptr,              0, false, true},
    // clang-format on
};

}  // namespace

StageStep NextStep(const StageInput& input) {
  const AnswerResult answer = input.answer == kOk ? kOk : kEr;
  for (const StageRow& row : kStageTable) {
    if (row.stage != input.stage || row.answer != answer) continue;
    if (!Holds(row.dataInit, input.dataInit) || !Holds(row.analogInit, input.analogInit) ||
        !Holds(row.digitalFailed, input.digitalFailed)) {
      continue;
    }
    StageStep step;
    step.finish = row.action == kFinish;
    step.line = row.line;
    step.stageText = row.text;
    step.nextStage = row.nextStage;
    step.marksDigitalFailed = row.marksDigitalFailed;
    step.analogFailed = row.analogFailed;
    return step;
  }
  throw std::logic_error("no transfer stage " + std::to_string(input.stage));
}

StageStep FirstStep(bool dataInit) {
  StageStep step;
  step.line = dataInit ? kDataPortInit : kData;
  step.stageText = dataInit ? kStageDataInit1 : kStageData;
  step.nextStage = 1;
  return step;
}

}  // namespace tarnwick::transfer
