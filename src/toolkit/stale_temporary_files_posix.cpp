#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "toolkit/save_file_system.h"

namespace tarnwick::toolkit {

namespace {

// A save writes its temporary file within moments and holds a lock on it meanwhile; the age
// only covers the instant between creating the file and taking the lock, and a save in an old
// version that took none.
constexpr time_t kStaleAfterSeconds = 10 * 60;

void RemoveIfStale(int folder, const char* name) {
  struct stat info {};
  if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return;
  // Only our own plain files: a temporary file has one name, and another user's is theirs.
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1 || info.st_uid != geteuid()) return;
  if (std::time(nullptr) - info.st_mtime < kStaleAfterSeconds) return;
  const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  const bool same =
      fstat(fd, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino;
  // The lock is kept until the file is removed, so nobody can take it over meanwhile.
  if (same && flock(fd, LOCK_EX | LOCK_NB) == 0) unlinkat(folder, name, 0);
  close(fd);
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& folder, const std::string& target) {
  const size_t slash = target.find_last_of('/');
  const std::string targetName = slash == std::string::npos ? target : target.substr(slash + 1);
  DIR* listing = opendir(folder.c_str());
  if (!listing) return;
  while (const dirent* entry = readdir(listing)) {
    if (IsTemporaryFileName(entry->d_name) && targetName != entry->d_name)
      RemoveIfStale(dirfd(listing), entry->d_name);
  }
  closedir(listing);
}

}  // namespace tarnwick::toolkit
