#include "comm/tcomm.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "comm/line_speed.h"
#include "comm/port_access.h"
#include "comm/port_assignment.h"

namespace tarnwick::comm {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReadTimeout = std::chrono::milliseconds(1000);
constexpr auto kWriteTimeout = std::chrono::milliseconds(1000);
// poll() says nothing about new bytes while earlier ones sit unread, so the
// watcher looks at the queue count this often until the handler catches up.
constexpr int kUnreadRecheckMs = 50;
constexpr int kTransmitRecheckMs = 10;
// Linux only offers a blocking wait for modem-line changes; sampling them is
// cheaper than a second thread per port.
constexpr int kLineSampleMs = 100;
constexpr int kRoomRecheckMs = 5;
constexpr cc_t kXonChar = 0x11;
constexpr cc_t kXoffChar = 0x13;
// A driver may round an odd rate to what its clock divides into.
constexpr int kCustomRateTolerancePercent = 3;

constexpr TCommEventMask kLineEvents = {evCts, evDsr, evRlsd, evBreak, evErr, evRing};

// Pseudo-terminals and some adapters have no modem lines: not a failure.
bool NotSupported(int error) {
  return error == ENOTTY || error == EINVAL;
}

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<long long>(left, INT_MAX));
}

void Signal(int eventFd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = ::write(eventFd, &one, sizeof one);
}

void Drain(int eventFd) {
  std::uint64_t value = 0;
  [[maybe_unused]] ssize_t ignored = ::read(eventFd, &value, sizeof value);
}

int SetDtr(int fd, bool raised) {
  int bits = TIOCM_DTR;
  if (ioctl(fd, raised ? TIOCMBIS : TIOCMBIC, &bits) != 0 && !NotSupported(errno)) return errno;
  return 0;
}

// Waits up to the write time-out for the output queue to empty.
bool DrainOutput(int fd) {
  const auto deadline = Clock::now() + kWriteTimeout;
  for (;;) {
    int queued = 0;
    if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return true;
    const int wait = RemainingMs(deadline);
    if (wait == 0) return false;
    poll(nullptr, 0, std::min(wait, kRoomRecheckMs));
  }
}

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

// State of one opening, shared by the component, its watcher and every
// Read/Write in progress, so whichever of them finishes last frees it.
struct PortSession {
  ~PortSession() {
    if (closeFd >= 0) ::close(closeFd);
    if (kickFd >= 0) ::close(kickFd);
  }

  int fd = -1;
  // Readable from the moment Close starts; never drained, so every waiter
  // sees it.
  int closeFd = -1;
  // Wakes the watcher to look again (event mask changed, bytes sent).
  int kickFd = -1;
  bool modemLines = false;

  std::mutex mu;
  std::condition_variable idle;
  bool active = false;
  int inUse = 0;
  TComm* owner = nullptr;

  std::atomic<bool> watching{false};
  std::atomic<bool> gone{false};
  std::atomic<bool> goneReported{false};
  std::atomic<bool> transmitPending{false};
  std::atomic<std::uint32_t> eventMask{0};
  // Everything ever read through Read; with the queue count it tells the
  // watcher whether bytes are new or merely still unread.
  std::atomic<std::uint64_t> bytesRead{0};
};

// The opening whose handler this watcher thread is running, if any. A handler
// that outlives its opening (the window thread closed the port and opened it
// again meanwhile) must not read, write or close the new opening: to it the
// port is closed.
struct HandlerOpening {
  const TComm* owner = nullptr;
  const PortSession* session = nullptr;
};
thread_local HandlerOpening tHandlerOpening;

namespace {

// Holds the descriptor of an open port for one operation. Close waits until
// no PortUse is left, so the descriptor is never closed (and its number
// reused) under a thread that is still using it.
class PortUse {
 public:
  explicit PortUse(std::shared_ptr<PortSession> session) : session_(std::move(session)) {
    if (!session_) return;
    std::lock_guard lock(session_->mu);
    held_ = session_->active;
    if (held_) ++session_->inUse;
  }
  ~PortUse() {
    if (!held_) return;
    std::lock_guard lock(session_->mu);
    if (--session_->inUse == 0) session_->idle.notify_all();
  }
  PortUse(const PortUse&) = delete;
  PortUse& operator=(const PortUse&) = delete;

  explicit operator bool() const { return held_; }
  PortSession* operator->() const { return session_.get(); }
  PortSession& operator*() const { return *session_; }

 private:
  std::shared_ptr<PortSession> session_;
  bool held_ = false;
};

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

}  // namespace

// The watcher of one opening. It waits on the port and on the session's
// close signal, and calls the owner's Do* operations for what it saw.
class TCommWatch {
 public:
  explicit TCommWatch(std::shared_ptr<PortSession> session) : session_(std::move(session)) {
    session_->watching = true;
    thread_ = std::thread(&TCommWatch::Run, session_);
  }
  ~TCommWatch() {
    if (!thread_.joinable()) return;
    // A component destroyed from its own handler cannot wait for itself; the
    // thread then finishes alone, touching only the session it shares.
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }
  TCommWatch(const TCommWatch&) = delete;
  TCommWatch& operator=(const TCommWatch&) = delete;

  bool Finished() const { return !session_->watching; }
  void Disown() {
    std::lock_guard lock(session_->mu);
    session_->owner = nullptr;
  }

 private:
  struct Wake {
    bool stop = false;
    int error = 0;
    bool receive = false;
    bool transmit = false;
    TCommEventMask events;
  };

  struct State {
    std::uint64_t notifiedArrived = 0;
    LineSample lines;
    bool linesSampled = false;
  };

  static void Run(std::shared_ptr<PortSession> session);
  static Wake WaitForEvents(const std::shared_ptr<PortSession>& session, State& state);
  template <typename Call>
  static bool Dispatch(const std::shared_ptr<PortSession>& session, Call call);
  static void Report(const std::shared_ptr<PortSession>& session, std::exception_ptr error);
  static void ReportFailure(const std::shared_ptr<PortSession>& session, int error);

  std::shared_ptr<PortSession> session_;
  std::thread thread_;
};

void TCommWatch::Run(std::shared_ptr<PortSession> session) {
  State state;
  int failure = 0;
  for (;;) {
    const Wake wake = WaitForEvents(session, state);
    if (wake.stop) break;
    if (wake.error != 0) {
      failure = wake.error;
      break;
    }
    if (wake.receive && !Dispatch(session, [](TComm& comm) { comm.DoCommReceive(); })) break;
    if (wake.transmit && !Dispatch(session, [](TComm& comm) { comm.DoCommTransmit(); })) break;
    if (!wake.events.Empty() &&
        !Dispatch(session, [&wake](TComm& comm) { comm.DoCommEvent(wake.events); })) {
      break;
    }
    // A handler's Read may have found the device gone before we did.
    if (session->gone) {
      failure = EIO;
      break;
    }
  }
  if (failure != 0) ReportFailure(session, failure);
  session->watching = false;
}

TCommWatch::Wake TCommWatch::WaitForEvents(const std::shared_ptr<PortSession>& session,
                                           State& state) {
  Wake wake;
  PortUse use(session);
  if (!use) {
    wake.stop = true;
    return wake;
  }
  PortSession& s = *use;
  const auto failed = [&s, &wake](int error) {
    if (error == EIO) s.gone = true;
    wake.error = error;
    return wake;
  };

  // Bytes read so far plus bytes waiting: everything that ever arrived.
  // bytesRead is taken first so a concurrent Read can only make the sum too
  // small, which delays a notice by one recheck but never invents one.
  std::uint64_t arrived = 0;
  const auto newBytesWaiting = [&s, &state, &arrived]() -> int {
    const std::uint64_t consumed = s.bytesRead;
    int queued = 0;
    if (ioctl(s.fd, FIONREAD, &queued) != 0) return -errno;
    arrived = consumed + static_cast<std::uint64_t>(queued);
    if (queued > 0 && arrived > state.notifiedArrived) return 1;
    return queued > 0 ? 0 : 2;  // 0: only old bytes unread; 2: queue empty
  };

  const int before = newBytesWaiting();
  if (before < 0) return failed(-before);
  if (before == 1) {
    state.notifiedArrived = arrived;
    wake.receive = true;
    return wake;
  }

  const TCommEventMask mask = TCommEventMask::FromBits(s.eventMask);
  const bool wantTransmit = mask.Contains(evTxempty) && s.transmitPending;
  const bool sampleLines = s.modemLines && !(mask & kLineEvents).Empty();
  if (sampleLines && !state.linesSampled) {
    state.lines = SampleLines(s.fd);
    state.linesSampled = true;
  }
  state.linesSampled = sampleLines && state.linesSampled;

  int timeout = -1;
  const auto shorten = [&timeout](int ms) { timeout = timeout < 0 ? ms : std::min(timeout, ms); };
  const bool unreadOnly = before == 0;
  if (unreadOnly) shorten(kUnreadRecheckMs);
  if (wantTransmit) shorten(kTransmitRecheckMs);
  if (sampleLines) shorten(kLineSampleMs);

  // With unread bytes already announced, POLLIN would be true at once and
  // the loop would spin; hang-ups are reported whatever the events asked.
  pollfd fds[3] = {{s.fd, static_cast<short>(unreadOnly ? 0 : POLLIN), 0},
                   {s.closeFd, POLLIN, 0},
                   {s.kickFd, POLLIN, 0}};
  if (poll(fds, 3, timeout) < 0) {
    if (errno == EINTR) return wake;
    return failed(errno);
  }
  if (fds[1].revents != 0) {
    wake.stop = true;
    return wake;
  }
  if (fds[2].revents & POLLIN) Drain(s.kickFd);
  if (fds[0].revents & POLLNVAL) return failed(EBADF);
  // The device has gone: a USB adapter pulled out, the far side of a
  // pseudo-terminal closed. Whatever was in flight is lost with it.
  if (fds[0].revents & (POLLHUP | POLLERR)) return failed(EIO);

  const int after = newBytesWaiting();
  if (after < 0) return failed(-after);
  if (after == 1) {
    state.notifiedArrived = arrived;
    wake.receive = true;
  }
  if (wantTransmit) {
    int queued = 0;
    const bool known = ioctl(s.fd, TIOCOUTQ, &queued) == 0;
    if (!known && !NotSupported(errno)) return failed(errno);
    if (!known || queued == 0) {
      s.transmitPending = false;
      wake.transmit = true;
    }
  }
  if (sampleLines) {
    const LineSample now = SampleLines(s.fd);
    wake.events = LineEvents(state.lines, now) & mask;
    state.lines = now;
  }
  return wake;
}

template <typename Call>
bool TCommWatch::Dispatch(const std::shared_ptr<PortSession>& session, Call call) {
  TComm* owner = nullptr;
  {
    std::lock_guard lock(session->mu);
    if (!session->active || session->owner == nullptr) return false;
    owner = session->owner;
  }
  const HandlerOpening outer = tHandlerOpening;
  tHandlerOpening = {owner, session.get()};
  struct Restore {
    HandlerOpening saved;
    ~Restore() { tHandlerOpening = saved; }
  } restore{outer};
  try {
    call(*owner);
  } catch (const ECommError&) {
    bool active = false;
    {
      std::lock_guard lock(session->mu);
      active = session->active;
    }
    // A handler whose port was closed under it has nothing to tell anyone.
    if (!active) return false;
    if (session->gone) {
      if (!session->goneReported.exchange(true)) Report(session, std::current_exception());
    } else {
      Report(session, std::current_exception());
    }
  } catch (...) {
    Report(session, std::current_exception());
  }
  return true;
}

void TCommWatch::Report(const std::shared_ptr<PortSession>& session, std::exception_ptr error) {
  TComm* owner = nullptr;
  {
    std::lock_guard lock(session->mu);
    owner = session->owner;
  }
  if (owner != nullptr) {
    owner->ReportError(error);
    return;
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "unknown error on the serial watcher thread\n");
  }
}

void TCommWatch::ReportFailure(const std::shared_ptr<PortSession>& session, int error) {
  {
    std::lock_guard lock(session->mu);
    if (!session->active) return;
  }
  if (error == EIO && session->goneReported.exchange(true)) return;
  Report(session, std::make_exception_ptr(ECommReadWriteError(error)));
}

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
    Signal(session->closeFd);
    session->idle.wait(sessionLock, [&session] { return session->inUse == 0; });
  }
  // No thread uses the descriptor any more; the calls below may fail on a
  // device that has gone, which changes nothing.
  const int fd = std::exchange(session->fd, -1);
  // Bytes a Write reported as sent must reach the line before DTR drops
  // and the queues are purged; only a queue that flow control holds shut
  // past the write time-out is thrown away.
  const bool drained = DrainOutput(fd);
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
    Signal(s.kickFd);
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

int TComm::ApplyLine(int fd, const LineSettings& line, bool modemLines) {
  termios wanted{};
  if (tcgetattr(fd, &wanted) != 0) return errno;
  cfmakeraw(&wanted);
  wanted.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
  wanted.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  wanted.c_cflag |= CLOCAL | CREAD;
  wanted.c_cc[VMIN] = 1;
  wanted.c_cc[VTIME] = 0;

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

  const int rate = line.baudRate == -1 ? line.baudRateUserDefined : line.baudRate;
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

  // Drivers drop what they cannot do without a word (RTS/CTS most of all):
  // only what reads back is in force.
  termios actual{};
  if (tcgetattr(fd, &actual) != 0) return errno;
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
  return same ? 0 : ENOTSUP;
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
  try {
    if (OnCommError) {
      OnCommError(*this, error);
      return;
    }
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "unknown error on the serial watcher thread\n");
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

std::uint8_t TComm::Port() const {
  std::lock_guard lock(mutex_);
  return port_;
}

void TComm::SetPort(std::uint8_t port) {
  std::lock_guard lock(mutex_);
  port_ = port;
}

std::int32_t TComm::BaudRateUserDefined() const {
  std::lock_guard lock(mutex_);
  return line_.baudRateUserDefined;
}

void TComm::SetBaudRateUserDefined(std::int32_t rate) {
  std::lock_guard lock(mutex_);
  line_.baudRateUserDefined = rate;
}

std::uint16_t TComm::InQueueSize() const {
  std::lock_guard lock(mutex_);
  return inQueueSize_;
}

void TComm::SetInQueueSize(std::uint16_t size) {
  std::lock_guard lock(mutex_);
  inQueueSize_ = size;
}

std::uint16_t TComm::OutQueueSize() const {
  std::lock_guard lock(mutex_);
  return outQueueSize_;
}

void TComm::SetOutQueueSize(std::uint16_t size) {
  std::lock_guard lock(mutex_);
  outQueueSize_ = size;
}

std::int32_t TComm::BaudRate() const {
  std::lock_guard lock(mutex_);
  return line_.baudRate;
}

void TComm::SetBaudRate(std::int32_t rate) {
  std::lock_guard lock(mutex_);
  line_.baudRate = rate;
  ApplyLineSettingsLocked();
}

TCommParityBits TComm::ParityBits() const {
  std::lock_guard lock(mutex_);
  return line_.parity;
}

void TComm::SetParityBits(TCommParityBits parity) {
  std::lock_guard lock(mutex_);
  line_.parity = parity;
  ApplyLineSettingsLocked();
}

TCommByteSize TComm::ByteSize() const {
  std::lock_guard lock(mutex_);
  return line_.byteSize;
}

void TComm::SetByteSize(TCommByteSize size) {
  std::lock_guard lock(mutex_);
  line_.byteSize = size;
  ApplyLineSettingsLocked();
}

TCommStopBits TComm::StopBits() const {
  std::lock_guard lock(mutex_);
  return line_.stopBits;
}

void TComm::SetStopBits(TCommStopBits stopBits) {
  std::lock_guard lock(mutex_);
  line_.stopBits = stopBits;
  ApplyLineSettingsLocked();
}

TCommFlowControls TComm::FlowControls() const {
  std::lock_guard lock(mutex_);
  return line_.flow;
}

void TComm::SetFlowControls(TCommFlowControls flow) {
  std::lock_guard lock(mutex_);
  line_.flow = flow;
  ApplyLineSettingsLocked();
}

// Linux chooses its own XON/XOFF thresholds, so the two notify sizes are
// kept but have nothing to set on the line.
std::int32_t TComm::ReceiveNotifySize() const {
  std::lock_guard lock(mutex_);
  return receiveNotifySize_;
}

void TComm::SetReceiveNotifySize(std::int32_t size) {
  std::lock_guard lock(mutex_);
  receiveNotifySize_ = size;
}

std::int32_t TComm::SendNotifySize() const {
  std::lock_guard lock(mutex_);
  return sendNotifySize_;
}

void TComm::SetSendNotifySize(std::int32_t size) {
  std::lock_guard lock(mutex_);
  sendNotifySize_ = size;
}

TCommEventMask TComm::EventMask() const {
  std::lock_guard lock(mutex_);
  return eventMask_;
}

void TComm::SetEventMask(TCommEventMask mask) {
  std::lock_guard lock(mutex_);
  eventMask_ = mask;
  if (session_) {
    session_->eventMask = mask.Bits();
    Signal(session_->kickFd);
  }
}

}  // namespace tarnwick::comm
