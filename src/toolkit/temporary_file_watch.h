#pragma once

#include <mutex>
#include <string>

namespace tarnwick::toolkit {

// Keeps a save's temporary file from outliving the program. While a watch is armed, SIGINT,
// SIGTERM, SIGHUP, SIGQUIT or SIGPIPE (on Windows Ctrl+C, Ctrl+Break, closing the console, logging
// off or shutting down) removes the file, and the program then ends as it would have without us:
// a handler installed before ours still runs (after the removal), and a signal the program ignores
// stays ignored. Saves take turns: a second watch waits until the first one is gone.
class TemporaryFileWatch {
 public:
  TemporaryFileWatch();
  ~TemporaryFileWatch();
  TemporaryFileWatch(const TemporaryFileWatch&) = delete;
  TemporaryFileWatch& operator=(const TemporaryFileWatch&) = delete;

  // Arm before creating the file, so there is no moment in which it exists unwatched. False
  // when the path is too long to keep.
  bool Arm(const std::string& path);
  // The file has been renamed into place or removed.
  void Disarm();

 private:
  std::unique_lock<std::mutex> turn_;
};

}  // namespace tarnwick::toolkit
