#include <gtest/gtest.h>

#include <sstream>

#include "files/cp932.h"
#include "files/settings_file_fixture.h"
#include "settings/row_edits.h"
#include "settings/seen_choices.h"
#include "toolkit/ui_dump.h"

using namespace tarnwick;
using tarnwick::testing::LastIndexes;
using tarnwick::testing::MoveOffFactory;
using tarnwick::testing::SettingsFileFixture;

namespace {

// Every data setting the file carries, away from its factory value.
void ChangeEverySetting(settings::DataPages& d) {
  d.EchoBack->UserClick();
  d.SetReturnCodeType->UserSelect(0);
  d.SetReturnCodeMode->UserSelect(3);
  d.SetDTRSignalOff->UserSelect(3);
  d.SetBreakSignal->UserSelect(0);
  d.SetDCDSignal->UserSelect(0);
  d.SetShowSpeed->UserSelect(0);
  d.SetCommunicationMode->UserSelect(6);
  d.SetDSRSignal->UserSelect(0);
  d.SetFlowControl->UserSelect(2);
  d.DDialinNumber->UserClick();
  d.SetDDialinNumber->UserType("0312345678");
  for (int n = 0; n < 10; ++n) {
    d.DLineNumber[n]->UserClick();
    // Every other number stays empty: an empty text is a setting too.
    if (n % 2) d.SetDLineNumber[n]->UserType("0120-" + std::to_string(n) + "*#");
  }
  d.SetReceiveMaxLineSpeed->UserSelect(7);
  d.SetSendLineSpeed->UserSelect(5);
  d.NonCommTimer->UserClick();
  d.SetNonCommTimer->UserType("200");
  d.SetDSendMyNumber->UserSelect(4);
  d.DGrovalReceived->UserClick();
  d.SetCommunicationFormat->UserSelect(1);
  d.AllSignalReceived->UserClick();
  for (int n = 0; n < 10; ++n) {
    d.DiscernmentReceive[n]->UserClick();
    if (n != 4) d.SetDiscernmentReceive[n]->UserType("ﾀﾞｲﾔﾙ電話" + std::to_string(n));
  }
  d.SetAutoMP->UserSelect(1);
  d.SetBODFirstBChannel->UserSelect(1);
  d.SetBChannelForBOD->UserSelect(2);
  d.SetBODBChannelAdd->UserSelect(2);
  d.SetBODBChannelDelete->UserSelect(1);
  d.AutoBACP->UserClick();
  d.SetBAPBChannelAdd->UserSelect(1);
  d.SetBAPBChannelDelete->UserSelect(1);
  d.SetDResourceBOD->UserSelect(3);
  d.DSubAddress->UserClick();
}

// Everything a user can see of the pages: values, enabled states, texts.
std::string Snapshot(const SettingsFileFixture& f) {
  std::ostringstream out;
  toolkit::DumpControlTree(f.form, out);
  return out.str();
}

}  // namespace

TEST(SettingsFileWriter, ThreeLinesEndedByCrLfInTheFilesCodePage) {
  SettingsFileFixture f;
  f.Save("factory.TWK");
  EXPECT_EQ(f.ReadBytes("factory.TWK"), "\r\n\r\n1.71\r\n");

  f.data.EchoBack->UserClick();
  f.data.DDialinNumber->UserClick();
  f.data.SetDDialinNumber->UserType("ﾀﾞｲﾔﾙ");
  files::WriteSettingsFile(f.buffer, f.Path("office.TWK"), f.Compose().codeList, "870,");
  EXPECT_EQ(f.ReadBytes("office.TWK"), "110,21\xC0\xDE\xB2\xD4\xD9,\r\n870,\r\n1.71\r\n");
  EXPECT_EQ(f.buffer.Count(), 0u) << "the buffer is cleared after use";
}

TEST(SettingsFileWriter, ACharacterTheCodePageCannotHoldIsRefusedAndTheOldFileStays) {
  SettingsFileFixture f;
  f.WriteBytes("office.TWK", "110,\r\n\r\n1.71\r\n");
  f.data.DDialinNumber->UserClick();
  f.data.SetDDialinNumber->UserType("03😀");
  EXPECT_THROW(f.Save("office.TWK"), files::EEncodingError);
  EXPECT_EQ(f.ReadBytes("office.TWK"), "110,\r\n\r\n1.71\r\n");
}

TEST(SettingsFileWriter, AFolderThatCannotBeWrittenGivesTheCreateError) {
  SettingsFileFixture f;
  const std::string path = f.Path("missing/office.TWK");
  try {
    f.Save("missing/office.TWK");
    FAIL() << "no error";
  } catch (const toolkit::EFCreateError& error) {
    EXPECT_EQ(error.what(), "ﾌｧｲﾙ " + path + " を作成できません");
  }
}

TEST(SettingsFileRoundTrip, EverySettingTheFileCarriesComesBack) {
  SettingsFileFixture written;
  ChangeEverySetting(written.data);
  written.Save("all.TWK");

  SettingsFileFixture read;
  read.WriteBytes("all.TWK", written.ReadBytes("all.TWK"));
  read.Load("all.TWK");
  EXPECT_EQ(Snapshot(read), Snapshot(written));
  EXPECT_EQ(LastIndexes(read.data.Rows()), LastIndexes(written.data.Rows()));
  EXPECT_EQ(read.Compose().commandText, written.Compose().commandText);
}

// Each setting alone, as the catalogue has it: whatever a user can change at
// the factory values is written and comes back, with no list to keep here.
TEST(SettingsFileRoundTrip, EachSettingAloneComesBack) {
  const SettingsFileFixture pages;
  for (size_t i = 0; i < pages.data.Rows().size(); ++i) {
    SettingsFileFixture written;
    const settings::CatalogueRow& row = written.data.Rows()[i];
    if (!MoveOffFactory(row)) continue;  // its controls wait for another setting
    written.Save("one.TWK");

    SettingsFileFixture read;
    read.WriteBytes("one.TWK", written.ReadBytes("one.TWK"));
    read.Load("one.TWK");
    EXPECT_EQ(Snapshot(read), Snapshot(written)) << row.code;
    EXPECT_EQ(LastIndexes(read.data.Rows()), LastIndexes(written.data.Rows())) << row.code;
  }
}

TEST(SettingsFileRoundTrip, WhatTheFileDeliberatelyLeavesOut) {
  SettingsFileFixture written;
  auto& d = written.data;
  d.SetReturnCodeType->UserSelect(0);
  d.PrintReturnCode->UserClick();  // the choices are kept only while codes are printed
  d.DLineNumber[3]->UserClick();
  d.SetDLineNumber[3]->UserType("555");
  d.DLineNumber[3]->UserClick();  // an unchecked number's text is not kept
  d.AllSignalReceived->UserClick();
  d.DiscernmentReceive[3]->UserClick();
  d.SetDiscernmentReceive[3]->UserType("0451");
  d.AllSignalReceived->UserClick();  // the numbers are kept only while callers are told apart
  written.Save("dropped.TWK");
  EXPECT_EQ(written.ReadBytes("dropped.TWK"), "120,\r\n\r\n1.71\r\n");

  SettingsFileFixture read;
  read.WriteBytes("dropped.TWK", written.ReadBytes("dropped.TWK"));
  read.Load("dropped.TWK");
  EXPECT_FALSE(read.data.PrintReturnCode->Checked());
  EXPECT_EQ(read.data.SetReturnCodeType->ItemIndex(), 1);
  EXPECT_FALSE(read.data.SetReturnCodeType->Enabled());
  EXPECT_EQ(read.data.SetDLineNumber[3]->Text(), "");
  EXPECT_FALSE(read.data.DiscernmentReceive[3]->Checked());
  EXPECT_EQ(read.data.SetDiscernmentReceive[3]->Text(), "");
}

TEST(SettingsFileReader, ReadsOnTopOfTheFactoryDefaults) {
  struct Case {
    const char* name;
    std::string file;
    std::string codeList;  // composed after reading
  };
  const Case cases[] = {
      {"CR LF", "110,2D0,\r\n\r\n1.71\r\n", "110,2D0,"},
      {"LF only", "110,2D0,\n\n1.71\n", "110,2D0,"},
      {"CR only", "110,2D0,\r\r1.71\r", "110,2D0,"},
      {"no line end at all", "110,2D0,", "110,2D0,"},
      {"both lists empty", "\r\n\r\n1.71\r\n", ""},
      {"an empty file", "", ""},
      {"unknown codes between known ones", "1Z5,110,6Q9,1G,2D0,\r\n", "110,2D0,"},
      {"codes in any order", "2D0,110,\r\n", "110,2D0,"},
      {"a repeated code: the last wins", "2D0,2D3,\r\n", "2D3,"},
      {"a repeated BAP number starts from the factory choices", "5216,525,\r\n", "525,"},
      {"a BAP number the device never uses", "52-3,\r\n", "520,"},
      {"a BAP number above 16 that means nothing", "5299,\r\n", ""},
      {"a text at the end of the line without its comma", "110,21abc\r\n", "110,21abc,"},
      {"an empty text checks its box", "21,\r\n", "21,"},
      {"a text longer than its edit takes is kept whole", "21" + std::string(40, '7') + ",\r\n",
       "21" + std::string(40, '7') + ","},
      {"extra lines are ignored", "110,\r\n\r\n1.71\r\n160,\r\n", "110,"},
      {"an index beyond the items is ignored", "1B9,110,\r\n", "110,"},
      {"an item cut short ends the scan", "110,15", "110,"},
      {"a timer beyond the range is composed within it", "31999,\r\n", "31255,"},
      {"the discernment numbers under every-caller", "39123,\r\n", ""},
      {"the discernment numbers otherwise", "350,39123,\r\n", "350,39123,"},
  };
  for (const auto& c : cases) {
    SettingsFileFixture f;
    f.WriteBytes("case.TWK", c.file);
    f.Load("case.TWK");
    EXPECT_EQ(f.Compose().codeList, c.codeList) << c.name;
  }
}

TEST(SettingsFileReader, ValuesAreAppliedThroughTheControlsHandlers) {
  SettingsFileFixture f;
  f.WriteBytes("a.TWK", "21,3130,350,36\x93\x64\x98\x62,15x\r\n");
  EXPECT_THROW(f.Load("a.TWK"), toolkit::EConvertError);
  f.WriteBytes("a.TWK", "21,3130,350,36\x93\x64\x98\x62,150,\r\n");
  f.Load("a.TWK");
  auto& d = f.data;
  EXPECT_TRUE(d.DDialinNumber->Checked());
  EXPECT_TRUE(d.SetDDialinNumber->Enabled()) << "its box's handler enabled the edit";
  EXPECT_EQ(d.SetDDialinNumber->Text(), "");
  EXPECT_TRUE(d.NonCommTimer->Checked());
  EXPECT_TRUE(d.NonCommTimerUD->Enabled());
  EXPECT_EQ(d.SetNonCommTimer->Text(), "30");
  EXPECT_EQ(d.NonCommTimerUD->Position(), 30);
  EXPECT_TRUE(d.GroupDiscernmentReceive->Enabled());
  EXPECT_EQ(d.SetDiscernmentReceive[0]->Text(), "電話");
  EXPECT_EQ(d.SetDTRSignalOff->ItemIndex(), 0);
  EXPECT_EQ(tarnwick::testing::LastIndex(d.Rows(), *d.SetDTRSignalOff), 0)
      << "a drop-down list is seen where the reader put it";
}

TEST(SettingsFileReader, AValueThatDoesNotConvertIsReportedBeforeAnythingChanges) {
  struct Case {
    const char* name;
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {"a letter where an index belongs", "110,15x,\r\n", "'x' は整数ではありません"},
      {"a lead byte where an index belongs", "110,15\x82,\r\n",
       "'\xEF\xBF\xBD' は整数ではありません"},
      {"a timer that is not a number", "110,31abc,\r\n", "'abc' は整数ではありません"},
      {"an empty timer", "110,31,\r\n", "'' は整数ではありません"},
      {"a timer with a blank", "31 5,\r\n", "' 5' は整数ではありません"},
      {"a BAP number that is only a sign", "52+,\r\n", "'+' は整数ではありません"},
      {"a BAP number beyond any integer", "5299999999999,\r\n",
       "'99999999999' は整数ではありません"},
  };
  for (const auto& c : cases) {
    SettingsFileFixture f;
    f.data.SetFlowControl->UserSelect(1);
    const std::string before = Snapshot(f);
    f.WriteBytes("bad.TWK", c.file);
    try {
      f.Load("bad.TWK");
      ADD_FAILURE() << c.name << ": no error";
    } catch (const toolkit::EConvertError& error) {
      EXPECT_EQ(error.what(), c.message) << c.name;
    }
    EXPECT_EQ(Snapshot(f), before) << c.name;
    EXPECT_EQ(f.buffer.Count(), 0u) << c.name;
  }
}

TEST(SettingsFileReader, AFileThatCannotBeReadGivesTheOpenError) {
  SettingsFileFixture f;
  const std::string path = f.Path("none.TWK");
  try {
    f.Load("none.TWK");
    FAIL() << "no error";
  } catch (const toolkit::EFOpenError& error) {
    EXPECT_EQ(error.what(), "ﾌｧｲﾙ " + path + " は開けません");
  }
}
