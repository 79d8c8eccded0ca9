#pragma once

#include "comm/device_answer.h"

namespace tarnwick::transfer {

// The lines of a transfer, in the order they normally go out.
enum class SendLine {
  kDataPortInit,
  kDataPortClear2,
  kDataPortClear3,
  kData,
  kAnalog,
  kAnalogWithInit,
};

inline constexpr int kFinishStage = 99;

// What a transfer knows when an answer has come: the stage it was sent at,
// the two check boxes as read at "送信", and whether the data side has failed.
struct StageInput {
  int stage = 1;
  comm::AnswerResult answer = comm::AnswerResult::kOk;
  bool dataInit = false;
  bool analogInit = false;
  bool digitalFailed = false;
};

// What to do next: send `line` and wait for its answer at `nextStage`, or,
// with `finish`, end with `analogFailed` as the analog side's outcome.
struct StageStep {
  bool finish = false;
  SendLine line = SendLine::kData;
  const char* stageText = nullptr;
  int nextStage = 0;
  bool marksDigitalFailed = false;
  bool analogFailed = false;
};

// Looks the answer up in the stage table. Every stage 1 to 5 with either
// answer has a row, so a transfer always reaches its finish.
StageStep NextStep(const StageInput& input);

// The first line of a transfer and its stage text.
StageStep FirstStep(bool dataInit);

extern const char* const kStageDataInit1;
extern const char* const kStageDataInit2;
extern const char* const kStageDataInit3;
extern const char* const kStageData;
extern const char* const kStageAnalogWithInit;
extern const char* const kStageAnalogInitAfterDataError;
extern const char* const kStageAnalog;

}  // namespace tarnwick::transfer
