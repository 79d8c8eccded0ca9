#include <gtest/gtest.h>

#include "comm/device_answer.h"

using namespace tarnwick::comm;

TEST(DeviceAnswer, FirstLineBeginningWithOkOrErDecides) {
  const std::vector<std::pair<std::string, AnswerResult>> cases = {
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
  };
  for (const auto& [answer, expected] : cases) {
    EXPECT_EQ(ClassifyAnswer(answer), expected) << answer;
  }
}

TEST(DeviceAnswer, BufferClassifiesLikeTheWholeTextWhateverTheChunks) {
  const std::vector<std::string> answers = {"ATI2I3\r\r\nOK\r\n", "\r\nERROR\r\n", "OK\r\n",
                                            "x OK\r\nOKAY",       "\nER",          "\rOK"};
  for (const auto& answer : answers) {
    for (size_t split = 0; split <= answer.size(); ++split) {
      AnswerBuffer buffer(256);
      buffer.Append(answer.substr(0, split));
      buffer.Append(answer.substr(split));
      EXPECT_EQ(buffer.Result(), ClassifyAnswer(answer)) << answer << " split at " << split;
    }
  }
}

TEST(DeviceAnswer, BufferNeverOutgrowsItsCapacityYetSeesTheFinalLine) {
  AnswerBuffer buffer(8);
  buffer.Append("ATI2I3\r\n");
  EXPECT_TRUE(buffer.Full());
  EXPECT_EQ(buffer.Result(), AnswerResult::kNone);
  buffer.Append(std::string(1000, 'x') + "\r\n");
  buffer.Append("OK\r\n");
  EXPECT_EQ(buffer.Text(), "ATI2I3\r\n");
  EXPECT_EQ(buffer.Result(), AnswerResult::kOk);
  AnswerBuffer withNul(100);
  withNul.Append(std::string("noise\0\r", 7));
  withNul.Append("\nOK\r\n");
  EXPECT_EQ(withNul.Result(), AnswerResult::kOk);
}

TEST(DeviceAnswer, IdentificationNamesTheModelAndTheFirmware) {
  auto id = ReadIdentification("ATI2I3\r\r\nDA128\r\nDA128 Version 2.30\r\n\r\nOK\r\n");
  ASSERT_TRUE(id);
  EXPECT_EQ(id->versionLine, "DA128 Version 2.30");
  EXPECT_EQ(id->firmwareVersion, 230);
  // The version line is the text from the second "D" to the next CR.
  id = ReadIdentification("\r\nDA128\r\nDVer 1.71\r\nOK\r\n");
  ASSERT_TRUE(id);
  EXPECT_EQ(id->versionLine, "DVer 1.71");
  EXPECT_EQ(id->firmwareVersion, 171);

  EXPECT_FALSE(ReadIdentification("\r\nDX999 modem\r\nOK\r\n"));
  EXPECT_FALSE(ReadIdentification("DA128\r\nOK\r\n")) << "a D at the first byte is skipped";
  EXPECT_FALSE(ReadIdentification("\r\nOK\r\n"));
  EXPECT_FALSE(ReadIdentification("\r\nDA12"));
  // Named, but no version to be found: firmware unknown.
  id = ReadIdentification("\r\nDA128 only\r\nOK\r\n");
  ASSERT_TRUE(id);
  EXPECT_EQ(id->firmwareVersion, 0);
  EXPECT_EQ(id->versionLine, "");
}

TEST(DeviceAnswer, FirmwareFromTheLastFourCharacters) {
  EXPECT_EQ(FirmwareFromVersionLine("Version 2.30"), 230);
  EXPECT_EQ(FirmwareFromVersionLine("1.71"), 171);
  EXPECT_EQ(FirmwareFromVersionLine("x.yz"), 0);
  EXPECT_EQ(FirmwareFromVersionLine("30"), 30);
  EXPECT_EQ(FirmwareFromVersionLine(""), 0);
}
