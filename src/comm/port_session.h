// The state of one opening of a TComm, shared by the component, its watcher
// and every Read or Write in progress, so whichever of them finishes last
// frees it. Internal to the serial port: only TComm and its watcher use it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "comm/port_device.h"

namespace tarnwick::comm {

class TComm;

struct PortSession {
  // Set once before the session is shared; released by Close once no
  // thread uses it, freed with the session.
  std::unique_ptr<PortDevice> device;

  std::mutex mu;
  std::condition_variable idle;
  bool active = false;
  int inUse = 0;
  TComm* owner = nullptr;

  std::atomic<bool> watching{false};
  // Whichever thread first finds the device gone (DeviceGone) says so
  // here; the first code found is the one reported.
  void MarkGone(int error) {
    int none = 0;
    goneError.compare_exchange_strong(none, error);
    gone = true;
  }
  std::atomic<bool> gone{false};
  std::atomic<int> goneError{0};
  std::atomic<bool> goneReported{false};
  std::atomic<bool> transmitPending{false};
  std::atomic<std::uint32_t> eventMask{0};
  // Everything ever read through Read; with the queue count it tells the
  // watcher whether bytes are new or merely still unread.
  std::atomic<std::uint64_t> bytesRead{0};
};

// Tells bytes that arrived since the last receive event from bytes that
// were announced then and are still unread, so that a handler that leaves
// bytes waiting is not called again until more come.
class ArrivalCount {
 public:
  // `consumed` is PortSession::bytesRead taken before `queued`, the bytes
  // waiting now, was counted: a Read in between can only make the sum too
  // small, which delays a notice but never invents one. True when bytes
  // arrived since the last time it said so.
  bool NewBytes(std::uint64_t consumed, std::size_t queued) {
    const std::uint64_t arrived = consumed + queued;
    if (queued == 0 || arrived <= announced_) return false;
    announced_ = arrived;
    return true;
  }

 private:
  std::uint64_t announced_ = 0;
};

// Holds the device of an open port for one operation. Close waits until no
// PortUse is left, so the device is never released (and its number
// reused) under a thread that is still using it.
class PortUse {
 public:
  explicit PortUse(std::shared_ptr<PortSession> session);
  ~PortUse();
  PortUse(const PortUse&) = delete;
  PortUse& operator=(const PortUse&) = delete;

  explicit operator bool() const { return held_; }
  PortSession* operator->() const { return session_.get(); }
  PortSession& operator*() const { return *session_; }

 private:
  std::shared_ptr<PortSession> session_;
  bool held_ = false;
};

// The opening whose handler this watcher thread is running, if any. A handler
// that outlives its opening (the window thread closed the port and opened it
// again meanwhile) must not read, write or close the new opening: to it the
// port is closed.
struct HandlerOpening {
  const TComm* owner = nullptr;
  const PortSession* session = nullptr;
};
extern thread_local HandlerOpening tHandlerOpening;

}  // namespace tarnwick::comm
