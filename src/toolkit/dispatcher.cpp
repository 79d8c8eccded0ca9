#include "toolkit/dispatcher.h"

#include <algorithm>
#include <memory>

namespace tarnwick::toolkit {

ManualDispatcher::ManualDispatcher() : windowThread_(std::this_thread::get_id()) {}

ManualDispatcher::~ManualDispatcher() {
  std::deque<std::function<void()>> abandoned;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    abandoned.swap(queue_);
    timed_.clear();
  }
  // Dropping the queued work releases any Invoke waiting on it (see Invoke).
  abandoned.clear();
  wake_.notify_all();
}

void ManualDispatcher::Post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    queue_.push_back(std::move(fn));
  }
  wake_.notify_all();
}

void ManualDispatcher::Invoke(std::function<void()> fn) {
  if (std::this_thread::get_id() == windowThread_) {
    fn();
    return;
  }
  // The waiter shares a small state with the queued call; if the dispatcher is
  // destroyed before running it, the call's destructor still wakes the waiter.
  struct Done {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    void Set() {
      std::lock_guard lock(mutex);
      done = true;
      cv.notify_all();
    }
  };
  auto done = std::make_shared<Done>();
  struct Signal {
    explicit Signal(std::shared_ptr<Done> d) : done(std::move(d)) {}
    Signal(const Signal&) = delete;
    ~Signal() { done->Set(); }
    std::shared_ptr<Done> done;
  };
  auto signal = std::make_shared<Signal>(done);
  Post([fn = std::move(fn), signal]() mutable {
    fn();
    signal.reset();
  });
  signal.reset();
  std::unique_lock lock(done->mutex);
  done->cv.wait(lock, [&] { return done->done; });
}

size_t ManualDispatcher::Pending() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void ManualDispatcher::PostDelayed(std::chrono::milliseconds delay, std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    timed_.push_back({std::chrono::steady_clock::now() + delay, std::move(fn)});
  }
  wake_.notify_all();
}

std::chrono::steady_clock::time_point ManualDispatcher::MoveDueWork() {
  const auto now = std::chrono::steady_clock::now();
  auto next = std::chrono::steady_clock::time_point::max();
  // Stable order: work due at the same time runs in the order it was posted.
  std::vector<Timed> waiting;
  for (auto& entry : timed_) {
    if (entry.due <= now) {
      queue_.push_back(std::move(entry.fn));
    } else {
      next = std::min(next, entry.due);
      waiting.push_back(std::move(entry));
    }
  }
  timed_.swap(waiting);
  return next;
}

int ManualDispatcher::RunPending() {
  int ran = 0;
  {
    std::lock_guard lock(mutex_);
    MoveDueWork();
  }
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return ran;
      fn = std::move(queue_.front());
      queue_.pop_front();
    }
    fn();
    ++ran;
  }
}

bool ManualDispatcher::RunUntil(const std::function<bool()>& predicate,
                                std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    RunPending();
    if (predicate()) return true;
    std::unique_lock lock(mutex_);
    const auto nextTimed = MoveDueWork();
    if (!queue_.empty()) continue;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      lock.unlock();
      RunPending();
      return predicate();
    }
    // Asleep until work is posted or falls due, or the time is up.
    wake_.wait_until(lock, std::min(deadline, nextTimed));
  }
}

}  // namespace tarnwick::toolkit
