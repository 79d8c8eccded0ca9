#include "comm/answer_collector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnwick::comm;

TEST(AnswerCollector, FirstLineBeginningWithOkOrErDecidesHoweverTheBytesArrive) {
  struct Case {
    std::string answer;
    AnswerResult expected;
  };
  const std::vector<Case> cases = {
      {"ATI2I3\r\r\nOK\r\n", AnswerResult::kOk},
      {"AT&T0\r\r\nERROR\r\n", AnswerResult::kError},
      {"\r\nERROR\r\n\r\nOK\r\n", AnswerResult::kError},
      {"\r\nOK\r\n\r\nERROR\r\n", AnswerResult::kOk},
      {"ATI2I3 OK\r\nmodel TOKEN\r\n", AnswerResult::kNone},  // mid-line OK
      {"OK\r\n", AnswerResult::kNone},    // the very first byte has no line before it
      {"\r\nO", AnswerResult::kNone},     // cut short
      {"\rOK\r\n", AnswerResult::kNone},  // only a line feed starts a line
      {std::string("\r\nX\0\r\nOK", 8), AnswerResult::kOk},  // a NUL hides nothing
      {"\r\nER", AnswerResult::kError},
      {"\nER", AnswerResult::kError},  // a line feed at the first byte starts a line
      {"x OK\r\nOKAY", AnswerResult::kOk},
      // A line that merely begins with the first letter decides nothing.
      {"\r\nOFFLINE\r\n", AnswerResult::kNone},
      {"\r\nOFFLINE\r\nOK\r\n", AnswerResult::kOk},
      {"\r\nEND\r\n", AnswerResult::kNone},
  };
  for (const auto& c : cases) {
    for (size_t split = 0; split <= c.answer.size(); ++split) {
      AnswerCollector collector(256, "AT&T2\r", false);
      collector.Append(c.answer.substr(0, split));
      collector.Append(c.answer.substr(split));
      EXPECT_EQ(collector.Result(), c.expected) << c.answer << " split at " << split;
    }
  }
}

// Expecting the echo of "AT&T2\r": only what follows exactly those bytes is
// the answer. Whatever else carries "AT" or an OK answered something else.
TEST(AnswerCollector, ExpectingAnEchoOnlyTheLinesOwnBytesStartTheAnswer) {
  struct Case {
    const char* name;
    std::string bytes;
    AnswerResult expected;
  };
  const std::vector<Case> cases = {
      {"a late OK before the echo", "\r\nOK\r\nAT&T2\r\r\nERROR\r\n", AnswerResult::kError},
      {"text holding 'at' before a late OK", "\r\nsaved data\r\nOK\r\nAT&T2\r\r\nERROR\r\n",
       AnswerResult::kError},
      {"another line's echo and answer", "ATI2I3\r\r\nDA128\r\n\r\nOK\r\nAT&T2\r\r\nERROR\r\n",
       AnswerResult::kError},
      {"an earlier answer with the echo of a line that begins like this one",
       "AT&T\r\r\nOK\r\nAT&T2\r\r\nERROR\r\n", AnswerResult::kError},
      {"near misses before the echo, each ending a line", "AT&T\rAT&T\nAT&T2\r\r\nOK\r\n",
       AnswerResult::kOk},
      {"the line's bytes at the end of another line", "ATZAT&T2\r\r\nOK\r\n", AnswerResult::kNone},
      {"the echo in lower case", "at&t2\r\r\nOK\r\n", AnswerResult::kNone},
      {"half the echo", "AT&T\r\nOK\r\n", AnswerResult::kNone},
      {"the echo without its CR", "AT&T2\n\r\nOK\r\n", AnswerResult::kNone},
      {"another character echoed", "AT&T3\r\r\nOK\r\n", AnswerResult::kNone},
      {"the answer before the echo", "\r\nOK\r\nAT&T2\r", AnswerResult::kNone},
      {"no echo at all", "\r\nOK\r\n", AnswerResult::kNone},
  };
  for (const auto& c : cases) {
    for (size_t split = 0; split <= c.bytes.size(); ++split) {
      AnswerCollector collector(256, "AT&T2\r", true);
      collector.Append(c.bytes.substr(0, split));
      collector.Append(c.bytes.substr(split));
      EXPECT_EQ(collector.Result(), c.expected) << c.name << ", split at " << split;
    }
  }
}

TEST(AnswerCollector, AMegabyteOfEchoNearMissesAndOksNeverEndsAnAnswerExpectingItsEcho) {
  std::string noise;
  while (noise.size() < (1u << 20))
    noise += "\r\nOK\r\nAT&T\r\r\nER AT&T2\rat&t2\r\r\nOK\r\nsaved data\r\n";
  AnswerCollector collector(256, "AT&T2\r", true);
  for (size_t at = 0; at < noise.size(); at += 4093)
    collector.Append(std::string_view(noise).substr(at, 4093));
  EXPECT_EQ(collector.Result(), AnswerResult::kNone);
  EXPECT_EQ(collector.Text(), "");
  EXPECT_EQ(collector.Discarded(), noise.size());
  collector.Append("AT&T2\r\r\nERROR\r\n");
  EXPECT_EQ(collector.Result(), AnswerResult::kError);
}

TEST(AnswerCollector, KeepsTheAnswerFromItsEchoToItsFinalLine) {
  AnswerCollector collector(256, "AT&T1\r", true);
  collector.Append("\r\nOK\r\nAT&T1\r\r\nOK\r\nAT&T2\r\r\nOK\r\n");
  EXPECT_EQ(collector.Text(), "AT&T1\r\r\nOK");
  collector.Append("more");  // a later piece adds nothing either
  EXPECT_EQ(collector.Text(), "AT&T1\r\r\nOK");
  EXPECT_TRUE(collector.EchoSeen());
  EXPECT_EQ(collector.Discarded(), 6u);

  // Not expecting one, everything counts, and an echo is still noticed.
  AnswerCollector withoutEcho(256, "AT&T1\r", false);
  withoutEcho.Append("\r\nOK\r\n");
  EXPECT_EQ(withoutEcho.Text(), "\r\nOK");
  EXPECT_FALSE(withoutEcho.EchoSeen());
  AnswerCollector echoing(256, "AT&T1\r", false);
  echoing.Append("x\r\nAT&T1\r\r\nOK\r\n");
  EXPECT_TRUE(echoing.EchoSeen());
  EXPECT_EQ(echoing.Text(), "x\r\nAT&T1\r\r\nOK");
}

TEST(AnswerCollector, NeverOutgrowsItsCapacityYetSeesTheFinalLine) {
  AnswerCollector collector(8, "ATI2I3\r", false);
  collector.Append("ATI2I3\r\n");
  EXPECT_EQ(collector.Result(), AnswerResult::kNone);
  collector.Append(std::string(1000, 'x') + "\r\n");
  collector.Append("OK\r\n");
  EXPECT_EQ(collector.Text(), "ATI2I3\r\n");
  EXPECT_EQ(collector.Result(), AnswerResult::kOk);
  AnswerCollector withNul(100, "AT\r", false);
  withNul.Append(std::string("noise\0\r", 7));
  withNul.Append("\nOK\r\n");
  EXPECT_EQ(withNul.Result(), AnswerResult::kOk);
}
