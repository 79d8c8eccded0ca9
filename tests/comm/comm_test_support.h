// Shared helpers for the serial tests: waiting without fixed sleeps, scoped
// environment, a temporary folder, and a receiver that gathers what a TComm
// reports.
#pragma once

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "comm/tcomm.h"
#include "support/scoped_env.h"

namespace tarnwick::comm::testing {

using namespace std::chrono_literals;

// Generous: the tests share two cores with whatever else runs.
inline constexpr std::chrono::milliseconds kPatience = 15s;

template <typename Predicate>
bool WaitUntil(Predicate done, std::chrono::milliseconds timeout = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

inline std::chrono::milliseconds ProcessCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

// CPU time the whole process uses over `window` of wall time.
inline std::chrono::milliseconds CpuUsedOver(std::chrono::milliseconds window) {
  const auto before = ProcessCpuTime();
  std::this_thread::sleep_for(window);
  return ProcessCpuTime() - before;
}

using tarnwick::testing::ScopedEnv;

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarnwick-comm-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// "Nothing more arrives" is learnt from a line sent after everything else:
// the stand-in takes lines in order, so once the marker's answer is in,
// whatever it was to send before has been sent. Its answer (the default
// firmware's version) is like no other test line's.
inline constexpr char kMarkerLine[] = "ATI3\r";
inline constexpr char kMarkerAnswer[] = "\r\nDA128 Firmware Version 2.30\r\n\r\nOK\r\n";
inline const std::string kEchoedMarkerAnswer = std::string(kMarkerLine) + kMarkerAnswer;

// A TComm whose receive events and error reports are gathered. The handler
// reads exactly what each receive event announces, as one that wants every
// byte at once would. The component is the last member, so it is closed and
// its watcher joined before anything its handlers write to goes away.
class Receiver {
 public:
  Receiver() {
    comm_.OnCommReceive = [this](TComm& sender, std::uint16_t size) {
      std::string chunk(size, '\0');
      chunk.resize(sender.Read(chunk.data(), chunk.size()));
      std::lock_guard lock(mutex_);
      text_ += chunk;
      ++events_;
    };
    comm_.OnCommError = [this](TComm&, std::exception_ptr error) {
      std::lock_guard lock(mutex_);
      errors_.push_back(error);
    };
  }

  TComm& Comm() { return comm_; }
  std::string Text() const {
    std::lock_guard lock(mutex_);
    return text_;
  }
  int Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<std::exception_ptr> Errors() const {
    std::lock_guard lock(mutex_);
    return errors_;
  }
  bool WaitForText(const std::string& expected) const {
    return WaitUntil([&] { return Text() == expected; });
  }
  bool WaitForTextEndingWith(const std::string& end) const {
    return WaitUntil([&] {
      const std::string text = Text();
      return text.size() >= end.size() &&
             text.compare(text.size() - end.size(), end.size(), end) == 0;
    });
  }
  // An answer is complete once a line starts with OK or ERROR.
  bool WaitForFinalLine() const {
    return WaitUntil([&] {
      const std::string text = Text();
      return text.find("\nOK\r\n") != std::string::npos ||
             text.find("\nERROR\r\n") != std::string::npos;
    });
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
  int events_ = 0;
  std::vector<std::exception_ptr> errors_;
  TComm comm_;
};

inline std::string Message(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "?";
  }
}

}  // namespace tarnwick::comm::testing
