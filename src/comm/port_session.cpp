#include "comm/port_session.h"

#include <unistd.h>

#include <utility>

namespace tarnwick::comm {

thread_local HandlerOpening tHandlerOpening;

namespace {

void Signal(int eventFd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = ::write(eventFd, &one, sizeof one);
}

}  // namespace

PortSession::~PortSession() {
  if (closeFd >= 0) ::close(closeFd);
  if (kickFd >= 0) ::close(kickFd);
}

void PortSession::SignalClosing() const {
  Signal(closeFd);
}

void PortSession::Kick() const {
  Signal(kickFd);
}

void PortSession::TakeKick() const {
  std::uint64_t value = 0;
  [[maybe_unused]] ssize_t ignored = ::read(kickFd, &value, sizeof value);
}

PortUse::PortUse(std::shared_ptr<PortSession> session) : session_(std::move(session)) {
  if (!session_) return;
  std::lock_guard lock(session_->mu);
  held_ = session_->active;
  if (held_) ++session_->inUse;
}

PortUse::~PortUse() {
  if (!held_) return;
  std::lock_guard lock(session_->mu);
  if (--session_->inUse == 0) session_->idle.notify_all();
}

}  // namespace tarnwick::comm
