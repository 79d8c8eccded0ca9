/*
 * Tests ReadIdentification, which finds the model and version lines in an identification answer,
 * and FirmwareFromVersionLine, which turns version text into a number, as "2.30" becomes 230.
 */
#include <gtest/gtest.h>

#include "comm/device_answer.h"

using namespace tarnwick::comm;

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
  // An answer cut off inside the model name identifies nothing.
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
  // Text shorter than four characters is read whole, and anything that is not digits around a dot
  // gives 0.
  EXPECT_EQ(FirmwareFromVersionLine("30"), 30);
  EXPECT_EQ(FirmwareFromVersionLine(""), 0);
}
