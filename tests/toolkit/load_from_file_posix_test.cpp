// Reading a file refuses at once what is no regular file or is too large, so
// that a device or a pipe never hangs the program and the buffer stays as it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "file_safety_support.h"
#include "toolkit/errors.h"
#include "toolkit/text_buffer.h"
#include "toolkit/text_buffer_system.h"

using namespace tarnwick::toolkit;
using namespace tarnwick::toolkit::file_safety;

TEST(LoadFromFile, RefusesAnythingButARegularFileAtOnce) {
  const fs::path dir = NewFolder(false);
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string paths[] = {fifo.string(), "/dev/zero", "/dev/null"};
  for (const std::string& path : paths) {
    // In a child, so that a reader that blocks or never ends can be stopped.
    const std::string report = InChild(
        [&] {
          TextBuffer buffer;
          try {
            buffer.LoadFromFile(path);
          } catch (const EFOpenError& error) {
            return Expect(error.what() == "ﾌｧｲﾙ " + path + " は開けません",
                          std::string("wrong message ") + error.what());
          }
          return std::string("read ") + std::to_string(buffer.Count()) + " lines";
        },
        false, 5s);
    EXPECT_EQ(report, "") << path;
  }
  RemoveFolder(dir);
}

TEST(LoadFromFile, RefusesAFileLargerThanOursCanBe) {
  const fs::path dir = NewFolder(false);
  const fs::path file = dir / "large";
  for (const size_t size : {kLargestReadableFile, kLargestReadableFile + 1}) {
    // Sparse, so the file costs no disk and little time.
    Write(file, "");
    fs::resize_file(file, size);
    TextBuffer buffer;
    buffer.Add("kept");
    try {
      buffer.LoadFromFile(file);
      EXPECT_EQ(size, kLargestReadableFile) << "a file over the limit was read";
      EXPECT_EQ(buffer.Count(), 1u);
      EXPECT_EQ(buffer.Line(0).size(), size);
    } catch (const EFOpenError& error) {
      EXPECT_EQ(size, kLargestReadableFile + 1) << "a file within the limit was refused";
      EXPECT_EQ(error.what(),
                "ﾌｧｲﾙ " + file.string() + " は大きすぎるため開けません (16 MiB まで)");
      EXPECT_EQ(buffer.Line(0), "kept");
    }
  }
  RemoveFolder(dir);
}

TEST(LoadFromFile, TakesWhatTheFileHoldsWhenReadNotWhatItsSizeSaidBefore) {
  // A file that grows or shrinks between the look at its size and the end of the read.
  struct Case {
    const char* name;
    size_t statedSize;
    size_t heldSize;
    bool tooLarge;
  };
  const Case cases[] = {
      {"shrank", 5000, 10, false},
      {"emptied", 5000, 0, false},
      {"grew", 10, 100000, false},
      {"grew to the limit", 10, kLargestReadableFile, false},
      {"grew past the limit", kLargestReadableFile, kLargestReadableFile + 1, true},
      {"says no size, as under /proc", 0, 70000, false},
  };
  for (const Case& c : cases) {
    size_t delivered = 0;
    // Hands out the held bytes in pieces of at most 4000, as a read may.
    const auto read = [&](char* into, size_t room) -> long long {
      const size_t n = std::min({room, c.heldSize - delivered, size_t{4000}});
      std::fill(into, into + n, 'x');
      delivered += n;
      return static_cast<long long>(n);
    };
    try {
      const std::string bytes = ReadToEnd(c.statedSize, read, "f");
      EXPECT_FALSE(c.tooLarge) << c.name;
      EXPECT_EQ(bytes, std::string(c.heldSize, 'x')) << c.name;
    } catch (const EFTooLargeError&) {
      EXPECT_TRUE(c.tooLarge) << c.name;
    }
  }
  // And a real file of that kind.
  TextBuffer buffer;
  buffer.LoadFromFile("/proc/self/status");
  EXPECT_EQ(buffer.Line(0).rfind("Name:", 0), 0u);
}
