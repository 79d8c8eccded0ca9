// Collects the answer to one command line as its bytes arrive, in pieces of
// any size, and says when the final line ("OK" or "ER...") has come.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "comm/device_answer.h"

namespace tarnwick::comm {

class AnswerCollector {
 public:
  // `capacity` bounds what is kept of the answer. With `expectEcho` the
  // answer counts only from the echo of the line ("AT..."): what comes
  // before it answers something else.
  AnswerCollector(std::size_t capacity, bool expectEcho);

  // Takes the next bytes; those after the final line are not the answer's.
  void Append(std::string_view bytes);
  AnswerResult Result() const { return answer_.Result(); }
  const std::string& Text() const { return answer_.Text(); }
  // Whether an echo of the line has begun among the bytes so far.
  bool EchoSeen() const { return echoSeen_; }

 private:
  AnswerBuffer answer_;
  bool expectEcho_;
  bool echoSeen_ = false;
  char last_ = 0;
};

}  // namespace tarnwick::comm
