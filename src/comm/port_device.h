// The system's side of one opening of a serial port. TComm and its watcher
// keep the rules (who may still use the port, when it counts as closed, what
// is reported and how often); a PortDevice makes the system calls for them:
// termios on Linux (port_device_posix.cpp), the Win32 communications API on
// Windows (port_device_win32.cpp). Internal to the serial port.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "comm/deadline.h"
#include "comm/line_settings.h"
#include "comm/tcomm_types.h"

namespace tarnwick::comm {

struct PortSession;

// A Read returns at the latest this long after it began, with what came; a
// Write gives up when its bytes are not with the driver by then.
inline constexpr std::chrono::milliseconds kReadTimeout{1000};
inline constexpr std::chrono::milliseconds kWriteTimeout{1000};
// No driver wakes anyone for "n bytes free" in the output queue or for an
// empty one: those waits look again this often.
inline constexpr int kRoomRecheckMs = 5;

// What an opening is made with; the queue sizes are fixed for the opening.
struct PortOptions {
  LineSettings line;
  std::uint16_t inQueueSize = 4096;
  std::uint16_t outQueueSize = 4096;
};

// How a Read or Write ended: `error` is the system's code of a failure (0
// for none); `closed` says Close began while it waited.
struct Transfer {
  std::size_t count = 0;
  int error = 0;
  bool closed = false;
};

// What one wait of the watcher found.
struct PortWake {
  bool stop = false;      // Close has begun
  int error = 0;          // the system's code of a failure of the port
  bool receive = false;   // bytes arrived that no receive event announced yet
  bool transmit = false;  // the output queue ran empty after a Write
  TCommEventMask events;  // line events among those asked for
};

// Waits until the output queue, `limit` bytes long, has room for `size` more
// bytes by `deadline`. `queued(error)` counts the bytes in the queue, setting
// `error` when it cannot; `closing(ms)` waits up to `ms` for Close to begin
// and says whether it did. A failed wait has `error` (`timedOut` when the
// deadline passed) or `closed` set.
template <typename Queued, typename Closing>
Transfer WaitForRoom(std::size_t size, std::size_t limit,
                     std::chrono::steady_clock::time_point deadline, int timedOut, Queued queued,
                     Closing closing) {
  Transfer wait;
  for (;;) {
    const std::size_t used = std::min<std::size_t>(queued(wait.error), limit);
    if (wait.error != 0 || limit - used >= size) return wait;
    const int left = RemainingMs(deadline);
    if (left == 0) {
      wait.error = timedOut;
      return wait;
    }
    if (closing(std::min(left, kRoomRecheckMs))) {
      wait.closed = true;
      return wait;
    }
  }
}

// True when the system's code `error` means the device itself has gone (an
// adapter pulled out, the far side of a pseudo-terminal closed): it is
// reported once, not on every attempt.
bool DeviceGone(int error);

class PortDevice {
 public:
  // Opens `path` for this process alone, purges both queues, applies
  // `options`, raises DTR. Throws ECommOpenError.
  static std::unique_ptr<PortDevice> Open(const std::string& path, const PortOptions& options);

  // Lets go of a device that Release did not, without draining anything.
  virtual ~PortDevice() = default;

  // Tells every waiter, for good, that Close has begun.
  virtual void SignalClosing() = 0;
  // Wakes the watcher to look again (event mask changed, bytes sent).
  virtual void Kick() = 0;

  // Applies `line` to the open port; 0 or the system's code of the failure.
  virtual int ApplyLine(const LineSettings& line) = 0;
  // Reads until `size` bytes came, 1000 ms passed or Close began.
  virtual Transfer Read(PortSession& session, unsigned char* buffer, std::size_t size) = 0;
  // Waits until the output queue, `limit` bytes long, has room for all
  // `size` bytes, then hands them over; both within the 1000 ms write
  // time-out.
  virtual Transfer Write(PortSession& session, const unsigned char* buffer, std::size_t size,
                         std::size_t limit) = 0;
  // Bytes waiting to be read / still to be sent; 0 when unknown.
  virtual std::size_t InQueueCount() = 0;
  virtual std::size_t OutQueueCount() = 0;

  // The watcher's wait for something to report; only the watcher thread
  // calls it, and holds the port for it (PortUse).
  virtual PortWake Wait(PortSession& session) = 0;

  // Once no thread uses the port any more: lets the last written bytes out
  // (at most the write time-out), drops DTR, purges, closes. Failures
  // change nothing: the device may have gone.
  virtual void Release() = 0;
};

}  // namespace tarnwick::comm
