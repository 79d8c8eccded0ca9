#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "comm/comm_errors.h"
#include "comm/deadline.h"
#include "comm/line_settings_posix.h"
#include "comm/port_access.h"
#include "comm/port_device.h"
#include "comm/port_session.h"

namespace tarnwick::comm {

namespace {

using Clock = std::chrono::steady_clock;

// poll() says nothing about new bytes while earlier ones sit unread, so the
// watcher looks at the queue count this often until the handler catches up.
constexpr int kUnreadRecheckMs = 50;
constexpr int kTransmitRecheckMs = 10;
// Linux only offers a blocking wait for modem-line changes; sampling them is
// cheaper than a second thread per port.
constexpr int kLineSampleMs = 100;

constexpr TCommEventMask kLineEvents = {evCts, evDsr, evRlsd, evBreak, evErr, evRing};

struct LineSample {
  int modemBits = 0;
  serial_icounter_struct counts{};
  bool countsKnown = false;
};

LineSample SampleLines(int fd) {
  LineSample sample;
  if (ioctl(fd, TIOCMGET, &sample.modemBits) != 0) sample.modemBits = 0;
  sample.countsKnown = ioctl(fd, TIOCGICOUNT, &sample.counts) == 0;
  return sample;
}

TCommEventMask LineEvents(const LineSample& before, const LineSample& now) {
  TCommEventMask events;
  const int changed = before.modemBits ^ now.modemBits;
  if (changed & TIOCM_CTS) events.Include(evCts);
  if (changed & TIOCM_DSR) events.Include(evDsr);
  if (changed & TIOCM_CD) events.Include(evRlsd);
  if (changed & TIOCM_RI) events.Include(evRing);
  if (before.countsKnown && now.countsKnown) {
    const auto& a = before.counts;
    const auto& b = now.counts;
    if (b.brk != a.brk) events.Include(evBreak);
    if (b.frame != a.frame || b.overrun != a.overrun || b.parity != a.parity ||
        b.buf_overrun != a.buf_overrun) {
      events.Include(evErr);
    }
  }
  return events;
}

void Signal(int eventFd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = ::write(eventFd, &one, sizeof one);
}

// A descriptor closed on the way out unless it is kept.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// What the input queue holds, against the bytes receive events announced.
enum class Unread {
  kNewBytes,       // bytes no receive event announced yet
  kAnnouncedOnly,  // bytes, all of them announced already
  kNothing,        // the queue is empty
  kFailed,         // the queue could not be counted
};

// One wait of the watcher, chosen before it starts: what it looks out for
// and how long it may sleep (-1: until something happens).
struct WaitPlan {
  TCommEventMask mask;
  bool announcedOnly = false;  // unread bytes wait: POLLIN would be no news
  bool transmit = false;       // a Write is owed its empty-queue notice
  bool sampleLines = false;    // modem-line events are asked for
  int timeoutMs = -1;
};

// How the poll() of a wait ended.
enum class Woken {
  kLook,         // something may have happened, or the time-out passed
  kInterrupted,  // a signal: nothing to report, the watcher waits again
  kClosing,      // Close has begun
  kFailed,       // the port failed or has gone
};

class TermiosDevice : public PortDevice {
 public:
  TermiosDevice(int closeFd, int kickFd) : closeFd_(closeFd), kickFd_(kickFd) {}
  ~TermiosDevice() override { Close(); }

  void Attach(int fd, bool exclusive, bool modemLines) {
    fd_ = fd;
    exclusive_ = exclusive;
    modemLines_ = modemLines;
  }

  void SignalClosing() override { Signal(closeFd_.get()); }
  void Kick() override { Signal(kickFd_.get()); }

  int ApplyLine(const LineSettings& line) override {
    return comm::ApplyLine(fd_, line, modemLines_);
  }

  Transfer Read(PortSession& session, unsigned char* buffer, std::size_t size) override;
  Transfer Write(PortSession& session, const unsigned char* buffer, std::size_t size,
                 std::size_t limit) override;
  std::size_t InQueueCount() override { return Queued(FIONREAD); }
  std::size_t OutQueueCount() override { return Queued(TIOCOUTQ); }
  PortWake Wait(PortSession& session) override;

  void Release() override {
    if (fd_ < 0) return;
    // Bytes a Write reported as sent must reach the line before DTR drops
    // and the queues are purged; only a queue that flow control holds shut
    // past the write time-out is thrown away.
    const bool drained = DrainOutput(fd_, kWriteTimeout);
    SetDtr(fd_, false);
    tcflush(fd_, drained ? TCIFLUSH : TCIOFLUSH);
    Close();
  }

 private:
  std::size_t Queued(unsigned long request) const {
    int queued = 0;
    if (ioctl(fd_, request, &queued) != 0 || queued < 0) return 0;
    return static_cast<std::size_t>(queued);
  }
  void Close() {
    if (fd_ < 0) return;
    // Exclusive mode outlives the descriptor on some drivers and would lock
    // out the next non-root open.
    if (exclusive_) ioctl(fd_, TIOCNXCL);
    ::close(std::exchange(fd_, -1));
  }

  Descriptor closeFd_;  // readable from the moment Close starts, never drained
  Descriptor kickFd_;   // the watcher's wake-up
  int fd_ = -1;
  bool exclusive_ = false;
  bool modemLines_ = false;

  // The pieces of Wait. `error` is set to the system's code where they fail.
  Unread LookAtInput(const PortSession& s, int& error);
  WaitPlan PlanWait(const PortSession& s, bool announcedOnly);
  Woken Poll(const WaitPlan& plan, int& error);
  void Collect(PortSession& s, const WaitPlan& plan, PortWake& wake);

  // The watcher's own, between its waits.
  ArrivalCount arrivals_;
  LineSample lines_;
  bool linesSampled_ = false;
};

Transfer TermiosDevice::Read(PortSession&, unsigned char* buffer, std::size_t size) {
  Transfer read;
  const auto deadline = Clock::now() + kReadTimeout;
  while (read.count < size) {
    const ssize_t n = ::read(fd_, buffer + read.count, size - read.count);
    if (n > 0) {
      read.count += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      const int wait = RemainingMs(deadline);
      if (wait == 0) break;
      pollfd fds[2] = {{fd_, POLLIN, 0}, {closeFd_.get(), POLLIN, 0}};
      if (poll(fds, 2, wait) < 0 && errno != EINTR) {
        read.error = errno;
        break;
      }
      // Closed under us: hand back what came.
      if (fds[1].revents != 0) {
        read.closed = true;
        break;
      }
      continue;
    }
    // read() == 0 or EIO: the device has gone.
    read.error = n == 0 ? EIO : errno;
    break;
  }
  return read;
}

Transfer TermiosDevice::Write(PortSession&, const unsigned char* buffer, std::size_t size,
                              std::size_t limit) {
  const auto deadline = Clock::now() + kWriteTimeout;
  Transfer written = WaitForRoom(
      size, limit, deadline, ETIMEDOUT,
      [this](int& error) -> std::size_t {
        int queued = 0;
        if (ioctl(fd_, TIOCOUTQ, &queued) == 0)
          return static_cast<std::size_t>(std::max(queued, 0));
        if (!NotSupported(errno)) error = errno;
        return 0;
      },
      [this](int ms) {
        pollfd closing{closeFd_.get(), POLLIN, 0};
        poll(&closing, 1, ms);
        return closing.revents != 0;
      });
  if (written.error != 0 || written.closed) return written;
  const auto fail = [&written](int error) {
    written.error = error;
    return written;
  };

  while (written.count < size) {
    const ssize_t n = ::write(fd_, buffer + written.count, size - written.count);
    if (n > 0) {
      written.count += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // Flow control that never lets the bytes out must not freeze the
      // caller, and a block cut short must not pass for a sent one.
      const int wait = RemainingMs(deadline);
      if (wait == 0) return fail(ETIMEDOUT);
      pollfd fds[2] = {{fd_, POLLOUT, 0}, {closeFd_.get(), POLLIN, 0}};
      if (poll(fds, 2, wait) < 0 && errno != EINTR) return fail(errno);
      if (fds[1].revents != 0) {
        written.closed = true;
        return written;
      }
      continue;
    }
    return fail(n < 0 ? errno : EIO);
  }
  return written;
}

PortWake TermiosDevice::Wait(PortSession& s) {
  PortWake wake;
  const Unread before = LookAtInput(s, wake.error);
  if (before == Unread::kFailed) return wake;
  if (before == Unread::kNewBytes) {
    wake.receive = true;
    return wake;
  }
  const WaitPlan plan = PlanWait(s, before == Unread::kAnnouncedOnly);
  switch (Poll(plan, wake.error)) {
    case Woken::kLook:
      Collect(s, plan, wake);
      return wake;
    case Woken::kClosing:
      wake.stop = true;
      return wake;
    case Woken::kInterrupted:
    case Woken::kFailed:
      return wake;
  }
  return wake;
}

Unread TermiosDevice::LookAtInput(const PortSession& s, int& error) {
  const std::uint64_t consumed = s.bytesRead;
  int queued = 0;
  if (ioctl(fd_, FIONREAD, &queued) != 0) {
    error = errno;
    return Unread::kFailed;
  }
  if (arrivals_.NewBytes(consumed, static_cast<std::size_t>(std::max(queued, 0)))) {
    return Unread::kNewBytes;
  }
  return queued > 0 ? Unread::kAnnouncedOnly : Unread::kNothing;
}

WaitPlan TermiosDevice::PlanWait(const PortSession& s, bool announcedOnly) {
  WaitPlan plan;
  plan.mask = TCommEventMask::FromBits(s.eventMask);
  plan.announcedOnly = announcedOnly;
  plan.transmit = plan.mask.Contains(evTxempty) && s.transmitPending;
  plan.sampleLines = modemLines_ && !(plan.mask & kLineEvents).Empty();
  // Line events are changes from one sample to the next; a wait that asks
  // for them again after a gap starts from a fresh sample.
  if (plan.sampleLines && !linesSampled_) {
    lines_ = SampleLines(fd_);
    linesSampled_ = true;
  }
  linesSampled_ = plan.sampleLines && linesSampled_;

  const auto shorten = [&plan](int ms) {
    plan.timeoutMs = plan.timeoutMs < 0 ? ms : std::min(plan.timeoutMs, ms);
  };
  if (plan.announcedOnly) shorten(kUnreadRecheckMs);
  if (plan.transmit) shorten(kTransmitRecheckMs);
  if (plan.sampleLines) shorten(kLineSampleMs);
  return plan;
}

Woken TermiosDevice::Poll(const WaitPlan& plan, int& error) {
  // With unread bytes already announced, POLLIN would be true at once and
  // the loop would spin; hang-ups are reported whatever the events asked.
  pollfd fds[3] = {{fd_, static_cast<short>(plan.announcedOnly ? 0 : POLLIN), 0},
                   {closeFd_.get(), POLLIN, 0},
                   {kickFd_.get(), POLLIN, 0}};
  if (poll(fds, 3, plan.timeoutMs) < 0) {
    if (errno == EINTR) return Woken::kInterrupted;
    error = errno;
    return Woken::kFailed;
  }
  if (fds[1].revents != 0) return Woken::kClosing;
  if (fds[2].revents & POLLIN) {
    std::uint64_t value = 0;
    [[maybe_unused]] ssize_t ignored = ::read(kickFd_.get(), &value, sizeof value);
  }
  if (fds[0].revents & POLLNVAL) {
    error = EBADF;
    return Woken::kFailed;
  }
  // The device has gone: a USB adapter pulled out, the far side of a
  // pseudo-terminal closed. Whatever was in flight is lost with it.
  if (fds[0].revents & (POLLHUP | POLLERR)) {
    error = EIO;
    return Woken::kFailed;
  }
  return Woken::kLook;
}

void TermiosDevice::Collect(PortSession& s, const WaitPlan& plan, PortWake& wake) {
  const Unread after = LookAtInput(s, wake.error);
  if (after == Unread::kFailed) return;
  if (after == Unread::kNewBytes) wake.receive = true;
  if (plan.transmit) {
    int queued = 0;
    const bool known = ioctl(fd_, TIOCOUTQ, &queued) == 0;
    if (!known && !NotSupported(errno)) {
      wake.error = errno;
      return;
    }
    if (!known || queued == 0) {
      s.transmitPending = false;
      wake.transmit = true;
    }
  }
  if (plan.sampleLines) {
    const LineSample now = SampleLines(fd_);
    wake.events = LineEvents(lines_, now) & plan.mask;
    lines_ = now;
  }
}

}  // namespace

bool DeviceGone(int error) {
  return error == EIO;
}

std::unique_ptr<PortDevice> PortDevice::Open(const std::string& path, const PortOptions& options) {
  Descriptor closeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (closeFd.get() < 0) throw ECommOpenError(-2);
  Descriptor kickFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (kickFd.get() < 0) throw ECommOpenError(-3);
  auto device = std::make_unique<TermiosDevice>(closeFd.Release(), kickFd.Release());

  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  const auto failed = [&path](std::int32_t code, int systemError) {
    return ECommOpenError(code, OpenFailureDetail(path, systemError));
  };
  if (fd < 0) throw failed(-1, errno);
  // From here on the device closes the descriptor when Open fails.
  device->Attach(fd, false, false);
  // flock holds even against root, for whom TIOCEXCL is no barrier; it is
  // what tells us another program has the port.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) throw failed(-1, errno);
  bool exclusive = false;
  if (ioctl(fd, TIOCEXCL) == 0) {
    exclusive = true;
  } else if (!NotSupported(errno)) {
    throw failed(errno, errno);
  }
  int lines = 0;
  const bool modemLines = ioctl(fd, TIOCMGET, &lines) == 0 || !NotSupported(errno);
  device->Attach(fd, exclusive, modemLines);
  if (tcflush(fd, TCIOFLUSH) != 0) throw failed(errno, errno);
  if (const int error = device->ApplyLine(options.line)) throw failed(error, error);
  if (const int error = SetDtr(fd, true)) throw failed(error, error);
  return device;
}

}  // namespace tarnwick::comm
