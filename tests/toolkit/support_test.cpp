#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/scratch_folder.h"
#include "toolkit/native_path.h"
#include "toolkit/toolkit.h"

using namespace tarnwick::toolkit;
namespace fs = std::filesystem;

namespace {

using tarnwick::testing::ReadBytes;
using tarnwick::testing::ScratchFolder;

}  // namespace

TEST(TextBuffer, SplitsAtEveryLineEndAndReadsEmptyPastTheEnd) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\rc\n\r\nlast", {"a", "b", "c", "", "last"}},
      {"", {}},
      {"\r\n", {""}},
      {"\r\r\n\n", {"", "", ""}},
      {"\n\r", {"", ""}},
      {"one\r", {"one"}},
      {std::string("nul\0inside", 11) + "\r\n", {std::string("nul\0inside", 11)}},
  };
  const ScratchFolder folder;
  const fs::path file = folder.dir / "lines.txt";
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary) << c.bytes;
    TextBuffer buffer;
    buffer.LoadFromFile(Utf8Path(file));
    ASSERT_EQ(buffer.Count(), c.lines.size()) << c.bytes;
    // Backwards, then forwards: a line does not depend on the one asked for before it.
    for (size_t i = c.lines.size(); i-- > 0;)
      EXPECT_EQ(buffer.Line(i), c.lines[i]) << c.bytes << " line " << i;
    for (size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(buffer.Line(i), c.lines[i]) << c.bytes << " line " << i;
    EXPECT_EQ(buffer.Line(c.lines.size()), "");
    EXPECT_EQ(buffer.Line(99), "");
  }
}

TEST(TextBuffer, AddsLinesAsTheFileWouldHoldThem) {
  const ScratchFolder folder;
  const fs::path file = folder.dir / "lines.txt";
  std::ofstream(file, std::ios::binary) << "a\nlast";
  TextBuffer buffer;
  buffer.LoadFromFile(Utf8Path(file));
  // After a last line without its line end, and a line that holds one.
  buffer.Add("added");
  buffer.Add("x\ry");
  EXPECT_EQ(buffer.Count(), 5u);
  EXPECT_EQ(buffer.Line(1), "last");
  EXPECT_EQ(buffer.Line(2), "added");
  EXPECT_EQ(buffer.Line(4), "y");
  buffer.SaveToFile(Utf8Path(file));
  EXPECT_EQ(ReadBytes(file), "a\r\nlast\r\nadded\r\nx\r\ny\r\n");

  // After a last line ended by a CR alone, a line that starts with LF is a line of its own.
  std::ofstream(file, std::ios::binary) << "a\r";
  buffer.LoadFromFile(Utf8Path(file));
  buffer.Add("\nb");
  EXPECT_EQ(buffer.Count(), 3u);
  EXPECT_EQ(buffer.Line(1), "");
  EXPECT_EQ(buffer.Line(2), "b");
  // The first line taken out leaves nothing behind.
  EXPECT_EQ(buffer.TakeFirstLine(), "a");
  EXPECT_EQ(buffer.Count(), 0u);
  EXPECT_EQ(buffer.Line(0), "");
}

TEST(TextBuffer, SavesEveryLineWithCrLf) {
  const ScratchFolder folder;
  const fs::path file = folder.dir / "saved.txt";
  TextBuffer buffer;
  buffer.Add("275");
  buffer.Add("");
  buffer.SaveToFile(Utf8Path(file));
  EXPECT_EQ(ReadBytes(file), "275\r\n\r\n");
}

TEST(TextBuffer, FailuresNameTheFileAndKeepTheOldOne) {
  const ScratchFolder folder;
  TextBuffer buffer;
  const std::string missing = Utf8Path(folder.dir / "missing.txt");
  try {
    buffer.LoadFromFile(missing);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "ﾌｧｲﾙ " + missing + " は開けません");
  }
  const std::string inMissingDir = Utf8Path(folder.dir / "no/such/dir/x.txt");
  try {
    buffer.SaveToFile(inMissingDir);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "ﾌｧｲﾙ " + inMissingDir + " を作成できません");
  }
  // A directory in the way of the rename: the old content is untouched.
  const fs::path blocked = folder.dir / "blocked";
  fs::create_directories(blocked / "inner");
  buffer.Add("x");
  EXPECT_THROW(buffer.SaveToFile(Utf8Path(blocked)), EFCreateError);
  EXPECT_TRUE(fs::is_directory(blocked / "inner"));
  EXPECT_THROW(buffer.LoadFromFile(Utf8Path(blocked)), EFOpenError);
}

TEST(StrToInt, AcceptsSignedDecimalsOnly) {
  EXPECT_EQ(StrToInt("275"), 275);
  EXPECT_EQ(StrToInt("-40"), -40);
  EXPECT_EQ(StrToInt("+7"), 7);
  EXPECT_EQ(StrToInt("-2147483648"), -2147483648LL);
  for (const char* bad : {"", "-", " 1", "1 ", "0x10", "1.5", "2147483648", "abc"}) {
    EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
  }
}

TEST(ManualDispatcher, RunsPostedAndInvokedWorkOnTheWindowThread) {
  ManualDispatcher dispatcher;
  const auto windowThread = std::this_thread::get_id();
  std::atomic<bool> invoked{false};
  std::thread::id ranOn;
  std::thread worker([&] {
    dispatcher.Invoke([&] {
      ranOn = std::this_thread::get_id();
      invoked = true;
    });
  });
  EXPECT_TRUE(dispatcher.RunUntil([&] { return invoked.load(); }, std::chrono::seconds(10)));
  worker.join();
  EXPECT_EQ(ranOn, windowThread);
  int posted = 0;
  dispatcher.Post([&] { ++posted; });
  dispatcher.Invoke([&] { ++posted; });  // on the window thread: at once
  EXPECT_EQ(posted, 1);
  dispatcher.RunPending();
  EXPECT_EQ(posted, 2);
}

TEST(ManualDispatcher, InvokeReturnsWhenTheDispatcherGoesAway) {
  auto dispatcher = std::make_unique<ManualDispatcher>();
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    dispatcher->Invoke([] {});
    returned = true;
  });
  // Wait until the call is queued, then destroy the dispatcher unrun.
  while (dispatcher->Pending() == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(returned);
  dispatcher.reset();
  worker.join();
  EXPECT_TRUE(returned);
}

TEST(ManualDispatcher, DelayedWorkRunsWhenDueInPostingOrder) {
  ManualDispatcher dispatcher;
  std::vector<int> ran;
  dispatcher.PostDelayed(std::chrono::milliseconds(30), [&] { ran.push_back(2); });
  dispatcher.PostDelayed(std::chrono::milliseconds(0), [&] { ran.push_back(1); });
  dispatcher.RunPending();
  EXPECT_EQ(ran, std::vector<int>{1});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(dispatcher.RunUntil([&] { return ran.size() == 2; }, std::chrono::seconds(10)));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}
