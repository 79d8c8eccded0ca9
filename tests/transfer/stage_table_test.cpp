// The stage table alone: every answer at every stage leads somewhere, and any
// run of answers reaches the finish.
#include <gtest/gtest.h>

#include <vector>

#include "transfer/line_encoding.h"
#include "transfer/send_sequence.h"

using namespace tarnwick::transfer;
using tarnwick::comm::AnswerResult;

TEST(StageTable, AnyRunOfAnswersReachesTheFinishWithinSixLines) {
  // Every pattern of OK and ERROR answers to up to six lines, every pair of
  // check boxes: the transfer ends, and the analog side's outcome is the
  // answer to the last line.
  for (int boxes = 0; boxes < 4; ++boxes) {
    const bool dataInit = boxes & 1;
    const bool analogInit = boxes & 2;
    for (int pattern = 0; pattern < 64; ++pattern) {
      StageStep step = FirstStep(dataInit);
      bool digitalFailed = false;
      int lines = 1;
      for (int bit = 0;; ++bit) {
        ASSERT_LT(bit, 6) << "boxes " << boxes << " pattern " << pattern;
        const bool ok = !((pattern >> bit) & 1);
        const int stage = step.nextStage;
        const SendLine sent = step.line;
        step = NextStep({stage, ok ? AnswerResult::kOk : AnswerResult::kError, dataInit, analogInit,
                         digitalFailed});
        digitalFailed = digitalFailed || step.marksDigitalFailed;
        if (step.finish) {
          EXPECT_TRUE(sent == SendLine::kAnalog || sent == SendLine::kAnalogWithInit);
          EXPECT_EQ(step.analogFailed, !ok);
          break;
        }
        ++lines;
        EXPECT_EQ(step.line == SendLine::kAnalogWithInit || step.line == SendLine::kAnalog ||
                      step.line == SendLine::kDataPortClear3 || step.line == SendLine::kData ||
                      step.line == SendLine::kDataPortClear2,
                  true);
        if (step.line == SendLine::kAnalog || step.line == SendLine::kAnalogWithInit) {
          EXPECT_EQ(step.line == SendLine::kAnalogWithInit, analogInit);
        }
      }
      EXPECT_LE(lines, 5);
    }
  }
}

TEST(StageTable, ErrorsToTheSecondAndThirdClearGoStraightToTheAnalogLine) {
  for (int stage : {2, 3}) {
    for (bool analogInit : {false, true}) {
      const StageStep step = NextStep({stage, AnswerResult::kError, true, analogInit, false});
      EXPECT_FALSE(step.finish);
      EXPECT_TRUE(step.marksDigitalFailed);
      EXPECT_EQ(step.line, analogInit ? SendLine::kAnalogWithInit : SendLine::kAnalog);
      EXPECT_EQ(step.nextStage, 5) << "its answer ends the transfer";
    }
  }
}

// A refused data-port initialisation counts against the data side and sends
// the analog line at the second stage, so the stage-2 rows then carry on with
// the third clear when the device accepts it.
TEST(StageTable, ARefusedInitialisationSendsTheAnalogLineAtTheSecondStage) {
  constexpr AnswerResult kOk = AnswerResult::kOk;
  constexpr AnswerResult kEr = AnswerResult::kError;
  struct Run {
    const char* name;
    bool analogInit;
    std::vector<AnswerResult> answers;
    std::vector<SendLine> lines;  // after the initialisation line
    std::vector<int> stages;      // where each of those lines' answers is read
    const char* lastStageText;
    bool analogFailed;
  };
  using enum SendLine;
  const Run runs[] = {
      {"analog without initialisation, all else accepted",
       false,
       {kEr, kOk, kOk, kOk, kOk},
       {kAnalog, kDataPortClear3, kData, kAnalog},
       {2, 3, 4, 5},
       kStageAnalog,
       false},
      {"analog with initialisation, all else accepted",
       true,
       {kEr, kOk, kOk, kOk, kOk},
       {kAnalogWithInit, kDataPortClear3, kData, kAnalogWithInit},
       {2, 3, 4, 5},
       kStageAnalogWithInit,
       false},
      {"analog without initialisation refused too",
       false,
       {kEr, kEr},
       {kAnalog},
       {2},
       kStageAnalog,
       true},
      {"analog with initialisation refused too",
       true,
       {kEr, kEr},
       {kAnalogWithInit},
       {2},
       kStageAnalogWithInit,
       true},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    StageStep step = FirstStep(true);
    ASSERT_EQ(step.line, SendLine::kDataPortInit);
    bool digitalFailed = false;
    std::vector<SendLine> lines;
    std::vector<int> stages;
    const char* lastStageText = nullptr;
    for (const AnswerResult answer : run.answers) {
      ASSERT_FALSE(step.finish);
      step = NextStep({step.nextStage, answer, true, run.analogInit, digitalFailed});
      digitalFailed = digitalFailed || step.marksDigitalFailed;
      if (step.finish) break;
      lines.push_back(step.line);
      stages.push_back(step.nextStage);
      lastStageText = step.stageText;
    }
    ASSERT_TRUE(step.finish);
    EXPECT_EQ(lines, run.lines);
    EXPECT_EQ(stages, run.stages);
    EXPECT_STREQ(lastStageText, run.lastStageText);
    EXPECT_TRUE(digitalFailed);
    EXPECT_EQ(step.analogFailed, run.analogFailed);
  }
}

TEST(LineEncoding, FieldsBecomeCp932OrAreRefusedWithTheCharacterNamed) {
  EXPECT_EQ(LineBytes("@K1ｱ", "f"), "@K1\xB1");
  EXPECT_EQ(LineBytes("～", "f"), "\x81\x60");
  EXPECT_EQ(LineBytes("", "f"), "");
  struct Refused {
    std::string text;
    std::string named;
  };
  const Refused refused[] = {
      {"@B€", "\"€\""},
      {"a\rb", "0x0D"},
      {"\x1b", "0x1B"},
      {"ok\xE3\x81", "\"\xE3\x81\""},  // cut off in mid-character
  };
  for (const auto& r : refused) {
    try {
      LineBytes(r.text, "アナログ通信");
      ADD_FAILURE() << r.text;
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(r.named), std::string::npos) << message;
      EXPECT_NE(message.find("[アナログ通信]"), std::string::npos) << message;
    }
  }
}
