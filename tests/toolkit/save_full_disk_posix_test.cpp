// On a full disk, or at a file size the user may not pass, a failed save leaves the old file
// whole under every name it has, whichever way the save goes about it, and the user is told
// what happened. Runs on a small tmpfs the test mounts, so it needs root; the saves themselves
// run as an unprivileged user.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "file_safety_support.h"
#include "toolkit/errors.h"
#include "toolkit/text_buffer.h"

using namespace tarnwick::toolkit;
using namespace tarnwick::toolkit::file_safety;

namespace {

// A tmpfs of a few pages, gone with the object.
class SmallDisk {
 public:
  SmallDisk() : dir_(NewFolder(false)) {
    mounted_ = mount("tarnwick-test", dir_.c_str(), "tmpfs", 0, "size=128k,mode=0755") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    RemoveFolder(dir_);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const fs::path& Dir() const { return dir_; }

  bool MakeReadOnly() const {
    return mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

  // Takes every byte that is left, in a file the user cannot remove.
  void Fill() const {
    std::ofstream filler(dir_ / "filler", std::ios::binary);
    const std::string page(4096, 'f');
    while (filler.write(page.data(), static_cast<std::streamsize>(page.size())) && filler.flush()) {
    }
  }

 private:
  fs::path dir_;
  bool mounted_ = false;
};

void Own(const fs::path& path, uid_t user, gid_t group) {
  if (chown(path.c_str(), user, group) != 0) ADD_FAILURE() << "cannot hand over " << path;
}

// A file holding "old\r\n" that the unprivileged user may write.
void OldFile(const fs::path& file, uid_t user, gid_t group, mode_t mode) {
  Write(file, "old\r\n");
  Own(file, user, group);
  fs::permissions(file, fs::perms(mode));
}

// The user's file in the user's folder.
std::vector<std::string> PlainFile(const fs::path& disk) {
  fs::create_directory(disk / "own");
  Own(disk / "own", kNobody, kNobody);
  OldFile(disk / "own/settings.txt", kNobody, kNobody, 0644);
  return {"own/settings.txt"};
}

// The same under two names.
std::vector<std::string> HardLinkedFile(const fs::path& disk) {
  fs::create_directory(disk / "own");
  Own(disk / "own", kNobody, kNobody);
  OldFile(disk / "own/a.txt", kNobody, kNobody, 0644);
  fs::create_hard_link(disk / "own/a.txt", disk / "own/b.txt");
  return {"own/a.txt", "own/b.txt"};
}

// Bytes a write into a file may still take before the disk reports an I/O error; negative
// while the disk is sound. Set only in the child that saves.
std::atomic<long long> gBytesBeforeIoError{-1};

// How fallocate answers in a child that saves: as the system does, as file systems that cannot
// reserve room apart from a file's content answer (NFS, FAT and others), or as file systems that
// reserve it without asking the limit on the size of a file (ext4, XFS).
enum class Fallocate { kAsTheSystem, kUnsupported, kPastTheSizeLimit };
std::atomic<Fallocate> gFallocate{Fallocate::kAsTheSystem};

}  // namespace

// These two stand in for the system's calls in this program, so that the disks the saves meet
// can be had without such disks.
extern "C" ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
  const long long left = gBytesBeforeIoError.load();
  if (left == 0) {
    errno = EIO;
    return -1;
  }
  if (left > 0) {
    size = std::min(size, static_cast<size_t>(left));
    gBytesBeforeIoError = left - static_cast<long long>(size);
  }
  return static_cast<ssize_t>(syscall(SYS_pwrite64, fd, bytes, size, offset));
}

extern "C" int fallocate(int fd, int mode, off_t offset, off_t length) {
  switch (gFallocate.load()) {
    case Fallocate::kUnsupported:
      errno = EOPNOTSUPP;
      return -1;
    case Fallocate::kPastTheSizeLimit:
      return 0;
    case Fallocate::kAsTheSystem:
      break;
  }
  return static_cast<int>(syscall(SYS_fallocate, fd, mode, offset, length));
}

namespace {

struct FullDiskCase {
  const char* name;
  // Lays out the disk as root; returns every name the file has, the one saved to first.
  std::function<std::vector<std::string>(const fs::path& disk)> layout;
  enum Trouble {
    kFullDisk,
    kFullDiskThatCannotReserve,
    kFileSizeLimit,
    kFileSizeLimitUnseenByTheFileSystem,
    kIoErrorHalfWay,
    kIoErrorAtOnce,
    kReadOnlyMount
  } trouble;
  // Whether the old content is still there afterwards; if not, the user is told it may be lost.
  bool oldContentKept;
};

const FullDiskCase kFullDiskCases[] = {
    {"PlainFileReplacedThroughATemporaryFile", PlainFile, FullDiskCase::kFullDisk, true},
    {"HardLinkedFileWrittenInPlace", HardLinkedFile, FullDiskCase::kFullDisk, true},
    {"HardLinkedFileOnAFileSystemThatCannotReserve", HardLinkedFile,
     FullDiskCase::kFullDiskThatCannotReserve, true},
    {"FileInAFolderTheUserCannotWriteWrittenInPlace",
     [](const fs::path& disk) {
       fs::create_directory(disk / "locked");
       OldFile(disk / "locked/settings.txt", kNobody, kNobody, 0644);
       return std::vector<std::string>{"locked/settings.txt"};
     },
     FullDiskCase::kFullDisk, true},
    {"OwnFileInAForeignGroupReplaced",
     [](const fs::path& disk) {
       fs::create_directory(disk / "own");
       Own(disk / "own", kNobody, kNobody);
       OldFile(disk / "own/settings.txt", kNobody, 0, 0664);
       return std::vector<std::string>{"own/settings.txt"};
     },
     FullDiskCase::kFullDisk, true},
    {"AnotherUsersFileWrittenInPlace",
     [](const fs::path& disk) {
       fs::create_directory(disk / "own");
       Own(disk / "own", kNobody, kNobody);
       OldFile(disk / "own/settings.txt", 0, 0, 0666);
       return std::vector<std::string>{"own/settings.txt"};
     },
     FullDiskCase::kFullDisk, true},
    {"SizeLimitMetThroughATemporaryFile", PlainFile, FullDiskCase::kFileSizeLimit, true},
    // The limit is met before anything is overwritten, whatever the file system.
    {"SizeLimitMetInPlace", HardLinkedFile, FullDiskCase::kFileSizeLimit, true},
    {"SizeLimitUnseenByTheFileSystemMetInPlace", HardLinkedFile,
     FullDiskCase::kFileSizeLimitUnseenByTheFileSystem, true},
    {"PlainFileOnAReadOnlyMount", PlainFile, FullDiskCase::kReadOnlyMount, true},
    {"HardLinkedFileOnAReadOnlyMount", HardLinkedFile, FullDiskCase::kReadOnlyMount, true},
    // Nothing was overwritten yet, so nothing is lost.
    {"IoErrorInPlaceBeforeTheFirstByte", HardLinkedFile, FullDiskCase::kIoErrorAtOnce, true},
    // The one failure in place that cannot be seen coming: the old content is partly
    // overwritten, and the user must hear that the file may be damaged.
    {"IoErrorInPlaceHalfWay", HardLinkedFile, FullDiskCase::kIoErrorHalfWay, false},
};

}  // namespace

TEST(SaveToFile, AFailedSaveLeavesTheOldFileWholeUnderEveryName) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can mount the small file system this needs";
  for (const FullDiskCase& c : kFullDiskCases) {
    SCOPED_TRACE(c.name);
    const SmallDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    const std::vector<std::string> names = c.layout(disk.Dir());
    if (c.trouble == FullDiskCase::kFullDisk ||
        c.trouble == FullDiskCase::kFullDiskThatCannotReserve) {
      disk.Fill();
    }
    if (c.trouble == FullDiskCase::kReadOnlyMount) {
      ASSERT_TRUE(disk.MakeReadOnly());
    }
    const auto before = Entries(disk.Dir());
    const std::string target = (disk.Dir() / names.front()).string();
    const std::string report = InChild(
        [&] {
          if (c.trouble == FullDiskCase::kFileSizeLimit ||
              c.trouble == FullDiskCase::kFileSizeLimitUnseenByTheFileSystem) {
            // Past the limit a write fails instead of ending the program.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{8192, 8192};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("cannot set the limit");
          }
          if (c.trouble == FullDiskCase::kIoErrorHalfWay) gBytesBeforeIoError = 4096;
          if (c.trouble == FullDiskCase::kIoErrorAtOnce) gBytesBeforeIoError = 0;
          if (c.trouble == FullDiskCase::kFullDiskThatCannotReserve) {
            gFallocate = Fallocate::kUnsupported;
          }
          if (c.trouble == FullDiskCase::kFileSizeLimitUnseenByTheFileSystem) {
            gFallocate = Fallocate::kPastTheSizeLimit;
          }
          TextBuffer buffer;
          buffer.Add(std::string(16 * 1024, 'n'));
          try {
            buffer.SaveToFile(target);
          } catch (const EFCreateError& error) {
            const std::string expected = c.oldContentKept
                                             ? "ﾌｧｲﾙ " + target + " を作成できません"
                                             : "ﾌｧｲﾙ " + target +
                                                   " への書き込みが途中で失敗しました。ﾌｧｲﾙの内容が"
                                                   "壊れている可能性があります";
            return Expect(error.what() == expected, std::string("told ") + error.what());
          }
          return std::string("saved");
        },
        true, 30s);
    EXPECT_EQ(report, "");
    EXPECT_EQ(Entries(disk.Dir()), before) << "something was left beside the file";
    for (const std::string& name : names) {
      if (c.oldContentKept) {
        EXPECT_EQ(ReadBytes(disk.Dir() / name), "old\r\n") << name;
      }
    }
    if (names.size() > 1) {
      EXPECT_EQ(fs::hard_link_count(target), names.size());
    }
  }
}

TEST(SaveToFile, WritesInPlaceWhereTheFileSystemCannotReserveRoom) {
  const fs::path dir = NewFolder(true);
  const std::string content(100 * 1024, 'n');
  const std::string report = InChild(
      [&] {
        Write(dir / "a.txt", "old\r\n" + std::string(9000, 'o'));
        fs::create_hard_link(dir / "a.txt", dir / "b.txt");
        gFallocate = Fallocate::kUnsupported;
        TextBuffer buffer;
        buffer.Add(content);
        buffer.SaveToFile((dir / "a.txt").string());
        return Expect(ReadBytes(dir / "b.txt") == content + "\r\n", "b.txt does not hold it");
      },
      true, 30s);
  EXPECT_EQ(report, "");
  RemoveFolder(dir);
}
