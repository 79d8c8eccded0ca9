#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/window_position.h"
#include "position_fixture.h"
#include "toolkit/toolkit.h"

using namespace tarnwick;
namespace fs = std::filesystem;
using tarnwick::testing::PositionFixture;

TEST(WindowPositionFile, WhatIsSavedIsReadBackAtTheNextStart) {
  const std::pair<int, int> positions[] = {
      {120, 80}, {0, 0}, {-1600, -20}, {2147483647, -2147483647 - 1}};
  for (const auto& [left, top] : positions) {
    PositionFixture f;
    f.form.SetLeft(left);
    f.form.SetTop(top);
    files::SaveWindowPosition(f.buffer, f.Path(), f.form);
    EXPECT_EQ(f.Read(), std::to_string(left) + "\r\n" + std::to_string(top) + "\r\n");
    EXPECT_EQ(f.buffer.Count(), 0u) << "the shared buffer is left empty";

    toolkit::Form next(f.app, "Next");
    files::LoadWindowPosition(f.buffer, f.Path(), next);
    EXPECT_EQ(next.Left(), left);
    EXPECT_EQ(next.Top(), top);
    EXPECT_EQ(f.buffer.Count(), 0u);
  }
}

TEST(WindowPositionFile, AMissingFileIsTheFirstStartAndMovesNothing) {
  PositionFixture f;
  EXPECT_NO_THROW(files::LoadWindowPosition(f.buffer, f.Path(), f.form));
  EXPECT_TRUE(f.Unmoved());
  EXPECT_FALSE(fs::exists(f.Path())) << "reading creates nothing";
}

TEST(WindowPositionFile, TakesAnyLineEndAndIgnoresWhatFollowsTheTwoLines) {
  struct Case {
    const char* name;
    std::string bytes;
    int left;
    int top;
  };
  const Case cases[] = {
      {"CR LF", "10\r\n20\r\n", 10, 20},
      {"LF", "10\n20\n", 10, 20},
      {"CR", "10\r20\r", 10, 20},
      {"no end after the last line", "10\r\n20", 10, 20},
      {"signs", "+10\r\n-20\r\n", 10, -20},
      {"extra lines", "10\r\n20\r\nthird\r\n", 10, 20},
      {"the smallest int", "-2147483648\r\n0\r\n", -2147483647 - 1, 0},
  };
  for (const Case& c : cases) {
    PositionFixture f;
    f.Write(c.bytes);
    files::LoadWindowPosition(f.buffer, f.Path(), f.form);
    EXPECT_EQ(f.form.Left(), c.left) << c.name;
    EXPECT_EQ(f.form.Top(), c.top) << c.name;
  }
}

// The window moves only when both lines are integers; otherwise the start-up
// shows the conversion error and the window stays at its design position.
TEST(WindowPositionFile, ALineThatIsNotAnIntegerRaisesAndMovesNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string refused;  // the text the error names
  };
  const Case cases[] = {
      {"empty file", "", ""},
      {"one line", "100\r\n", ""},
      {"a word", "left\r\n100\r\n", "left"},
      {"top not a number", "100\r\ntop\r\n", "top"},
      {"a blank line between", "100\r\n\r\n200\r\n", ""},
      {"a fraction", "1.5\r\n2\r\n", "1.5"},
      {"a leading space", " 100\r\n200\r\n", " 100"},
      {"a trailing space", "100 \r\n200\r\n", "100 "},
      {"hexadecimal", "0x10\r\n5\r\n", "0x10"},
      {"a sign alone", "-\r\n5\r\n", "-"},
      {"past the largest int", "2147483648\r\n0\r\n", "2147483648"},
      {"below the smallest int", "0\r\n-2147483649\r\n", "-2147483649"},
  };
  for (const Case& c : cases) {
    PositionFixture f;
    f.Write(c.bytes);
    try {
      files::LoadWindowPosition(f.buffer, f.Path(), f.form);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const toolkit::EConvertError& error) {
      EXPECT_EQ(error.what(), "'" + c.refused + "' は整数ではありません") << c.name;
    }
    EXPECT_TRUE(f.Unmoved()) << c.name;
    EXPECT_EQ(f.buffer.Count(), 0u) << c.name << ": nothing read is left for the next file";
  }
}

TEST(WindowPositionFile, APathThatIsNoFileRaisesItsOpenOrCreateError) {
  PositionFixture f;
  fs::create_directories(f.folder / "TARNWK.INI");
  try {
    files::LoadWindowPosition(f.buffer, f.Path(), f.form);
    ADD_FAILURE() << "a folder was read as the position file";
  } catch (const toolkit::EFOpenError& error) {
    EXPECT_EQ(error.what(), "ﾌｧｲﾙ " + f.Path() + " は開けません");
  }
  EXPECT_TRUE(f.Unmoved());

  f.Write("not a folder", "plain");
  const std::string under = toolkit::Utf8Path(f.folder / "plain" / "TARNWK.INI");
  try {
    files::SaveWindowPosition(f.buffer, under, f.form);
    ADD_FAILURE() << "saved under a plain file";
  } catch (const toolkit::EFCreateError& error) {
    EXPECT_EQ(error.what(), "ﾌｧｲﾙ " + under + " を作成できません");
  }
  EXPECT_EQ(f.buffer.Count(), 0u);
}

// A file written under another monitor layout may put the title bar where no
// screen is; such a position is dropped without a word.
TEST(WindowPositionFile, APositionOffEveryScreenAreaIsDropped) {
  const std::vector<toolkit::ScreenRect> areas = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* name;
    std::string bytes;
    bool taken;
  };
  const Case cases[] = {
      {"on the first screen", "100\r\n50\r\n", true},
      {"on the second screen", "2500\r\n900\r\n", true},
      {"right of both", "3300\r\n100\r\n", false},
      {"below both", "100\r\n1100\r\n", false},
      {"above both", "100\r\n-500\r\n", false},
  };
  for (const Case& c : cases) {
    PositionFixture f;
    f.Write(c.bytes);
    EXPECT_NO_THROW(files::LoadWindowPosition(f.buffer, f.Path(), f.form, areas)) << c.name;
    EXPECT_EQ(!f.Unmoved(), c.taken) << c.name;
  }
  // With no screen areas known (no window system) every position is taken.
  PositionFixture f;
  f.Write("3300\r\n-500\r\n");
  files::LoadWindowPosition(f.buffer, f.Path(), f.form, {});
  EXPECT_EQ(f.form.Left(), 3300);
  EXPECT_EQ(f.form.Top(), -500);
}
