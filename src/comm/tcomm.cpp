#include "comm/tcomm.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

#include "comm/deadline.h"
#include "comm/port_access.h"
#include "comm/port_assignment.h"
#include "comm/port_session.h"
#include "comm/port_watch.h"

namespace tarnwick::comm {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReadTimeout = std::chrono::milliseconds(1000);
constexpr auto kWriteTimeout = std::chrono::milliseconds(1000);
// The driver has no wake-up for "n bytes free" in the output queue.
constexpr int kRoomRecheckMs = 5;

// Closes a half-opened port on the way out of a failed Open.
class OpenedPort {
 public:
  explicit OpenedPort(int fd) : fd_(fd) {}
  ~OpenedPort() {
    if (fd_ < 0) return;
    if (exclusive) ioctl(fd_, TIOCNXCL);
    ::close(fd_);
  }
  OpenedPort(const OpenedPort&) = delete;
  OpenedPort& operator=(const OpenedPort&) = delete;
  int Release() { return std::exchange(fd_, -1); }
  bool exclusive = false;

 private:
  int fd_;
};

}  // namespace

std::string PortPath(int port) {
  return ChosenPort(port).path;
}

TComm::TComm() = default;

TComm::~TComm() {
  Close();
  std::vector<std::unique_ptr<TCommWatch>> watches;
  {
    std::lock_guard lock(mutex_);
    watches.swap(retired_);
  }
  for (auto& watch : watches)
    watch->Disown();
  // Waits for a handler that still holds a reference to this object.
  watches.clear();
}

void TComm::Open() {
  std::lock_guard lock(mutex_);
  if (session_) return;
  ReapWatchersLocked();

  auto session = std::make_shared<PortSession>();
  session->closeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (session->closeFd < 0) throw ECommOpenError(-2);
  session->kickFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (session->kickFd < 0) throw ECommOpenError(-3);

  const std::string path = PortPath(port_);
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  const auto failed = [&path](std::int32_t code, int systemError) {
    return ECommOpenError(code, OpenFailureDetail(path, systemError));
  };
  if (fd < 0) throw failed(-1, errno);
  OpenedPort port(fd);
  // flock holds even against root, for whom TIOCEXCL is no barrier; it is
  // what tells us another program has the port.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) throw failed(-1, errno);
  if (ioctl(fd, TIOCEXCL) == 0) {
    port.exclusive = true;
  } else if (!NotSupported(errno)) {
    throw failed(errno, errno);
  }
  int lines = 0;
  session->modemLines = ioctl(fd, TIOCMGET, &lines) == 0 || !NotSupported(errno);
  if (tcflush(fd, TCIOFLUSH) != 0) throw failed(errno, errno);
  if (const int error = ApplyLine(fd, line_, session->modemLines)) throw failed(error, error);
  if (const int error = SetDtr(fd, true)) throw failed(error, error);

  session->fd = fd;
  session->active = true;
  session->owner = this;
  session->eventMask = eventMask_.Bits();
  try {
    watch_ = std::make_unique<TCommWatch>(session);
  } catch (const std::system_error& e) {
    session->fd = -1;
    throw ECommOpenError(e.code().value());
  }
  port.Release();
  session_ = std::move(session);
}

void TComm::Close() {
  std::lock_guard lock(mutex_);
  if (!session_ || StaleHandler()) return;
  const std::shared_ptr<PortSession> session = std::move(session_);
  {
    std::unique_lock sessionLock(session->mu);
    session->active = false;
    session->SignalClosing();
    session->idle.wait(sessionLock, [&session] { return session->inUse == 0; });
  }
  // No thread uses the descriptor any more; the calls below may fail on a
  // device that has gone, which changes nothing.
  const int fd = std::exchange(session->fd, -1);
  // Bytes a Write reported as sent must reach the line before DTR drops
  // and the queues are purged; only a queue that flow control holds shut
  // past the write time-out is thrown away.
  const bool drained = DrainOutput(fd, kWriteTimeout);
  SetDtr(fd, false);
  tcflush(fd, drained ? TCIFLUSH : TCIOFLUSH);
  // Exclusive mode outlives the descriptor on some drivers and would lock
  // out the next non-root open.
  ioctl(fd, TIOCNXCL);
  ::close(fd);
  if (watch_) retired_.push_back(std::move(watch_));
  ReapWatchersLocked();
}

bool TComm::Opened() const {
  std::lock_guard lock(mutex_);
  return session_ != nullptr;
}

bool TComm::Watching() const {
  std::lock_guard lock(mutex_);
  return session_ && session_->watching;
}

std::size_t TComm::Read(void* buffer, std::size_t size) {
  PortUse use(CurrentSession());
  if (!use) throw ECommError(kCommNotOpenText);
  PortSession& s = *use;
  auto* out = static_cast<unsigned char*>(buffer);
  const auto deadline = Clock::now() + kReadTimeout;
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(s.fd, out + got, size - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      s.bytesRead += static_cast<std::uint64_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      const int wait = RemainingMs(deadline);
      if (wait == 0) break;
      pollfd fds[2] = {{s.fd, POLLIN, 0}, {s.closeFd, POLLIN, 0}};
      if (poll(fds, 2, wait) < 0 && errno != EINTR) throw ECommReadWriteError(errno);
      // Closed under us: hand back what came.
      if (fds[1].revents != 0) break;
      continue;
    }
    // read() == 0 or EIO: the device has gone. Returning nothing instead
    // would send a caller that reads until an answer is complete round in
    // a tight loop.
    const int error = n == 0 ? EIO : errno;
    if (error == EIO) s.gone = true;
    if (got > 0) break;  // the next call reports it
    throw ECommReadWriteError(error);
  }
  return got;
}

void TComm::Write(const void* buffer, std::size_t size) {
  std::shared_ptr<PortSession> session;
  std::size_t limit = 0;
  {
    std::lock_guard lock(mutex_);
    if (!StaleHandler()) session = session_;
    limit = outQueueSize_;
  }
  PortUse use(std::move(session));
  if (!use) throw ECommError(kCommNotOpenText);
  if (size > limit) throw ECommError(kCommBlockTooLongText);
  PortSession& s = *use;
  const auto deadline = Clock::now() + kWriteTimeout;
  const auto fail = [&s](int error) {
    if (error == EIO) s.gone = true;
    return ECommReadWriteError(error);
  };

  // Wait until the output queue has room for the whole block. The driver
  // has no wake-up for "n bytes free", so look again every few ms.
  for (;;) {
    int queued = 0;
    if (ioctl(s.fd, TIOCOUTQ, &queued) != 0) {
      if (!NotSupported(errno)) throw fail(errno);
      queued = 0;
    }
    const std::size_t used = std::min(static_cast<std::size_t>(std::max(queued, 0)), limit);
    if (limit - used >= size) break;
    const int wait = RemainingMs(deadline);
    if (wait == 0) throw fail(ETIMEDOUT);
    pollfd closing{s.closeFd, POLLIN, 0};
    poll(&closing, 1, std::min(wait, kRoomRecheckMs));
    if (closing.revents != 0) throw ECommError(kCommNotOpenText);
  }

  const auto* in = static_cast<const unsigned char*>(buffer);
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t n = ::write(s.fd, in + sent, size - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // Flow control that never lets the bytes out must not freeze the
      // caller, and a block cut short must not pass for a sent one.
      const int wait = RemainingMs(deadline);
      if (wait == 0) throw fail(ETIMEDOUT);
      pollfd fds[2] = {{s.fd, POLLOUT, 0}, {s.closeFd, POLLIN, 0}};
      if (poll(fds, 2, wait) < 0 && errno != EINTR) throw fail(errno);
      if (fds[1].revents != 0) throw ECommError(kCommNotOpenText);
      continue;
    }
    throw fail(n < 0 ? errno : EIO);
  }
  if (TCommEventMask::FromBits(s.eventMask).Contains(evTxempty)) {
    s.transmitPending = true;
    s.Kick();
  }
}

void TComm::WriteString(const std::string& text) {
  Write(text.data(), text.size());
}

std::size_t TComm::InQueueCount() const {
  PortUse use(CurrentSession());
  int queued = 0;
  if (!use || ioctl(use->fd, FIONREAD, &queued) != 0 || queued < 0) return 0;
  return static_cast<std::size_t>(queued);
}

std::size_t TComm::OutQueueCount() const {
  PortUse use(CurrentSession());
  int queued = 0;
  if (!use || ioctl(use->fd, TIOCOUTQ, &queued) != 0 || queued < 0) return 0;
  return static_cast<std::size_t>(queued);
}

bool TComm::StaleHandler() const {
  return tHandlerOpening.owner == this && tHandlerOpening.session != session_.get();
}

std::shared_ptr<PortSession> TComm::CurrentSession() const {
  std::lock_guard lock(mutex_);
  if (StaleHandler()) return nullptr;
  return session_;
}

void TComm::ApplyLineSettingsLocked() {
  PortUse use(session_);
  if (!use) return;
  if (const int error = ApplyLine(use->fd, line_, use->modemLines)) {
    if (error == EIO) use->gone = true;
    throw ECommReadWriteError(error);
  }
}

void TComm::ReapWatchersLocked() {
  std::erase_if(retired_,
                [](const std::unique_ptr<TCommWatch>& watch) { return watch->Finished(); });
}

void TComm::ReportError(std::exception_ptr error) {
  if (!OnCommError) {
    WriteToStandardError(error);
    return;
  }
  try {
    OnCommError(*this, error);
  } catch (...) {
    WriteToStandardError(std::current_exception());
  }
}

void TComm::DoCommEvent(TCommEventMask events) {
  if (!OnCommEvent || !Opened()) return;
  events = events & EventMask();
  if (!events.Empty()) OnCommEvent(*this, events);
}

void TComm::DoCommReceive() {
  if (!OnCommReceive) return;
  const std::size_t waiting = InQueueCount();
  if (waiting == 0) return;
  OnCommReceive(*this, static_cast<std::uint16_t>(std::min<std::size_t>(waiting, 0xFFFF)));
}

void TComm::DoCommTransmit() {
  if (!OnCommTransmit || !Opened()) return;
  OnCommTransmit(*this, static_cast<std::uint16_t>(std::min<std::size_t>(OutQueueCount(), 0xFFFF)));
}

void TComm::SetEventMask(TCommEventMask mask) {
  std::lock_guard lock(mutex_);
  eventMask_ = mask;
  if (session_) {
    session_->eventMask = mask.Bits();
    session_->Kick();
  }
}

}  // namespace tarnwick::comm
