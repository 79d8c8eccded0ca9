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

std::chrono::milliseconds DeviceState::QuietNeeded() const {
  std::lock_guard lock(mutex_);
  return quiet_;
}

void DeviceState::RequireQuiet(std::chrono::milliseconds quiet) {
  std::lock_guard lock(mutex_);
  quiet_ = std::max(quiet_, quiet);
}

void DeviceState::QuietKept(std::chrono::milliseconds quiet) {
  std::lock_guard lock(mutex_);
  if (quiet_ <= quiet) quiet_ = {};
}

}  // namespace tarnwick::comm
