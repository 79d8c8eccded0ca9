#include "comm/line_speed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace tarnwick::comm {

int SetCustomLineSpeed(int fd, int rate) {
  struct termios2 settings {};
  if (syscall(SYS_ioctl, fd, TCGETS2, &settings) != 0) return errno;
  settings.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  settings.c_ospeed = static_cast<speed_t>(rate);
  settings.c_ispeed = static_cast<speed_t>(rate);
  if (syscall(SYS_ioctl, fd, TCSETS2, &settings) != 0) return errno;
  return 0;
}

int CurrentLineSpeed(int fd) {
  struct termios2 settings {};
  if (syscall(SYS_ioctl, fd, TCGETS2, &settings) != 0) return -1;
  return static_cast<int>(settings.c_ospeed);
}

}  // namespace tarnwick::comm
