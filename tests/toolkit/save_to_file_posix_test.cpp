// Saving replaces only what the user may write, keeps links, modes and owners,
// and leaves nothing behind in the folder, whatever lies in the file's place.
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "file_safety_support.h"
#include "toolkit/errors.h"
#include "toolkit/text_buffer.h"

using namespace tarnwick::toolkit;
using namespace tarnwick::toolkit::file_safety;

namespace {

std::string Listed(const std::set<std::string>& names) {
  std::string text;
  for (const auto& name : names)
    text += (text.empty() ? "" : ", ") + name;
  return "{" + text + "}";
}

mode_t ModeOf(const fs::path& file) {
  struct stat info {};
  return lstat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// One way the file system can be laid out around the file being saved. Every layout runs as
// an unprivileged user in a folder of their own; existing files hold "old\r\n".
struct SaveCase {
  const char* name;
  // Lays out the folder; returns the name to save to, relative to it.
  std::function<std::string(const fs::path& dir)> layout;
  bool saved;
  // The file that must end up holding the new content (or still the old one, when refused);
  // empty when there is none.
  std::string file;
  // What else must hold afterwards: "" or a description of what does not.
  std::function<std::string(const fs::path& dir)> check;
};

const SaveCase kSaveCases[] = {
    {"ReadOnlyFileIsRefusedAndLeftWhole",
     [](const fs::path& dir) {
       Write(dir / "settings.txt", "old\r\n");
       fs::permissions(dir / "settings.txt", fs::perms(0444));
       return "settings.txt";
     },
     false, "settings.txt",
     [](const fs::path& dir) {
       return Expect(ModeOf(dir / "settings.txt") == 0444, "the mode changed");
     }},
    {"SymlinkIsFollowedAndStaysALink",
     [](const fs::path& dir) {
       Write(dir / "real.txt", "old\r\n");
       fs::create_symlink("real.txt", dir / "link.txt");
       return "link.txt";
     },
     true, "real.txt",
     [](const fs::path& dir) {
       return Expect(fs::is_symlink(dir / "link.txt"), "the link was replaced");
     }},
    {"ChainOfSymlinksIsFollowedToItsEnd",
     [](const fs::path& dir) {
       fs::create_directory(dir / "sub");
       Write(dir / "sub/real.txt", "old\r\n");
       // Relative to the folder of the link that holds it, then absolute.
       fs::create_symlink("real.txt", dir / "sub/second");
       fs::create_symlink(dir / "sub/second", dir / "first");
       return "first";
     },
     true, "sub/real.txt",
     [](const fs::path& dir) {
       return Expect(fs::is_symlink(dir / "first") && fs::is_symlink(dir / "sub/second"),
                     "a link was replaced");
     }},
    {"DanglingSymlinkCreatesTheFileItNames",
     [](const fs::path& dir) {
       fs::create_symlink("made.txt", dir / "link.txt");
       return "link.txt";
     },
     true, "made.txt",
     [](const fs::path& dir) {
       return Expect(fs::is_symlink(dir / "link.txt"), "the link was replaced");
     }},
    {"SymlinkLoopIsRefused",
     [](const fs::path& dir) {
       fs::create_symlink("b", dir / "a");
       fs::create_symlink("a", dir / "b");
       return "a";
     },
     false, "",
     [](const fs::path& dir) {
       return Expect(fs::is_symlink(dir / "a") && fs::is_symlink(dir / "b"), "a link was replaced");
     }},
    {"HardLinkedFileIsWrittenInPlaceForEveryName",
     [](const fs::path& dir) {
       Write(dir / "a.txt", "old\r\n");
       fs::create_hard_link(dir / "a.txt", dir / "b.txt");
       return "a.txt";
     },
     true, "a.txt",
     [](const fs::path& dir) {
       return Expect(
           ReadBytes(dir / "b.txt") == "new\r\n" && fs::hard_link_count(dir / "a.txt") == 2,
           "the names were split");
     }},
    {"WritableFileInAFolderTheUserCannotWriteIsWrittenInPlace",
     [](const fs::path& dir) {
       fs::create_directory(dir / "locked");
       Write(dir / "locked/settings.txt", "old\r\n");
       fs::permissions(dir / "locked", fs::perms(0555));
       return "locked/settings.txt";
     },
     true, "locked/settings.txt", nullptr},
    {"NameAsLongAsTheSystemAllows",
     [](const fs::path& dir) {
       const std::string name(NAME_MAX, 'n');
       Write(dir / name, "old\r\n");
       return name;
     },
     true, std::string(NAME_MAX, 'n'), nullptr},
    {"MissingFolderIsRefused", [](const fs::path&) { return "absent/settings.txt"; }, false, "",
     nullptr},
    {"ExistingFileKeepsItsMode",
     [](const fs::path& dir) {
       Write(dir / "settings.txt", "old\r\n");
       fs::permissions(dir / "settings.txt", fs::perms(0640));
       return "settings.txt";
     },
     true, "settings.txt",
     [](const fs::path& dir) {
       return Expect(ModeOf(dir / "settings.txt") == 0640, "the mode changed");
     }},
    {"NewFileGetsTheUsualPermissions", [](const fs::path&) { return "settings.txt"; }, true,
     "settings.txt",
     [](const fs::path& dir) {
       return Expect(ModeOf(dir / "settings.txt") == (0666 & ~CurrentUmask()),
                     "the mode is not 0666 less the umask");
     }},
    {"FifoInTheFilesPlaceIsRefused",
     [](const fs::path& dir) {
       mkfifo((dir / "settings.txt").c_str(), 0666);
       return "settings.txt";
     },
     false, "",
     [](const fs::path& dir) {
       return Expect(fs::is_fifo(dir / "settings.txt"), "the FIFO was replaced");
     }},
};

}  // namespace

TEST(SaveToFile, ReplacesOnlyWhatTheUserMayWriteAndLeavesNothingBehind) {
  for (const SaveCase& c : kSaveCases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = NewFolder(true);
    const std::string report = InChild(
        [&] {
          const std::string target = (dir / c.layout(dir)).string();
          const auto before = Entries(dir);
          std::string problems;
          bool saved = false;
          try {
            TextBuffer buffer;
            buffer.Add("new");
            buffer.SaveToFile(target);
            saved = true;
          } catch (const EFCreateError& error) {
            problems += Expect(error.what() == "ﾌｧｲﾙ " + target + " を作成できません",
                               std::string("wrong message ") + error.what());
          }
          problems += Expect(saved == c.saved, saved ? "saved" : "refused");
          auto expected = before;
          if (!c.file.empty()) {
            const std::string content = ReadBytes(dir / c.file);
            problems += Expect(content == (c.saved ? "new\r\n" : "old\r\n"),
                               c.file + " holds \"" + content + "\"");
            expected.insert(c.file);
          }
          const auto after = Entries(dir);
          problems += Expect(after == expected, "the folder holds " + Listed(after));
          if (c.check) problems += c.check(dir);
          return problems;
        },
        true, 30s);
    RemoveFolder(dir);
    EXPECT_EQ(report, "");
  }
}

TEST(SaveToFile, KeepsTheOwnerOfTheFileItWrites) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can lay out files of another user";
  // Root saving a user's file hands the replacement back to the user.
  const fs::path mine = NewFolder(false);
  Write(mine / "settings.txt", "old\r\n");
  ASSERT_EQ(chown((mine / "settings.txt").c_str(), kNobody, kNobody), 0);
  TextBuffer buffer;
  buffer.Add("new");
  buffer.SaveToFile(mine / "settings.txt");
  struct stat info {};
  ASSERT_EQ(stat((mine / "settings.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_gid, kNobody);
  EXPECT_EQ(ReadBytes(mine / "settings.txt"), "new\r\n");
  EXPECT_EQ(Entries(mine), std::set<std::string>{"settings.txt"});
  RemoveFolder(mine);

  // A user who may write someone else's file cannot give a replacement away, so the file is
  // written in place and stays its owner's.
  const fs::path theirs = NewFolder(true);
  Write(theirs / "settings.txt", "old\r\n");
  fs::permissions(theirs / "settings.txt", fs::perms(0666));
  const std::string report = InChild(
      [&] {
        TextBuffer saver;
        saver.Add("new");
        saver.SaveToFile(theirs / "settings.txt");
        return std::string();
      },
      true, 30s);
  EXPECT_EQ(report, "");
  ASSERT_EQ(stat((theirs / "settings.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(ReadBytes(theirs / "settings.txt"), "new\r\n");
  EXPECT_EQ(Entries(theirs), std::set<std::string>{"settings.txt"});
  RemoveFolder(theirs);

  // The user's own file in a group they are not in is replaced like any other, so that a full
  // disk cannot leave it half written; the user's group gets only what everyone else has.
  const fs::path foreignGroup = NewFolder(true);
  const fs::path file = foreignGroup / "settings.txt";
  Write(file, "old\r\n");
  ASSERT_EQ(chown(file.c_str(), kNobody, 0), 0);
  fs::permissions(file, fs::perms(02664));
  struct stat old {};
  ASSERT_EQ(stat(file.c_str(), &old), 0);
  EXPECT_EQ(InChild(
                [&] {
                  TextBuffer saver;
                  saver.Add("new");
                  saver.SaveToFile(file);
                  return std::string();
                },
                true, 30s),
            "");
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_NE(info.st_ino, old.st_ino) << "written in place";
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_gid, kNobody);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  EXPECT_EQ(ReadBytes(file), "new\r\n");
  EXPECT_EQ(Entries(foreignGroup), std::set<std::string>{"settings.txt"});
  RemoveFolder(foreignGroup);
}
