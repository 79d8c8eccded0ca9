// Reads a port's input a chunk at a time, taking what is waiting, so that no
// read sits out the port's read time-out for bytes that are not coming.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "comm/tcomm.h"

namespace tarnwick::comm {

class InputReader {
 public:
  explicit InputReader(TComm& port) : port_(port) {}

  // What is waiting now, at most one chunk; empty when nothing is. Never
  // waits, so a receive handler may call it under a lock.
  std::string_view Waiting() { return ReadUpTo(port_.InQueueCount()); }
  // What is waiting now or, when nothing is, the next byte to arrive; empty
  // when none came within the port's read time-out. For a caller that reads
  // an answer through to its end without a receive handler.
  std::string_view WaitingOrNext() {
    return ReadUpTo(std::max<std::size_t>(1, port_.InQueueCount()));
  }

 private:
  std::string_view ReadUpTo(std::size_t count) {
    if (count == 0) return {};
    return {chunk_.data(), port_.Read(chunk_.data(), std::min(count, chunk_.size()))};
  }

  TComm& port_;
  std::array<char, 4096> chunk_;
};

}  // namespace tarnwick::comm
