#include "toolkit/in_place_room_posix.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tarnwick::toolkit {

namespace {

// A limit on the size of a file is only met while writing, when the old content is going.
bool WithinFileSizeLimit(size_t size) {
  rlimit limit{};
  return getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
         size <= limit.rlim_cur;
}

// Where every write goes to new blocks, overwriting needs room as much as growing does, and
// nothing reserves it: the free space is the best that can be asked for.
bool CopyOnWriteRoomMissing(int fd, size_t size) {
  constexpr long kBtrfs = 0x9123683E;
  constexpr long kZfs = 0x2FC12FC1;
  constexpr long kBcachefs = static_cast<long>(0xCA451A4E);
  constexpr unsigned long long kMetadataMargin = 1 << 20;
  struct statfs about {};
  if (fstatfs(fd, &about) != 0) return false;
  const long type = static_cast<long>(about.f_type);
  if (type != kBtrfs && type != kZfs && type != kBcachefs) return false;
  const unsigned long long free = static_cast<unsigned long long>(about.f_bavail) *
                                  static_cast<unsigned long long>(about.f_bsize);
  return free < size + kMetadataMargin;
}

// Claims the room by writing zeros past the old end, for file systems that cannot reserve it
// apart from the content; some (NFS) report a full disk only when the data goes out.
bool ZeroFill(int fd, off_t from, off_t to) {
  static const char kZeros[64 * 1024] = {};
  while (from < to) {
    const size_t piece = static_cast<size_t>(std::min<off_t>(to - from, sizeof kZeros));
    const ssize_t n = pwrite(fd, kZeros, piece, from);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    from += n;
  }
  return fsync(fd) == 0;
}

}  // namespace

Room ReserveRoom(int fd, off_t oldSize, size_t size) {
  if (!WithinFileSizeLimit(size)) return Room::kMissing;
  if (size == 0) return Room::kReserved;
  const off_t wanted = static_cast<off_t>(size);
#ifdef __linux__
  if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, wanted) == 0) {
    // Blocks shared with a copy of the file need room of their own before they can be
    // overwritten; where the file system cannot say, the free space has to do.
    const bool unshared =
        fallocate(fd, FALLOC_FL_UNSHARE_RANGE | FALLOC_FL_KEEP_SIZE, 0, wanted) == 0 ||
        (errno != ENOSPC && errno != EDQUOT);
    if (unshared && !CopyOnWriteRoomMissing(fd, size)) return Room::kReserved;
    // Hands back what was reserved past the end, where the file system lets it go.
    ftruncate(fd, oldSize);
    return Room::kMissing;
  }
  if (errno != EOPNOTSUPP && errno != ENOSYS) {
    ftruncate(fd, oldSize);
    return Room::kMissing;
  }
#endif
  if (wanted <= oldSize) return Room::kReserved;
  if (ZeroFill(fd, oldSize, wanted)) return Room::kReserved;
  return ftruncate(fd, oldSize) == 0 ? Room::kMissing : Room::kMissingAndFileGrown;
}

}  // namespace tarnwick::toolkit
