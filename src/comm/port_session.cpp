#include "comm/port_session.h"

#include <utility>

namespace tarnwick::comm {

thread_local HandlerOpening tHandlerOpening;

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
