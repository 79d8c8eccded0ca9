// poll() takes its time-out in milliseconds; the port's waits end at a fixed
// point in time however often poll() returns early.
#pragma once

#include <algorithm>
#include <chrono>
#include <climits>

namespace tarnwick::comm {

// Milliseconds left until `deadline`, rounded up, 0 once it has passed.
inline int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
          .count();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<long long>(left, INT_MAX));
}

}  // namespace tarnwick::comm
