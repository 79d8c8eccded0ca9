// The state of one opening of a TComm, shared by the component, its watcher
// and every Read or Write in progress, so whichever of them finishes last
// frees it. Internal to the serial port: only TComm and its watcher use it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace tarnwick::comm {

class TComm;

struct PortSession {
  PortSession() = default;
  ~PortSession();
  PortSession(const PortSession&) = delete;
  PortSession& operator=(const PortSession&) = delete;

  // Tells every waiter, for good, that Close has started.
  void SignalClosing() const;
  // Wakes the watcher to look again (event mask changed, bytes sent).
  void Kick() const;
  // Takes the watcher's wake-up back once it has woken.
  void TakeKick() const;

  int fd = -1;
  // Event descriptors: closeFd is readable from the moment Close starts and
  // never drained, so every waiter sees it; kickFd is the watcher's wake-up.
  int closeFd = -1;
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

// Holds the descriptor of an open port for one operation. Close waits until
// no PortUse is left, so the descriptor is never closed (and its number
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
