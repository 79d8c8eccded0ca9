#pragma once

#include <chrono>
#include <map>
#include <mutex>

namespace tarnwick::comm {

// What is known of the device at the other end of a port, shared by every
// exchange that talks to it (the main window's and the send dialog's): both
// go by what either learnt. Its own lock is taken last, inside an
// exchange's.
class DeviceState {
 public:
  // Whether the device is known to echo what it is sent.
  bool EchoKnown() const;
  void SetEchoKnown(bool known);
  // How long the input of port `port` must be quiet before the next line,
  // to anyone, is written there: a late answer may still be on its way.
  // Zero when nothing is waited for. Kept per port, so a user who turns to
  // another port is not kept waiting, and one who comes back still is.
  std::chrono::milliseconds QuietNeeded(int port) const;
  void RequireQuiet(int port, std::chrono::milliseconds quiet);
  // The input was quiet this long: a need no longer than that is met (one
  // added meanwhile, longer, still stands).
  void QuietKept(int port, std::chrono::milliseconds quiet);

 private:
  mutable std::mutex mutex_;
  bool echoKnown_ = false;
  std::map<int, std::chrono::milliseconds> quiet_;
};

}  // namespace tarnwick::comm
