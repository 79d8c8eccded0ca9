#include "comm/tcomm.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "comm/port_assignment.h"
#include "comm/port_session.h"
#include "comm/port_watch.h"

namespace tarnwick::comm {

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
  session->device = PortDevice::Open(PortPath(port_), {line_, inQueueSize_, outQueueSize_});
  session->active = true;
  session->owner = this;
  session->eventMask = eventMask_.Bits();
  try {
    watch_ = std::make_unique<TCommWatch>(session);
  } catch (const std::system_error& e) {
    throw ECommOpenError(e.code().value());
  }
  session_ = std::move(session);
}

void TComm::Close() {
  std::lock_guard lock(mutex_);
  if (!session_ || StaleHandler()) return;
  const std::shared_ptr<PortSession> session = std::move(session_);
  {
    std::unique_lock sessionLock(session->mu);
    session->active = false;
    session->device->SignalClosing();
    session->idle.wait(sessionLock, [&session] { return session->inUse == 0; });
  }
  // No thread uses the device any more.
  session->device->Release();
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
  const Transfer read = s.device->Read(s, static_cast<unsigned char*>(buffer), size);
  s.bytesRead += read.count;
  if (read.error == 0) return read.count;
  // A device that has gone answers every read at once with nothing:
  // returning nothing would send a caller that reads until an answer is
  // complete round in a tight loop.
  if (DeviceGone(read.error)) s.MarkGone(read.error);
  if (read.count > 0) return read.count;  // the next call reports it
  throw ECommReadWriteError(read.error);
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
  const Transfer written =
      s.device->Write(s, static_cast<const unsigned char*>(buffer), size, limit);
  if (written.closed) throw ECommError(kCommNotOpenText);
  if (written.error != 0) {
    if (DeviceGone(written.error)) s.MarkGone(written.error);
    throw ECommReadWriteError(written.error);
  }
  if (TCommEventMask::FromBits(s.eventMask).Contains(evTxempty)) {
    s.transmitPending = true;
    s.device->Kick();
  }
}

void TComm::WriteString(const std::string& text) {
  Write(text.data(), text.size());
}

std::size_t TComm::InQueueCount() const {
  PortUse use(CurrentSession());
  return use ? use->device->InQueueCount() : 0;
}

std::size_t TComm::OutQueueCount() const {
  PortUse use(CurrentSession());
  return use ? use->device->OutQueueCount() : 0;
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
  if (const int error = use->device->ApplyLine(line_)) {
    if (DeviceGone(error)) use->MarkGone(error);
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
    session_->device->Kick();
  }
}

}  // namespace tarnwick::comm
