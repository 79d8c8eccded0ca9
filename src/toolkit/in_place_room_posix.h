// Claiming the room a file needs before it is written in place.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace tarnwick::toolkit {

enum class Room {
  kReserved,
  // Not there (a full disk, a quota, a limit on the size of a file): the file is as it was.
  kMissing,
  // Not there, and the file could not be cut back to its old size after growing it: its old
  // content is whole but followed by zeros.
  kMissingAndFileGrown,
};

// Makes sure the open file fd, of oldSize bytes, can take size bytes written over it from its
// start without running out of room, changing nothing it holds where the file system allows.
Room ReserveRoom(int fd, off_t oldSize, size_t size);

}  // namespace tarnwick::toolkit
