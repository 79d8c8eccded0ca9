// The serial port tests' fixture, a stand-in on COM1, and helpers for
// watching what the component does with its threads and its time.
#pragma once

#include <termios.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "comm/device_answer.h"
#include "comm/line_speed.h"
#include "comm/tcomm.h"
#include "comm_test_support.h"
#include "da128sim.h"

namespace tarnwick::comm::testing {

using Clock = std::chrono::steady_clock;

inline std::size_t ThreadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

inline long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Gathers an answer inside a receive handler with reads that wait: one read
// of up to 256 bytes, then 128 at a time until a line starts with OK or ER.
// Each read waits up to a second, so the handler sits in Read whenever the
// device pauses.
inline std::string ReadAnswerWithWaitingReads(TComm& comm) {
  std::string text(256, '\0');
  text.resize(comm.Read(text.data(), text.size()));
  AnswerBuffer answer(4096);
  answer.Append(text);
  while (answer.Result() == AnswerResult::kNone && text.size() < 4096) {
    char chunk[128];
    const std::string_view got(chunk, comm.Read(chunk, sizeof chunk));
    text += got;
    answer.Append(got);
  }
  return text;
}

class TCommOnSim : public ::testing::Test {
 protected:
  void StartSim(sim::Da128SimOptions options = {}) {
    port_.reset();
    sim_.reset();
    sim_.emplace(std::move(options));
    sim_->Start();
    port_.emplace("TARNWICK_COM1", sim_->SlavePath());
  }

  termios ClientSettings(int* speed = nullptr) {
    termios settings{};
    sim_->InspectTerminal([&](int fd) {
      EXPECT_EQ(tcgetattr(fd, &settings), 0);
      if (speed != nullptr) *speed = CurrentLineSpeed(fd);
    });
    return settings;
  }

  TempDir dir_;
  std::optional<sim::Da128Sim> sim_;
  std::optional<ScopedEnv> port_;
};

}  // namespace tarnwick::comm::testing
