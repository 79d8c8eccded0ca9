/*
 * Guards the echo flag and each port's required quiet time with one mutex, which every accessor
 * holds for its whole body.
 */
#include "comm/device_state.h"

#include <algorithm>

namespace tarnwick::comm {

bool DeviceState::EchoKnown() const {
  std::lock_guard lock(mutex_);
  return echoKnown_;
}

void DeviceState::SetEchoKnown(bool known) {
  std::lock_guard lock(mutex_);
  echoKnown_ = known;
}

std::chrono::milliseconds DeviceState::QuietNeeded(int port) const {
  std::lock_guard lock(mutex_);
  const auto need = quiet_.find(port);
  return need == quiet_.end() ? std::chrono::milliseconds::zero() : need->second;
}

void DeviceState::RequireQuiet(int port, std::chrono::milliseconds quiet) {
  std::lock_guard lock(mutex_);
  // operator[] inserts zero for a new port, so the longer need wins: asking for 200 ms and then
  // 100 ms leaves 200 ms.
  quiet_[port] = std::max(quiet_[port], quiet);
}

void DeviceState::QuietKept(int port, std::chrono::milliseconds quiet) {
  std::lock_guard lock(mutex_);
  const auto need = quiet_.find(port);
  if (need != quiet_.end() && need->second <= quiet) quiet_.erase(need);
}

}  // namespace tarnwick::comm
