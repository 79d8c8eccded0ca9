// Reading a file refuses at once what is no regular file or is too large, so
// that a device or a pipe never hangs the program and the buffer stays as it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_safety_support.h"
#include "toolkit/errors.h"
#include "toolkit/text_buffer.h"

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
