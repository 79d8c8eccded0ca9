#include "comm/answer_collector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnwick::comm;

TEST(AnswerCollector, FirstLineBeginningWithOkOrErDecidesHoweverTheBytesArrive) {
  struct Case {
    std::string answer;
    bool expectEcho;
    AnswerResult expected;
  };
  const std::vector<Case> cases = {
      {"ATI2I3\r\r\nOK\r\n", false, AnswerResult::kOk},
      {"AT&T0\r\r\nERROR\r\n", false, AnswerResult::kError},
      {"\r\nERROR\r\n\r\nOK\r\n", false, AnswerResult::kError},
      {"\r\nOK\r\n\r\nERROR\r\n", false, AnswerResult::kOk},
      {"ATI2I3 OK\r\nmodel TOKEN\r\n", false, AnswerResult::kNone},  // mid-line OK
      {"OK\r\n", false, AnswerResult::kNone},    // the very first byte has no line before it
      {"\r\nO", false, AnswerResult::kNone},     // cut short
      {"\rOK\r\n", false, AnswerResult::kNone},  // only a line feed starts a line
      {std::string("\r\nX\0\r\nOK", 8), false, AnswerResult::kOk},  // a NUL hides nothing
      {"\r\nER", false, AnswerResult::kError},
      {"\nER", false, AnswerResult::kError},  // a line feed at the first byte starts a line
      {"x OK\r\nOKAY", false, AnswerResult::kOk},
      // A line that merely begins with the first letter decides nothing.
      {"\r\nOFFLINE\r\n", false, AnswerResult::kNone},
      {"\r\nOFFLINE\r\nOK\r\n", false, AnswerResult::kOk},
      {"\r\nEND\r\n", false, AnswerResult::kNone},
      // Expecting an echo, only what follows it counts: a late answer to an
      // earlier line comes before it.
      {"\r\nOK\r\nAT&T2\r\r\nERROR\r\n", true, AnswerResult::kError},
      {"\r\nOK\r\nAT&T2\r\r\nERROR\r\n", false, AnswerResult::kOk},
      {"\r\nOK\r\n", true, AnswerResult::kNone},
      {"\r\nERROR\r\nat&t1\r\r\nOK\r\n", true, AnswerResult::kOk},
  };
  for (const auto& c : cases) {
    for (size_t split = 0; split <= c.answer.size(); ++split) {
      AnswerCollector collector(256, c.expectEcho);
      collector.Append(c.answer.substr(0, split));
      collector.Append(c.answer.substr(split));
      EXPECT_EQ(collector.Result(), c.expected)
          << c.answer << " echo " << c.expectEcho << " split at " << split;
    }
  }
}

TEST(AnswerCollector, KeepsTheAnswerFromItsEchoToItsFinalLine) {
  AnswerCollector collector(256, true);
  collector.Append("\r\nOK\r\nAT&T1\r\r\nOK\r\nAT&T2\r\r\nOK\r\n");
  EXPECT_EQ(collector.Text(), "AT&T1\r\r\nOK");
  EXPECT_TRUE(collector.EchoSeen());

  AnswerCollector withoutEcho(256, false);
  withoutEcho.Append("\r\nOK\r\n");
  EXPECT_EQ(withoutEcho.Text(), "\r\nOK");
  EXPECT_FALSE(withoutEcho.EchoSeen());
}

TEST(AnswerCollector, NeverOutgrowsItsCapacityYetSeesTheFinalLine) {
  AnswerCollector collector(8, false);
  collector.Append("ATI2I3\r\n");
  EXPECT_EQ(collector.Result(), AnswerResult::kNone);
  collector.Append(std::string(1000, 'x') + "\r\n");
  collector.Append("OK\r\n");
  EXPECT_EQ(collector.Text(), "ATI2I3\r\n");
  EXPECT_EQ(collector.Result(), AnswerResult::kOk);
  AnswerCollector withNul(100, false);
  withNul.Append(std::string("noise\0\r", 7));
  withNul.Append("\nOK\r\n");
  EXPECT_EQ(withNul.Result(), AnswerResult::kOk);
}
