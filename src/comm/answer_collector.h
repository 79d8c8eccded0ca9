// Collects the answer to one command line as its bytes arrive, in pieces of
// any size, and says when the final line ("OK" or "ER...") has come.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "comm/device_answer.h"

namespace tarnwick::comm {

// Finds a line's echo in a stream fed a byte at a time: exactly the line's
// bytes, beginning where a line of input begins (the stream's start, or
// after a CR or LF). A device echoes a line after the end of its last
// answer; the same bytes at the end of some other line (a late echo of a
// line the user typed to end in this one) are not this line's echo.
class ExactEcho {
 public:
  explicit ExactEcho(std::string_view bytes) : bytes_(bytes), complete_(bytes.empty()) {}
  // Takes the next byte; true once the whole echo has come.
  bool Feed(char c);
  bool Complete() const { return complete_; }

 private:
  std::string bytes_;
  std::size_t matched_ = 0;
  bool lineStart_ = true;  // the next byte begins a line of input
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
