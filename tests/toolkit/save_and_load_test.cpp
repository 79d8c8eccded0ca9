// Saving and reading alike on every system: over a file that is there, under any name the user
// gives, and with nothing left beside the file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "toolkit/errors.h"
#include "toolkit/native_path.h"
#include "toolkit/text_buffer.h"

using namespace tarnwick::toolkit;
namespace fs = std::filesystem;

namespace {

// A fresh folder of the test's own, removed afterwards.
struct Folder {
  fs::path path;

  Folder() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path = fs::temp_directory_path() /
           ("tw_save_" + std::to_string(stamp) + "_" + std::to_string(++counter));
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }

  // The names in the folder, as UTF-8.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path))
      names.insert(Utf8Path(entry.path().filename()));
    return names;
  }
};

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
  const Case cases[] = {
      {"longer over shorter", "1\r\n", {"275", "0312345678"}},
      {"shorter over longer", std::string(5000, 'x') + "\r\n", {"1"}},
      {"nothing over something", "old\r\n", {}},
  };
  for (const Case& c : cases) {
    Folder folder;
    const fs::path file = folder.path / "TARNWK.DAT";
    Write(file, c.old);
    TextBuffer buffer;
    // Twice: the first save's file is itself replaced by the second.
    for (int save = 1; save <= 2; ++save) {
      buffer.WriteLines(c.lines, Utf8Path(file));
      std::string expected;
      for (const auto& line : c.lines)
        expected += line + "\r\n";
      EXPECT_EQ(Read(file), expected) << c.name << ", save " << save;
      EXPECT_EQ(folder.Names(), std::set<std::string>{"TARNWK.DAT"}) << c.name;
    }
  }
}

TEST(SaveAndLoad, AFileNamedInJapaneseSavesAndLoadsUnderThatName) {
  const char* const names[] = {"設定.DAT", "ﾀﾞｲﾔﾙ番号.txt", "データ〜①.INI"};
  for (const char* name : names) {
    Folder folder;
    const std::string inner = Utf8Path(folder.path / NativePath("フォルダ"));
    fs::create_directory(NativePath(inner));
    const std::string path = inner + Utf8Path(fs::path("/").make_preferred()) + name;
    TextBuffer buffer;
    for (const char* content : {"first", "second"}) {
      buffer.WriteLines({content, "電話"}, path);
      buffer.LoadFromFile(path);
      EXPECT_EQ(Lines(buffer), (std::vector<std::string>{content, "電話"})) << name;
    }
    EXPECT_EQ(Read(NativePath(path)), "second\r\n電話\r\n") << name;
    std::set<std::string> listed;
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
