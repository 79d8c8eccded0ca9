#pragma once

#include "toolkit/dispatcher.h"

namespace tarnwick::qt {

// Runs work on the Qt application's thread through queued invocations.
class QtDispatcher : public toolkit::Dispatcher {
 public:
  void Post(std::function<void()> fn) override;
  void Invoke(std::function<void()> fn) override;
  void PostDelayed(std::chrono::milliseconds delay, std::function<void()> fn) override;
};

}  // namespace tarnwick::qt
