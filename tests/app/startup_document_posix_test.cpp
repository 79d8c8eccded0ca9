// A settings file named on the command line, and the window position checked
// against the screens at start-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "app_fixture.h"
#include "da128sim.h"
#include "support/working_folder.h"
#include "toolkit/screens.h"

using namespace tarnwick;
using tarnwick::testing::ProgramFixture;
using tarnwick::testing::ScopedWorkingFolder;
namespace fs = std::filesystem;

namespace {

std::string TestData(const std::string& name) {
  return std::string(TARNWICK_TEST_DATA) + "/" + name;
}

// The screens as a window system would report them, until the end of the scope.
class ScopedScreens {
 public:
  explicit ScopedScreens(std::vector<toolkit::ScreenRect> areas) {
    toolkit::SetScreenAreaSource([areas] { return areas; });
  }
  ~ScopedScreens() { toolkit::SetScreenAreaSource({}); }
};

}  // namespace

TEST(StartUpDocument, AFileNamedOnTheCommandLineIsOpened) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // "FILE" stands for the file's full path
    const char* file;               // the name the file has in its folder
    bool relative;                  // started in the file's folder with its bare name
    bool port;                      // a port that cannot be opened is named too
  };
  const Case cases[] = {
      {"the file alone", {"FILE"}, "office.TWK", false, false},
      {"the file by its name in the working folder", {"FILE"}, "office.TWK", true, false},
      {"after a port that cannot be opened", {"/1", "FILE"}, "office.TWK", false, true},
      {"before a port that cannot be opened", {"FILE", "/1"}, "office.TWK", false, true},
      {"after --", {"--", "FILE"}, "office.TWK", false, false},
      {"a name beginning with - after --", {"--", "FILE"}, "-office.TWK", true, false},
      {"a switch, --, and a name beginning with -", {"/1", "--", "FILE"}, "-lead", true, true},
      {"a name without .TWK", {"FILE"}, "office", true, false},
  };
  for (const auto& c : cases) {
    ProgramFixture f;
    fs::copy_file(TestData("office_lf.TWK"), f.folder / c.file);
    const std::string path = f.Dir() + c.file;
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      if (arg == "FILE") arg = c.relative ? c.file : path;
    }
    std::optional<ScopedWorkingFolder> inFolder;
    if (c.relative) inFolder.emplace(f.folder);
    f.Start(args);
    auto& m = f.Main();
    EXPECT_EQ(m.DocumentPath, path) << c.name;
    EXPECT_EQ(m.Caption(), std::string(c.file) + " - Tarnwick") << c.name;
    EXPECT_EQ(f.program->App().Title(), std::string(c.file) + " - Tarnwick") << c.name;
    EXPECT_EQ(m.SettingsChanged, 0) << c.name;
    EXPECT_EQ(m.Data().SetDDialinNumber->Text(), "ﾀﾞｲﾔﾙ123") << c.name;
    EXPECT_TRUE(f.dialogs.FileRequests().empty()) << c.name;
    // Only the port's own error, when a port was named.
    EXPECT_EQ(f.dialogs.Boxes().size(), c.port ? 1u : 0u) << c.name;
    EXPECT_EQ(m.StartupPort, c.port ? 1 : 0) << c.name;
  }
}

TEST(StartUpDocument, APortAndAFileIdentifiesAndOpens) {
  ProgramFixture f;
  sim::Da128Sim device;
  device.Start();
  setenv("TARNWICK_COM2", device.SlavePath().c_str(), 1);
  f.Start({"/2", TestData("office_lf.TWK")});
  EXPECT_EQ(f.Main().StartupPort, 2);
  EXPECT_EQ(f.Main().DocumentPath, TestData("office_lf.TWK"));
  EXPECT_EQ(f.Main().Data().SetDDialinNumber->Text(), "ﾀﾞｲﾔﾙ123");
  ASSERT_TRUE(f.Pump([&] { return f.Main().ComboBoxComm->ItemIndex() == 1; }));
  EXPECT_EQ(f.Main().StatusBarSetDA128->SimpleText(), "DA128 Firmware Version 2.30");
  EXPECT_EQ(f.Main().Caption(), "office_lf.TWK - Tarnwick");
  EXPECT_TRUE(f.dialogs.Boxes().empty());
  f.program.reset();
  device.Stop();
}

// As the menu's Open does: the whole file or nothing, with its error box.
TEST(StartUpDocument, AFileThatCannotBeOpenedLeavesTheUntitledDocument) {
  struct Case {
    const char* name;
    std::string file;
    std::string message;  // empty: the open error naming the file
  };
  const Case cases[] = {
      {"a file that does not exist", "missing.TWK", ""},
      {"a name without .TWK that is not there", "notes", ""},
      {"a value that does not convert half-way", TestData("half_broken.TWK"),
       "'x' は整数ではありません"},
  };
  for (const auto& c : cases) {
    ProgramFixture f;
    const std::string path = c.file.find('/') == std::string::npos ? f.Dir() + c.file : c.file;
    f.Start({path});
    ASSERT_EQ(f.dialogs.Boxes().size(), 1u) << c.name;
    EXPECT_EQ(f.dialogs.Boxes()[0].text,
              c.message.empty() ? "ﾌｧｲﾙ " + path + " は開けません" : c.message)
        << c.name;
    EXPECT_EQ(f.dialogs.Boxes()[0].caption, "(無題) - Tarnwick") << c.name;
    auto& m = f.Main();
    EXPECT_TRUE(m.DocumentPath.empty()) << c.name;
    EXPECT_EQ(m.Caption(), "(無題) - Tarnwick") << c.name;
    EXPECT_EQ(m.SettingsChanged, 0) << c.name;
    EXPECT_EQ(m.Data().SetDDialinNumber->Text(), "") << c.name << ": the factory value";
    EXPECT_TRUE(m.Device().IdentifyPending) << c.name << ": start-up went on";
  }
}

// The window program refuses these (but "--") before it makes the program;
// the program itself takes what the rules place and opens no file for them.
TEST(StartUpDocument, ArgumentsTheRulesCannotPlaceOpenNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"/5"}, {"/01"}, {"/1 "}, {""}, {"--help-me"}, {"/1", "/2"}, {"-x"}, {"--"},
  };
  for (const auto& args : cases) {
    ProgramFixture f;
    f.Start(args);
    const std::string name = args[0] + (args.size() > 1 ? " " + args[1] : "");
    EXPECT_EQ(f.dialogs.Boxes().size(), args[0] == "/1" ? 1u : 0u) << name;
    EXPECT_TRUE(f.Main().DocumentPath.empty()) << name;
    EXPECT_EQ(f.Main().Caption(), "(無題) - Tarnwick") << name;
  }
}

TEST(StartUp, APositionOffEveryScreenFallsBackToTheDesignPosition) {
  const ScopedScreens screens({{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}});
  struct Case {
    const char* name;
    const char* content;
    int left;
    int top;
  };
  const Case cases[] = {
      {"another layout's far corner", "99999\r\n-99999\r\n", 275, 176},
      {"far left and far down", "-99999\r\n2000000000\r\n", 275, 176},
      {"on the first screen", "100\r\n20\r\n", 100, 20},
      {"on the second screen", "2500\r\n300\r\n", 2500, 300},
      {"half off the left edge", "-300\r\n0\r\n", -300, 0},
  };
  for (const auto& c : cases) {
    ProgramFixture f;
    f.WriteFile("TARNWK.INI", c.content);
    f.Start();
    EXPECT_EQ(f.Main().Left(), c.left) << c.name;
    EXPECT_EQ(f.Main().Top(), c.top) << c.name;
    EXPECT_TRUE(f.dialogs.Boxes().empty()) << c.name;
  }
}
