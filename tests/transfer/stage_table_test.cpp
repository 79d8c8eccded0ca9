// The stage table alone: every answer at every stage leads somewhere, and any
// run of answers reaches the finish.
#include <gtest/gtest.h>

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
