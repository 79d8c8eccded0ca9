#include <gtest/gtest.h>

#include "app_fixture.h"
#include "da128sim.h"

using namespace tarnwick;
using tarnwick::testing::ProgramFixture;

TEST(StartUp, FirstStartIsUntitledUnchangedAndQuiet) {
  ProgramFixture f;
  auto& program = f.Start();
  auto& main = f.Main();
  EXPECT_EQ(program.App().Title(), "(無題) - Tarnwick");
  EXPECT_EQ(main.Caption(), "(無題) - Tarnwick");
  EXPECT_EQ(main.SettingsChanged, 0);
  EXPECT_EQ(main.DisplayName, "(無題)");
  EXPECT_TRUE(main.DocumentPath.empty());
  EXPECT_EQ(main.Left(), 275);
  EXPECT_EQ(main.Top(), 176);
  EXPECT_EQ(main.ClientWidth(), 602);
  EXPECT_EQ(main.ClientHeight(), 565);
  EXPECT_TRUE(f.dialogs.Boxes().empty()) << "a missing position file is no error";
  EXPECT_EQ(main.PageSetDA128->ActivePageIndex(), 0);
  EXPECT_EQ(main.PageSetData->ActivePageIndex(), 0);
  EXPECT_EQ(main.PageSetAnalog->ActivePageIndex(), 0);
  EXPECT_EQ(main.ComboBoxComm->ItemIndex(), -1);
  EXPECT_EQ(main.StatusBarSetDA128->SimpleText(), "");
  EXPECT_EQ(main.DialSendTime1UDFirst, 1);
  EXPECT_EQ(main.DialSendTime2UDFirst, 1);
  EXPECT_TRUE(main.Device().IdentifyPending);
  // The windows exist in the given order; only the main window is built shown later.
  const auto& forms = program.App().Forms();
  ASSERT_EQ(forms.size(), 5u);
  EXPECT_EQ(forms[0]->Name(), "FormSetDA128");
  EXPECT_EQ(forms[1]->Name(), "FormSendDA128");
  EXPECT_EQ(forms[2]->Name(), "FormDA128Version");
  EXPECT_EQ(forms[3]->Name(), "FormSendWait");
  EXPECT_EQ(forms[4]->Name(), "FormPortAssignment");
  for (size_t i = 1; i < forms.size(); ++i)
    EXPECT_FALSE(forms[i]->Visible());
}

TEST(StartUp, PositionFile) {
  struct Case {
    const char* name;
    const char* content;
    int left;
    int top;
    const char* error;  // nullptr: no box
  };
  const Case cases[] = {
      {"two lines", "100\r\n-20\r\n", 100, -20, nullptr},
      {"very large and negative", "-99999\r\n2000000000\r\n", -99999, 2000000000, nullptr},
      {"extra lines are ignored", "10\r\n20\r\ngarbage\r\n", 10, 20, nullptr},
      {"LF line ends", "10\n20\n", 10, 20, nullptr},
      {"empty file", "", 275, 176, "'' は整数ではありません"},
      {"second line missing", "10\r\n", 275, 176, "'' は整数ではありません"},
      {"garbage", "\x01\xff\r\nabc\r\n", 275, 176, "'\x01\xff' は整数ではありません"},
      {"blank after the number", "10 \r\n20\r\n", 275, 176, "'10 ' は整数ではありません"},
  };
  for (const auto& c : cases) {
    ProgramFixture f;
    f.WriteFile("TARNWK.INI", c.content);
    f.Start({"/9"});
    EXPECT_EQ(f.Main().Left(), c.left) << c.name;
    EXPECT_EQ(f.Main().Top(), c.top) << c.name;
    if (c.error) {
      ASSERT_EQ(f.dialogs.Boxes().size(), 1u) << c.name;
      EXPECT_EQ(f.dialogs.Boxes()[0].text, c.error) << c.name;
      EXPECT_EQ(f.dialogs.Boxes()[0].caption, "(無題) - Tarnwick") << c.name;
    } else {
      EXPECT_TRUE(f.dialogs.Boxes().empty()) << c.name;
    }
    // Start-up went on after the box.
    EXPECT_TRUE(f.Main().Device().IdentifyPending) << c.name;
    EXPECT_EQ(f.Main().SettingsChanged, 0) << c.name;
  }
}

TEST(StartUp, UnreadablePositionFileShowsTheOpenErrorAndTheSwitchStillWorks) {
  ProgramFixture f;
  sim::Da128Sim device;
  device.Start();
  setenv("TARNWICK_COM3", device.SlavePath().c_str(), 1);
  std::filesystem::create_directory(f.folder / "TARNWK.INI");  // exists, cannot be read
  f.Start({"/3"});
  ASSERT_EQ(f.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(f.dialogs.Boxes()[0].text, "ﾌｧｲﾙ " + f.PositionFile() + " は開けません");
  EXPECT_EQ(f.Main().Left(), 275);
  // The stand-in on COM3 identifies itself: the selector shows port 3.
  ASSERT_TRUE(f.Pump([&] { return f.Main().ComboBoxComm->ItemIndex() == 2; }));
  EXPECT_EQ(f.Main().StatusBarSetDA128->SimpleText(), "DA128 Firmware Version 2.30");
  EXPECT_EQ(device.ReceivedLines(), std::vector<std::string>{"ATI2I3"});
  EXPECT_EQ(f.dialogs.Boxes().size(), 1u);
  f.program.reset();
  device.Stop();
}

TEST(StartUp, ASwitchToAPortThatCannotBeOpenedShowsTheOpenError) {
  ProgramFixture f;
  f.Start({"/1"});
  ASSERT_EQ(f.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(f.dialogs.Boxes()[0].text.rfind(std::string(comm::kCommOpenErrorText) + "\n\n", 0), 0u)
      << "the given text, then the device tried and why it failed";
  EXPECT_EQ(f.Main().ComboBoxComm->ItemIndex(), -1);
}

TEST(StartUp, OnlyTheFourExactSwitchesNameAPort) {
  const std::vector<std::pair<std::vector<std::string>, int>> cases = {
      {{}, 0},     {{"/1"}, 1},  {{"/2"}, 2},  {{"/3"}, 3},        {{"/4"}, 4},
      {{"/5"}, 0}, {{"/01"}, 0}, {{"/1 "}, 0}, {{"1"}, 0},         {{"/1", "/2"}, 1},
      {{""}, 0},   {{"/0"}, 0},  {{"\\1"}, 0}, {{"--help-me"}, 0},
  };
  for (const auto& [args, port] : cases) {
    ProgramFixture f;
    f.Start(args);
    EXPECT_EQ(f.Main().StartupPort, port) << (args.empty() ? "(none)" : args[0]);
  }
}

TEST(Closing, UnchangedDocumentClosesAndKeepsThePosition) {
  ProgramFixture f;
  f.Start();
  f.Main().SetLeft(-5);
  f.Main().SetTop(1234);
  f.Main().Exit1->UserClick();
  EXPECT_TRUE(f.program->App().Terminated());
  EXPECT_TRUE(f.dialogs.Boxes().empty());
  EXPECT_EQ(f.ReadFile("TARNWK.INI"), "-5\r\n1234\r\n");
  // The next start puts the window there again.
  ProgramFixture next;
  next.WriteFile("TARNWK.INI", f.ReadFile("TARNWK.INI"));
  next.Start();
  EXPECT_EQ(next.Main().Left(), -5);
  EXPECT_EQ(next.Main().Top(), 1234);
}

TEST(Closing, UnwritableFolderStillClosesAndSaysSoOnce) {
  if (geteuid() == 0) {
    // Root writes anywhere; a directory in the way of the file fails for everyone.
    ProgramFixture f;
    f.Start();
    std::filesystem::create_directories(f.folder / "TARNWK.INI" / "x");
    f.Main().Close();
    EXPECT_TRUE(f.program->App().Terminated());
    ASSERT_EQ(f.dialogs.Boxes().size(), 1u);
    EXPECT_EQ(f.dialogs.Boxes()[0].text, "ﾌｧｲﾙ " + f.PositionFile() + " を作成できません");
    return;
  }
  ProgramFixture f;
  f.Start();
  chmod(f.folder.c_str(), 0555);
  f.Main().Close();
  EXPECT_TRUE(f.program->App().Terminated());
  ASSERT_EQ(f.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(f.dialogs.Boxes()[0].text, "ﾌｧｲﾙ " + f.PositionFile() + " を作成できません");
}

TEST(VersionDialog, CentresOnTheMainWindowAndDisablesIt) {
  ProgramFixture f;
  auto& program = f.Start();
  auto& main = f.Main();
  auto& dialog = program.VersionForm();
  main.SetFrameMargins({3, 22, 3, 3});
  main.SetMenuHeight(20);
  main.SetLeft(-300);  // partly off the screen
  main.SetTop(5);
  for (int round = 0; round < 2; ++round) {
    dialog.VersionLabel->SetCaption("");
    main.About1->UserClick();
    EXPECT_TRUE(dialog.Visible());
    EXPECT_FALSE(main.Enabled());
    EXPECT_EQ(dialog.VersionLabel->Caption(), "Ver.1.71");
    // Outer sizes: 608 x 610 for the main window, 359 x 146 for the dialog.
    EXPECT_EQ(dialog.Left(), -300 + 608 / 2 - 359 / 2);
    EXPECT_EQ(dialog.Top(), 5 + 610 / 2 - 146 / 2);
    EXPECT_FALSE(main.About1->UserClick()) << "the disabled main window takes no input";
    if (round == 0) {
      dialog.VersionButton->UserClick();
    } else {
      dialog.Close();  // the close box does what OK does
    }
    EXPECT_FALSE(dialog.Visible());
    EXPECT_TRUE(main.Enabled());
  }
  EXPECT_EQ(dialog.DA128NameLabel->Caption(), "Tarnwick for Linux");
}

TEST(Titles, MarkSettingsChangedPutsTheMarkerInBothTitles) {
  ProgramFixture f;
  auto& program = f.Start();
  f.Main().MarkSettingsChanged();
  EXPECT_EQ(f.Main().SettingsChanged, 1);
  EXPECT_EQ(f.Main().Caption(), "(無題)(変更) - Tarnwick");
  EXPECT_EQ(program.App().Title(), "(無題)(変更) - Tarnwick");
}
