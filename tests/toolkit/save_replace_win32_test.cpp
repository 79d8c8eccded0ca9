// What only Windows has: the read-only attribute, attributes a replacement must keep, and
// device names that are no files.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "toolkit/errors.h"
#include "toolkit/native_path.h"
#include "toolkit/text_buffer.h"

using namespace tarnwick::toolkit;
namespace fs = std::filesystem;

namespace {

fs::path NewFolder() {
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const fs::path folder = fs::temp_directory_path() /
                          ("tw_win_" + std::to_string(stamp) + "_" + std::to_string(++counter));
  fs::create_directories(folder);
  return folder;
}

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t EntriesIn(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

}  // namespace

TEST(SaveOnWindows, AReadOnlyFileIsRefusedAndLeftWhole) {
  const fs::path folder = NewFolder();
  const fs::path file = folder / L"設定.DAT";
  Write(file, "old\r\n");
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  TextBuffer buffer;
  try {
    buffer.WriteLines({"new"}, Utf8Path(file));
    ADD_FAILURE() << "a read-only file was written";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.what(), "ﾌｧｲﾙ " + Utf8Path(file) + " を作成できません");
  }
  EXPECT_EQ(Read(file), "old\r\n");
  EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(EntriesIn(folder), 1u) << "a temporary file was left behind";
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  fs::remove_all(folder);
}

TEST(SaveOnWindows, AReplacedFileKeepsItsAttributes) {
  const fs::path folder = NewFolder();
  const fs::path file = folder / "TARNWK.INI";
  Write(file, "1\r\n2\r\n");
  const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), attributes));
  TextBuffer buffer;
  buffer.WriteLines({"300", "400"}, Utf8Path(file));
  EXPECT_EQ(Read(file), "300\r\n400\r\n");
  EXPECT_EQ(GetFileAttributesW(file.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            DWORD{FILE_ATTRIBUTE_HIDDEN});
  EXPECT_EQ(EntriesIn(folder), 1u);
  fs::remove_all(folder);
}

TEST(LoadOnWindows, RefusesADeviceAFolderAndAFileLargerThanOursCanBe) {
  const fs::path folder = NewFolder();
  const fs::path large = folder / "large";
  Write(large, "");
  fs::resize_file(large, kLargestReadableFile + 1);
  struct Case {
    std::string path;
    const char* refusal;
  };
  const Case cases[] = {
      {"NUL", " は開けません"},
      {Utf8Path(folder), " は開けません"},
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
  fs::remove_all(folder);
}
