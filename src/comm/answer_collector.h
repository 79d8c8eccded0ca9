// Collects the answer to one command line as its bytes arrive, in pieces of
// any size, and says when the final line ("OK" or "ER...") has come.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "comm/device_answer.h"

namespace tarnwick::comm {

// Finds one exact run of bytes in a stream fed a byte at a time, in time
// linear in the stream (a megabyte of near-misses costs a megabyte of steps).
class ExactEcho {
 public:
  explicit ExactEcho(std::string_view bytes);
  // Takes the next byte; true once the whole run has come, in order.
  bool Feed(char c);
  bool Complete() const { return complete_; }

 private:
  std::string bytes_;
  // For each length matched, the longest proper prefix that is also a
  // suffix of it: where matching resumes after a mismatch.
  std::vector<std::size_t> fallback_;
  std::size_t matched_ = 0;
  bool complete_ = false;
};

class AnswerCollector {
 public:
  // `line` is what was written for this answer, CR included; `capacity`
  // bounds what is kept of the answer. With `expectEcho` the answer begins
  // only once the device has echoed exactly `line`: whatever comes before
  // (earlier lines' echoes and answers, noise, text holding "AT") answers
  // something else and is dropped.
  AnswerCollector(std::size_t capacity, std::string_view line, bool expectEcho);

  // Takes the next bytes; those after the final line are not the answer's.
  void Append(std::string_view bytes);
  AnswerResult Result() const { return answer_.Result(); }
  const std::string& Text() const { return answer_.Text(); }
  // Whether the line's exact echo came before its final line.
  bool EchoSeen() const { return echo_.Complete(); }
  // Bytes dropped while waiting for the echo (the echo itself not counted).
  std::size_t Discarded() const {
    return echo_.Complete() ? beforeEcho_ - (beforeEcho_ > 0 ? line_.size() : 0) : beforeEcho_;
  }

 private:
  AnswerBuffer answer_;
  std::string line_;
  ExactEcho echo_;
  bool expectEcho_;
  std::size_t beforeEcho_ = 0;  // bytes taken while an expected echo was awaited
};

}  // namespace tarnwick::comm
