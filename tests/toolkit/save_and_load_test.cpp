// Saving and reading alike on every system: over a file that is there, under any name the user
// gives, and with nothing left beside the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/scratch_folder.h"
#include "toolkit/errors.h"
#include "toolkit/native_path.h"
#include "toolkit/text_buffer.h"

using namespace tarnwick::toolkit;
namespace fs = std::filesystem;

namespace {

using tarnwick::testing::ReadBytes;
using tarnwick::testing::WriteBytes;
using Folder = tarnwick::testing::ScratchFolder;

// Copies the buffer's lines out by index so that a whole buffer can be compared in one EXPECT_EQ.
std::vector<std::string> Lines(const TextBuffer& buffer) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < buffer.Count(); ++i)
    lines.push_back(buffer.Line(i));
  return lines;
}

}  // namespace

TEST(SaveAndLoad, SavingOverAFileReplacesAllItHeld) {
  struct Case {
    const char* name;
    std::string old;
    std::vector<std::string> lines;
  };
  // The new content is longer, shorter or empty; a save that only overwrote from the start would
  // leave the 5000-byte old line's tail behind.
  const Case cases[] = {
      {"longer over shorter", "1\r\n", {"275", "0312345678"}},
      {"shorter over longer", std::string(5000, 'x') + "\r\n", {"1"}},
      {"nothing over something", "old\r\n", {}},
  };
  for (const Case& c : cases) {
    Folder folder;
    const fs::path file = folder.dir / "TARNWK.DAT";
    WriteBytes(file, c.old);
    TextBuffer buffer;
    // Twice: the first save's file is itself replaced by the second.
    for (int save = 1; save <= 2; ++save) {
      buffer.WriteLines(c.lines, Utf8Path(file));
      // Each line is followed by CR LF: {"275", "0312345678"} gives "275\r\n0312345678\r\n", and
      // no lines give an empty file.
      std::string expected;
      for (const auto& line : c.lines)
        expected += line + "\r\n";
      EXPECT_EQ(ReadBytes(file), expected) << c.name << ", save " << save;
      // Only the target's own name may be listed, so no temporary or spare file may remain after
      // either save.
      EXPECT_EQ(folder.Names(), std::set<std::string>{"TARNWK.DAT"}) << c.name;
    }
  }
}

TEST(SaveAndLoad, AFileNamedInJapaneseSavesAndLoadsUnderThatName) {
  const char* const names[] = {"設定.DAT", "ﾀﾞｲﾔﾙ番号.txt", "データ〜①.INI"};
  for (const char* name : names) {
    Folder folder;
    const std::string inner = Utf8Path(folder.dir / NativePath("フォルダ"));
    fs::create_directory(NativePath(inner));
    // The separator comes from make_preferred, a backslash on Windows and a slash elsewhere, so
    // the whole path stays a UTF-8 string as a user would give it.
    const std::string path = inner + Utf8Path(fs::path("/").make_preferred()) + name;
    TextBuffer buffer;
    // The second round saves over a file that already carries the Japanese name.
    for (const char* content : {"first", "second"}) {
      buffer.WriteLines({content, "電話"}, path);
      buffer.LoadFromFile(path);
      EXPECT_EQ(Lines(buffer), (std::vector<std::string>{content, "電話"})) << name;
    }
    // The raw bytes on disk must be the UTF-8 text with CR LF endings.
    EXPECT_EQ(ReadBytes(NativePath(path)), "second\r\n電話\r\n") << name;
    std::set<std::string> listed;
    // The folder must hold the file under exactly the given name and nothing else.
    for (const auto& entry : fs::directory_iterator(NativePath(inner)))
      listed.insert(Utf8Path(entry.path().filename()));
    EXPECT_EQ(listed, std::set<std::string>{name});

    // An error names the file as the user gave it.
    const std::string missing = path + ".missing";
    try {
      buffer.LoadFromFile(missing);
      ADD_FAILURE() << "a missing file was read";
    } catch (const EFOpenError& error) {
      EXPECT_EQ(error.what(), "ﾌｧｲﾙ " + missing + " は開けません");
    }
  }
}

// Saves beyond the limit must be refused, and everything that is saved must still read back.
TEST(SaveAndLoad, WhatIsSavedCanBeReadBackAndNothingLargerIsWritten) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool saved;
  };
  // Each line costs its bytes and a CR LF.
  const Case cases[] = {
      {"one line up to the limit", {std::string(kLargestReadableFile - 2, 'x')}, true},
      {"one line a byte past it", {std::string(kLargestReadableFile - 1, 'x')}, false},
      {"two lines up to the limit", {std::string(kLargestReadableFile - 5, 'x'), "y"}, true},
      {"two lines a byte past it", {std::string(kLargestReadableFile - 4, 'x'), "y"}, false},
  };
  // One line of kLargestReadableFile - 2 bytes plus CR LF is exactly the limit; two lines of
  // kLargestReadableFile - 5 and 1 bytes, each with CR LF, also come to the limit.
  for (const Case& c : cases) {
    Folder folder;
    const fs::path file = folder.dir / "TARNWK.DAT";
    WriteBytes(file, "old\r\n");
    TextBuffer buffer;
    try {
      buffer.WriteLines(c.lines, Utf8Path(file));
      EXPECT_TRUE(c.saved) << c.name << ": written";
      buffer.LoadFromFile(Utf8Path(file));
      EXPECT_EQ(buffer.Count(), c.lines.size()) << c.name;
      EXPECT_EQ(buffer.Line(0), c.lines.front()) << c.name;
    } catch (const EFCreateError& error) {
      EXPECT_FALSE(c.saved) << c.name << ": refused";
      EXPECT_EQ(error.what(),
                "ﾌｧｲﾙ " + Utf8Path(file) + " は大きすぎるため保存できません (16 MiB まで)")
          << c.name;
      EXPECT_EQ(ReadBytes(file), "old\r\n") << c.name;
      EXPECT_EQ(folder.Names(), std::set<std::string>{"TARNWK.DAT"}) << c.name;
    }
  }
}
