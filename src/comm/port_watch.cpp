#include "comm/port_watch.h"

#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>

#include "comm/line_settings.h"
#include "comm/tcomm.h"

namespace tarnwick::comm {

namespace {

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

// What woke the watcher.
struct Wake {
  bool stop = false;
  int error = 0;
  bool receive = false;
  bool transmit = false;
  TCommEventMask events;
};

// What the watcher remembers between waits.
struct WatchState {
  std::uint64_t notifiedArrived = 0;
  LineSample lines;
  bool linesSampled = false;
};

Wake WaitForEvents(const std::shared_ptr<PortSession>& session, WatchState& state) {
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
  if (fds[2].revents & POLLIN) s.TakeKick();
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

}  // namespace

TCommWatch::TCommWatch(std::shared_ptr<PortSession> session) : session_(std::move(session)) {
  session_->watching = true;
  thread_ = std::thread(&TCommWatch::Run, session_);
}

TCommWatch::~TCommWatch() {
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void TCommWatch::Disown() {
  std::lock_guard lock(session_->mu);
  session_->owner = nullptr;
}

void TCommWatch::Run(std::shared_ptr<PortSession> session) {
  WatchState state;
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
  } else {
    WriteToStandardError(error);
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

}  // namespace tarnwick::comm
