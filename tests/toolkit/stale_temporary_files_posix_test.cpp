// A save clears away the temporary files that saves killed halfway left in its folder, and
// nothing else: not a save still going on, not another user's file, not a name it never makes.
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <set>
#include <string>

#include "file_safety_support.h"
#include "toolkit/errors.h"
#include "toolkit/text_buffer.h"

using namespace tarnwick::toolkit;
using namespace tarnwick::toolkit::file_safety;

namespace {

// Dates a file back by minutes, as a save killed that long ago left it.
void Age(const fs::path& file, int minutes) {
  const timespec then{std::time(nullptr) - minutes * 60, 0};
  const timespec times[] = {then, then};
  if (utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    ADD_FAILURE() << "cannot date " << file;
}

void LeftBehind(const fs::path& file, int minutes) {
  Write(file, "half");
  Age(file, minutes);
}

struct StaleCase {
  const char* name;
  // Lays out the folder as the user who saves; returns the file that must be gone, or "".
  std::function<std::string(const fs::path& dir)> layout;
};

const StaleCase kStaleCases[] = {
    {"LeftByASaveKilledLongAgoIsRemoved",
     [](const fs::path& dir) {
       LeftBehind(dir / ".tarnwick-Ab3dE9xY01.tmp", 11);
       return ".tarnwick-Ab3dE9xY01.tmp";
     }},
    {"JustMadeIsKept",
     [](const fs::path& dir) {
       LeftBehind(dir / ".tarnwick-Ab3dE9xY01.tmp", 1);
       return "";
     }},
    {"OtherNamesAreKept",
     [](const fs::path& dir) {
       // A user's own dotfiles among them, and the names of saves of an older version.
       for (const char* name :
            {".tarnwick-Ab3dE9xY0.tmp", ".tarnwick-Ab3dE9xY012.tmp", ".tarnwick-Ab3d-9xY01.tmp",
             ".tarnwick-Ab3dE9xY01.tmp~", "x.tarnwick-Ab3dE9xY01.tmp", ".tarnwick-Ab3dE9xY01.TMP",
             ".tw-backup", ".tw-Ab3dE9"})
         LeftBehind(dir / name, 60);
       return "";
     }},
    {"ALinkOrAFolderOfThatNameIsKept",
     [](const fs::path& dir) {
       LeftBehind(dir / "target", 60);
       fs::create_symlink("target", dir / ".tarnwick-Link000001.tmp");
       fs::create_directory(dir / ".tarnwick-Fold000001.tmp");
       Age(dir / ".tarnwick-Link000001.tmp", 60);
       Age(dir / ".tarnwick-Fold000001.tmp", 60);
       fs::create_hard_link(dir / "target", dir / ".tarnwick-Hard000001.tmp");
       return "";
     }},
};

}  // namespace

TEST(SaveToFile, RemovesOnlyTheTemporaryFilesOfSavesThatEndedHalfway) {
  for (const StaleCase& c : kStaleCases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = NewFolder(true);
    const std::string report = InChild(
        [&] {
          const std::string gone = c.layout(dir);
          auto expected = Entries(dir);
          expected.erase(gone);
          expected.insert("settings.txt");
          TextBuffer buffer;
          buffer.Add("new");
          buffer.SaveToFile((dir / "settings.txt").string());
          return Expect(Entries(dir) == expected, "the folder holds other files than it should");
        },
        true, 30s);
    EXPECT_EQ(report, "");
    RemoveFolder(dir);
  }
}

TEST(SaveToFile, LeavesATemporaryFileThatASaveStillHolds) {
  const fs::path dir = NewFolder(false);
  LeftBehind(dir / ".tarnwick-Busy000001.tmp", 60);
  // Another program's save, held at its lock.
  const int held = open((dir / ".tarnwick-Busy000001.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const std::string report = InChild(
      [&] {
        TextBuffer buffer;
        buffer.Add("new");
        buffer.SaveToFile((dir / "settings.txt").string());
        return Expect(fs::exists(dir / ".tarnwick-Busy000001.tmp"),
                      "a save still going on lost its file");
      },
      false, 30s);
  close(held);
  EXPECT_EQ(report, "");
  RemoveFolder(dir);
}

TEST(SaveToFile, LeavesAnotherUsersTemporaryFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can lay out files of another user";
  const fs::path dir = NewFolder(true);
  LeftBehind(dir / ".tarnwick-Root000001.tmp", 60);
  const std::string report = InChild(
      [&] {
        TextBuffer buffer;
        buffer.Add("new");
        buffer.SaveToFile((dir / "settings.txt").string());
        return Expect(fs::exists(dir / ".tarnwick-Root000001.tmp"),
                      "another user's file was removed");
      },
      true, 30s);
  EXPECT_EQ(report, "");
  RemoveFolder(dir);
}

TEST(SaveToFile, AFileTheUserNamedLikeATemporaryFileIsTheirs) {
  // Saving to it must not clear it away first: a read-only one stays refused and whole.
  const fs::path dir = NewFolder(true);
  const std::string report = InChild(
      [&] {
        const fs::path target = dir / ".tarnwick-Ab3dE9xY01.tmp";
        LeftBehind(target, 60);
        fs::permissions(target, fs::perms(0444));
        TextBuffer buffer;
        buffer.Add("new");
        try {
          buffer.SaveToFile(target.string());
          return std::string("saved over a read-only file");
        } catch (const EFCreateError&) {
          return Expect(ReadBytes(target) == "half", "the file is gone or changed");
        }
      },
      true, 30s);
  EXPECT_EQ(report, "");
  RemoveFolder(dir);
}
