// Work queued for later (on the window thread, after a delay) may come due
// after the object it was queued for is gone. An object that queues work
// holds a LifetimeGuard and wraps the work with Bind; the wrapped work does
// nothing once the guard has been destroyed.
//
// Bind may be called on any thread (a port's watcher queues its answers this
// way), but the guard is destroyed and bound work runs on one thread, the
// window thread: the check cannot stop the owner from going while bound work
// is already running, so the owner must go on that thread too.
#pragma once

#include <memory>
#include <utility>

namespace tarnwick::toolkit {

class LifetimeGuard {
 public:
  LifetimeGuard() = default;
  LifetimeGuard(const LifetimeGuard&) = delete;
  LifetimeGuard& operator=(const LifetimeGuard&) = delete;

  // `work`, made to run only while this guard exists.
  template <typename Work>
  auto Bind(Work work) const {
    return [alive = std::weak_ptr<const char>(token_), work = std::move(work)]() mutable {
      if (!alive.expired()) work();
    };
  }

 private:
  std::shared_ptr<const char> token_ = std::make_shared<const char>();
};

}  // namespace tarnwick::toolkit
