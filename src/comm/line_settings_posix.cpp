#include "comm/line_settings_posix.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "comm/deadline.h"
#include "comm/line_speed.h"

namespace tarnwick::comm {

namespace {

constexpr cc_t kXonChar = 0x11;
constexpr cc_t kXoffChar = 0x13;
// A driver may round an odd rate to what its clock divides into.
constexpr int kCustomRateTolerancePercent = 3;
// The driver has no wake-up for an empty output queue.
constexpr int kDrainRecheckMs = 5;

speed_t StandardSpeed(int rate) {
  static constexpr std::pair<int, speed_t> kSpeeds[] = {
      {50, B50},           {75, B75},           {110, B110},         {134, B134},
      {150, B150},         {200, B200},         {300, B300},         {600, B600},
      {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
      {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
      {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
      {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
      {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
      {3500000, B3500000}, {4000000, B4000000},
  };
  for (const auto& [value, speed] : kSpeeds) {
    if (value == rate) return speed;
  }
  return B0;
}

// The character format and flow control of `line` on top of a raw terminal;
// ENOTSUP for a format no UART takes.
int SetFormat(termios& wanted, const LineSettings& line) {
  switch (line.byteSize) {
    case cbs5:
      wanted.c_cflag |= CS5;
      break;
    case cbs6:
      wanted.c_cflag |= CS6;
      break;
    case cbs7:
      wanted.c_cflag |= CS7;
      break;
    case cbs8:
      wanted.c_cflag |= CS8;
      break;
    default:  // four data bits exist on no UART Linux drives
      return ENOTSUP;
  }
  switch (line.parity) {
    case cpbNone:
      break;
    case cpbOdd:
      wanted.c_cflag |= PARENB | PARODD;
      break;
    case cpbEven:
      wanted.c_cflag |= PARENB;
      break;
    case cpbMark:
      wanted.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case cpbSpace:
      wanted.c_cflag |= PARENB | CMSPAR;
      break;
    default:
      return ENOTSUP;
  }
  if (line.parity != cpbNone) wanted.c_iflag |= INPCK;
  // UARTs send 1.5 stop bits for "two" with five data bits, the only case
  // where 1.5 exists.
  if (line.stopBits != csb1) wanted.c_cflag |= CSTOPB;
  if (line.flow.Contains(cfcRtsCts)) wanted.c_cflag |= CRTSCTS;
  if (line.flow.Contains(cfcXonXoff)) {
    wanted.c_iflag |= IXON | IXOFF;
    wanted.c_cc[VSTART] = kXonChar;
    wanted.c_cc[VSTOP] = kXoffChar;
  }
  // Linux has no DTR/DSR handshake; DTR simply stays raised as it does
  // without one.
  return 0;
}

// Drivers drop what they cannot do without a word (RTS/CTS most of all):
// only what reads back is in force.
bool TookEffect(int fd, const termios& wanted, const termios& actual, const LineSettings& line,
                int rate, speed_t speed, bool modemLines) {
  constexpr tcflag_t kControl = CRTSCTS | CLOCAL | CREAD;
  constexpr tcflag_t kInput = IXON | IXOFF | IXANY;
  bool same = (actual.c_cflag & kControl) == (wanted.c_cflag & kControl) &&
              (actual.c_iflag & kInput) == (wanted.c_iflag & kInput) &&
              (actual.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 &&
              (actual.c_oflag & OPOST) == 0;
  if (line.flow.Contains(cfcXonXoff)) {
    same = same && actual.c_cc[VSTART] == kXonChar && actual.c_cc[VSTOP] == kXoffChar;
  }
  // A pseudo-terminal has no wire: it keeps no character format and its
  // speed means nothing, so only a port with modem lines is held to them.
  if (modemLines) {
    constexpr tcflag_t kFormat = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;
    same = same && (actual.c_cflag & kFormat) == (wanted.c_cflag & kFormat);
    if (speed != B0) {
      same = same && cfgetospeed(&actual) == speed && cfgetispeed(&actual) == speed;
    } else {
      const long long got = CurrentLineSpeed(fd);
      same = same && got > 0 &&
             std::llabs(got - rate) * 100 <=
                 static_cast<long long>(rate) * kCustomRateTolerancePercent;
    }
  }
  return same;
}

}  // namespace

bool NotSupported(int error) {
  return error == ENOTTY || error == EINVAL;
}

int ApplyLine(int fd, const LineSettings& line, bool modemLines) {
  termios wanted{};
  if (tcgetattr(fd, &wanted) != 0) return errno;
  cfmakeraw(&wanted);
  wanted.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
  wanted.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  wanted.c_cflag |= CLOCAL | CREAD;
  wanted.c_cc[VMIN] = 1;
  wanted.c_cc[VTIME] = 0;
  if (const int error = SetFormat(wanted, line)) return error;

  const int rate = line.Rate();
  if (rate <= 0) return EINVAL;
  const speed_t speed = StandardSpeed(rate);
  if (speed != B0) {
    cfsetispeed(&wanted, speed);
    cfsetospeed(&wanted, speed);
  }
  if (tcsetattr(fd, TCSANOW, &wanted) != 0) return errno;
  if (speed == B0) {
    if (const int error = SetCustomLineSpeed(fd, rate)) return error;
  }
  termios actual{};
  if (tcgetattr(fd, &actual) != 0) return errno;
  return TookEffect(fd, wanted, actual, line, rate, speed, modemLines) ? 0 : ENOTSUP;
}

int SetDtr(int fd, bool raised) {
  int bits = TIOCM_DTR;
  if (ioctl(fd, raised ? TIOCMBIS : TIOCMBIC, &bits) != 0 && !NotSupported(errno)) return errno;
  return 0;
}

bool DrainOutput(int fd, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int queued = 0;
    if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return true;
    const int wait = RemainingMs(deadline);
    if (wait == 0) return false;
    poll(nullptr, 0, std::min(wait, kDrainRecheckMs));
  }
}

}  // namespace tarnwick::comm
