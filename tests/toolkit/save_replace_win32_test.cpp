// What only Windows has: the read-only attribute, attributes a replacement must keep, and
// device names that are no files.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_folder.h"
#include "toolkit/errors.h"
#include "toolkit/native_path.h"
#include "toolkit/text_buffer.h"

using namespace tarnwick::toolkit;
namespace fs = std::filesystem;

namespace {

using tarnwick::testing::ReadBytes;
using tarnwick::testing::ScratchFolder;
using tarnwick::testing::WriteBytes;

}  // namespace

TEST(SaveOnWindows, AReadOnlyFileIsRefusedAndLeftWhole) {
  const ScratchFolder folder;
  const fs::path file = folder.dir / L"設定.DAT";
  WriteBytes(file, "old\r\n");
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  TextBuffer buffer;
  try {
    buffer.WriteLines({"new"}, Utf8Path(file));
    ADD_FAILURE() << "a read-only file was written";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.what(), "ﾌｧｲﾙ " + Utf8Path(file) + " を作成できません");
  }
  EXPECT_EQ(ReadBytes(file), "old\r\n");
  EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(folder.Names().size(), 1u) << "a temporary file was left behind";
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(SaveOnWindows, AReplacedFileKeepsItsAttributes) {
  const ScratchFolder folder;
  const fs::path file = folder.dir / "TARNWK.INI";
  WriteBytes(file, "1\r\n2\r\n");
  const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), attributes));
  TextBuffer buffer;
  buffer.WriteLines({"300", "400"}, Utf8Path(file));
  EXPECT_EQ(ReadBytes(file), "300\r\n400\r\n");
  EXPECT_EQ(GetFileAttributesW(file.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            DWORD{FILE_ATTRIBUTE_HIDDEN});
  EXPECT_EQ(folder.Names().size(), 1u);
}

TEST(LoadOnWindows, RefusesADeviceAFolderAndAFileLargerThanOursCanBe) {
  const ScratchFolder folder;
  const fs::path large = folder.dir / "large";
  WriteBytes(large, "");
  fs::resize_file(large, kLargestReadableFile + 1);
  struct Case {
    std::string path;
    const char* refusal;
  };
  const Case cases[] = {
      {"NUL", " は開けません"},
      {Utf8Path(folder.dir), " は開けません"},
      {Utf8Path(large), " は大きすぎるため開けません (16 MiB まで)"},
  };
  for (const Case& c : cases) {
    TextBuffer buffer;
    buffer.Add("kept");
    try {
      buffer.LoadFromFile(c.path);
      ADD_FAILURE() << c.path << " was read";
    } catch (const EFOpenError& error) {
      EXPECT_EQ(error.what(), "ﾌｧｲﾙ " + c.path + c.refusal);
    }
    EXPECT_EQ(buffer.Line(0), "kept") << c.path;
  }
}
