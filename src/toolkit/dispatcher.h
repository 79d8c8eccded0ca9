#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnwick::toolkit {

// Hands work to the window thread. Controls are touched only there, so every
// serial watcher and worker thread goes through this.
class Dispatcher {
 public:
  virtual ~Dispatcher() = default;
  // Queues fn for the window thread and returns at once.
  virtual void Post(std::function<void()> fn) = 0;
  // Runs fn on the window thread and waits for it; runs it at once when
  // already there.
  virtual void Invoke(std::function<void()> fn) = 0;
  // Queues fn for the window thread once delay has passed (a time-out).
  virtual void PostDelayed(std::chrono::milliseconds delay, std::function<void()> fn) = 0;
};

// The window thread of tests and the CLI pumps this queue by hand. The thread
// that creates it is the window thread.
class ManualDispatcher : public Dispatcher {
 public:
  ManualDispatcher();
  ~ManualDispatcher() override;

  void Post(std::function<void()> fn) override;
  void Invoke(std::function<void()> fn) override;
  void PostDelayed(std::chrono::milliseconds delay, std::function<void()> fn) override;

  // Runs what is queued now (and what that queues in turn); returns how many ran.
  int RunPending();
  size_t Pending();
  // Pumps the queue until predicate() holds or the time is up; true when it
  // held. The predicate is looked at after work has run, so it must turn
  // true through work run on this thread, not through state another thread
  // changes behind the queue's back.
  bool RunUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout);

 private:
  std::thread::id windowThread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  struct Timed {
    std::chrono::steady_clock::time_point due;
    std::function<void()> fn;
  };
  std::vector<Timed> timed_;
  // Moves timed work that is due into the queue; returns the next due time.
  std::chrono::steady_clock::time_point MoveDueWork();
  bool closed_ = false;
};

}  // namespace tarnwick::toolkit
