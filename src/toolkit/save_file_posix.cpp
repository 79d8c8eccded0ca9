#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "toolkit/errors.h"
#include "toolkit/in_place_room_posix.h"
#include "toolkit/save_file.h"
#include "toolkit/save_file_system.h"
#include "toolkit/temporary_file_watch.h"

namespace tarnwick::toolkit {

namespace {

// As many as the system follows before it calls the chain a loop.
constexpr int kMostLinksFollowed = 40;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// The file path finally names once every symlink on the way is followed; it need not exist.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops <= kMostLinksFollowed; ++hops) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t length = readlink(current.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof target) throw EFCreateError(path);
    const std::string next(target, static_cast<size_t>(length));
    const bool relativeToLink = next[0] != '/' && current.find('/') != std::string::npos;
    current = relativeToLink ? InFolder(FolderOf(current), next) : next;
  }
  throw EFCreateError(path);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Bytes written go into written, also when writing fails.
bool WriteAllAt(int fd, const std::string& bytes, size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    const ssize_t n =
        pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// Keeps everything that makes the file this file (its other names, owner, mode, attributes).
// The room is claimed first, so that running out of it leaves the old content whole; only a
// failure once the old bytes are being overwritten (an I/O error) leaves the file damaged, and
// then the user is told so.
void WriteInPlace(const std::string& file, const std::string& bytes, const std::string& shown) {
  // Non-blocking, so that a FIFO put in the file's place meanwhile fails rather than waits.
  const int fd = open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw EFCreateError(shown);
  struct stat info {};
  const Room room = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && fcntl(fd, F_SETFL, 0) == 0
                        ? ReserveRoom(fd, info.st_size, bytes.size())
                        : Room::kMissing;
  if (room != Room::kReserved) {
    close(fd);
    if (room == Room::kMissingAndFileGrown) throw EFHalfWrittenError(shown);
    throw EFCreateError(shown);
  }
  size_t written = 0;
  const bool allWritten = WriteAllAt(fd, bytes, written);
  // Nothing overwritten: what was reserved past the end goes back, and the file is as it was.
  const bool untouched = !allWritten && written == 0;
  if (untouched) ftruncate(fd, info.st_size);
  bool ok = allWritten && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (untouched) throw EFCreateError(shown);
  if (!ok) throw EFHalfWrittenError(shown);
}

void SyncFolder(const std::string& folder) {
  // Makes the rename itself last; the new content is already on disk, so a failure here costs
  // nothing but that.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

mode_t WithGroupAsOthers(mode_t mode) {
  return (mode & ~static_cast<mode_t>(S_ISGID | S_IRWXG)) | ((mode & S_IRWXO) << 3);
}

enum class Replaced { kYes, kOwnerCannotBeKept };

// existing is the target's status, or null for a new file.
Replaced ReplaceThroughTemporary(const std::string& target, const struct stat* existing,
                                 const std::string& bytes, const std::string& shown) {
  const std::string folder = FolderOf(target);
  TemporaryFileWatch watch;
  std::string temporary;
  int fd = -1;
  for (int attempt = 1; fd < 0; ++attempt) {
    temporary = InFolder(folder, TemporaryFileName());
    if (!watch.Arm(temporary)) throw EFCreateError(shown);
    // A new file is created as any other, so the umask and the folder's default ACL apply; a
    // replacement starts private and takes the old file's mode below.
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
              existing ? 0600 : 0666);
    const int error = errno;
    // Held until the file is renamed into place: a later save tells a file left by a program
    // that ended halfway from one still being written by the lock. Where the file system has
    // no locks, the file's age alone tells them apart.
    if (fd >= 0) {
      flock(fd, LOCK_EX | LOCK_NB);
      break;
    }
    watch.Disarm();
    if (error != EEXIST || attempt == kTemporaryNameAttempts) throw EFCreateError(shown);
  }
  bool ok = true;
  if (existing) {
    struct stat made {};
    bool ownerKept = fstat(fd, &made) == 0;
    mode_t mode = existing->st_mode & 07777;
    if (ownerKept && (made.st_uid != existing->st_uid || made.st_gid != existing->st_gid) &&
        fchown(fd, existing->st_uid, existing->st_gid) != 0) {
      // The user's own file in a group they are no longer in: replacing it, which hands it to
      // their group, beats writing into it, which a full disk turns into a damaged file. The
      // new group gets no more than everyone else has.
      if (made.st_uid == existing->st_uid)
        mode = WithGroupAsOthers(mode);
      else
        ownerKept = false;
    }
    if (!ownerKept) {
      close(fd);
      unlink(temporary.c_str());
      return Replaced::kOwnerCannotBeKept;
    }
    // After the owner: changing it clears the set-user-ID and set-group-ID bits.
    ok = fchmod(fd, mode) == 0;
  }
  ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
  // Renamed while still open, so still locked: no other save can take it for a stale one.
  ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    close(fd);
    unlink(temporary.c_str());
    throw EFCreateError(shown);
  }
  watch.Disarm();
  // The content was flushed before the rename, so this can hardly fail; if it does, nobody can
  // say what the file now holds.
  if (close(fd) != 0) throw EFHalfWrittenError(shown);
  SyncFolder(folder);
  return Replaced::kYes;
}

}  // namespace

void RandomBytes(unsigned char* bytes, size_t size) {
  if (getrandom(bytes, size, GRND_NONBLOCK) == static_cast<ssize_t>(size)) return;
  static std::atomic<unsigned long long> counter{0};
  unsigned long long mix =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<unsigned long long>(getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ULL);
  for (size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<unsigned char>(mix);
    mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
    mix ^= mix >> 29;
  }
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string target = FollowLinks(path);
  RemoveStaleTemporaryFiles(FolderOf(target), target);
  struct stat existing {};
  if (lstat(target.c_str(), &existing) != 0) {
    if (errno != ENOENT) throw EFCreateError(path);
    ReplaceThroughTemporary(target, nullptr, bytes, path);
    return;
  }
  // A read-only file says "keep me"; a rename would only need the folder's permission, so ask
  // about the file itself. Devices and FIFOs are no place for our files.
  if (!S_ISREG(existing.st_mode) || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    throw EFCreateError(path);
  const bool folderWritable =
      faccessat(AT_FDCWD, FolderOf(target).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  if (existing.st_nlink > 1 || !folderWritable ||
      ReplaceThroughTemporary(target, &existing, bytes, path) == Replaced::kOwnerCannotBeKept)
    WriteInPlace(target, bytes, path);
}

}  // namespace tarnwick::toolkit
