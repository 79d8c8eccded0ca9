// The stand-in's command line: every option lands in its options, and what it
// cannot use is refused.
#include "sim_arguments.h"

#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "da128sim.h"

namespace tarnwick::sim {
namespace {

TEST(SimArguments, ParsesEveryOption) {
  const SimArguments parsed = ParseSimArguments({
      "--link",
      "/tmp/link",
      "--model",
      "M1",
      "--firmware",
      "1.71",
      "--version-line",
      "V1",
      "--no-echo",
      "--fail-test",
      "0,3",
      "--error-line",
      "2",
      "--error-line",
      "5",
      "--error-match",
      "^AT&D",
      "--silent",
      "--silent-line",
      "4",
      "--split",
      "3",
      "--pause",
      "20",
      "--noise",
      "a\\r\\x00\\\\",
      "--hangup-line",
      "7",
      "--hangup-after",
      "2",
      "--record",
      "/tmp/rec",
      "--busy-line",
      "1:300,4:20",
      "--busy-line",
      "2:0",
      "--busy-line",
      "4:25",
      "--answer-twice",
      "3,6",
      "--script",
      "5:wait 300;send \\r\\nsaved data\\x3b\\r\\nOK\\r\\n;echo;answer",
      "--script",
      "6:",
  });
  const Da128SimOptions& o = parsed.options;
  EXPECT_FALSE(parsed.help);
  EXPECT_EQ(o.linkPath, "/tmp/link");
  EXPECT_EQ(o.modelLine, "M1");
  EXPECT_EQ(o.firmware, "1.71");
  EXPECT_EQ(o.versionLine, "V1");
  EXPECT_FALSE(o.echo);
  // --fail-test 0,3 names the self-tests that fail, so indices 0 and 3 are false and the other two
  // of the four stay true.
  EXPECT_EQ(o.selfTestPasses, (std::array<bool, 4>{false, true, true, false}));
  EXPECT_EQ(o.errorLines, (std::set<int>{2, 5}));
  EXPECT_EQ(o.errorPattern, "^AT&D");
  EXPECT_TRUE(o.silent);
  EXPECT_EQ(o.silentLines, std::set<int>{4});
  EXPECT_EQ(o.splitBytes, 3u);
  EXPECT_EQ(o.pauseMs, 20);
  EXPECT_EQ(o.noise, std::string("a\r\0\\", 4));
  EXPECT_EQ(o.hangupLine, 7);
  EXPECT_EQ(o.hangupAfterBytes, 2);
  EXPECT_EQ(o.recordPath, "/tmp/rec");
  EXPECT_EQ(o.busyLines, (std::map<int, int>{{1, 300}, {2, 0}, {4, 25}}));
  EXPECT_EQ(o.twiceLines, (std::set<int>{3, 6}));
  ASSERT_EQ(o.scripts.size(), 2u);
  // Script 5 splits at semicolons into wait 300, send, echo and answer. The \x3b escape becomes a
  // semicolon only after that split, so it stays inside the send step's bytes.
  const ReplyScript& script = o.scripts.at(5);
  ASSERT_EQ(script.size(), 4u);
  EXPECT_EQ(script[0].kind, ReplyStep::kWait);
  EXPECT_EQ(script[0].ms, 300);
  EXPECT_EQ(script[1].kind, ReplyStep::kSend);
  EXPECT_EQ(script[1].bytes, "\r\nsaved data;\r\nOK\r\n");
  EXPECT_EQ(script[2].kind, ReplyStep::kEcho);
  EXPECT_EQ(script[3].kind, ReplyStep::kAnswer);
  EXPECT_TRUE(o.scripts.at(6).empty()) << "an empty script: the line goes unanswered";
  // --help on its own is enough to set help.
  EXPECT_TRUE(ParseSimArguments({"--help"}).help);
}

// Each argument list must throw std::invalid_argument. The lists cover an unknown option, an
// option without its value, zero where a line number is needed, a negative pause or duration, a
// zero split, malformed lists, an unknown escape, and an error pattern that cannot be parsed. They
// also cover busy-line entries that lack a part or carry an extra one, and script steps with no
// line, with a missing, non-numeric or extra argument, or with an unknown name.
TEST(SimArguments, RefusesWhatItCannotUse) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--link"},
      {"--firmware", "2.3"},
      {"--fail-test", "4"},
      {"--error-line", "0"},
      {"--error-line", "2,x"},
      {"--split", "0"},
      {"--pause", "-1"},
      {"--noise", "\\q"},
      {"--error-match", "("},
      {"--busy-line", "2"},
      {"--busy-line", "0:10"},
      {"--busy-line", ":10"},
      {"--busy-line", "2:"},
      {"--busy-line", "2:-1"},
      {"--busy-line", "2:5,"},
      {"--busy-line", "2:5:1"},
      {"--busy-line"},
      {"--answer-twice", "0"},
      {"--answer-twice", "1,x"},
      {"--script", "echo"},
      {"--script", "0:echo"},
      {"--script", "2:wait"},
      {"--script", "2:wait soon"},
      {"--script", "2:echo twice"},
      {"--script", "2:shout"},
      {"--script", "2:send \\q"},
  };
  for (const auto& args : cases) {
    // Printing the argument list makes a failure name the case that was accepted.
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_THROW(ParseSimArguments(args), std::invalid_argument);
  }
}

}  // namespace
}  // namespace tarnwick::sim
