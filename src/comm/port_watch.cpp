#include "comm/port_watch.h"

#include "comm/tcomm.h"

namespace tarnwick::comm {

namespace {

PortWake WaitForEvents(const std::shared_ptr<PortSession>& session) {
  PortUse use(session);
  if (!use) {
    PortWake closed;
    closed.stop = true;
    return closed;
  }
  PortWake wake = use->device->Wait(*use);
  if (wake.error != 0 && DeviceGone(wake.error)) use->MarkGone(wake.error);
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
  int failure = 0;
  for (;;) {
    const PortWake wake = WaitForEvents(session);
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
    // A Read or Write may have found the device gone before we did; it has
    // reported it already unless it ran on another thread.
    if (session->gone) {
      failure = session->goneError;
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
  if (DeviceGone(error) && session->goneReported.exchange(true)) return;
  Report(session, std::make_exception_ptr(ECommReadWriteError(error)));
}

}  // namespace tarnwick::comm
