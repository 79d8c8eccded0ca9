#include "comm/answer_collector.h"

namespace tarnwick::comm {

AnswerCollector::AnswerCollector(std::size_t capacity, bool expectEcho)
    : answer_(capacity), expectEcho_(expectEcho) {}

void AnswerCollector::Append(std::string_view bytes) {
  for (const char c : bytes) {
    if (!echoSeen_) {
      // Every line this program sends begins with "AT", so that is where
      // its echo begins.
      echoSeen_ = (last_ == 'A' || last_ == 'a') && (c == 'T' || c == 't');
      last_ = c;
      if (expectEcho_) {
        if (!echoSeen_) continue;  // before the echo: an answer to something else
        answer_.Append("A");
      }
    }
    answer_.Append(std::string_view(&c, 1));
    if (answer_.Result() != AnswerResult::kNone) return;
  }
}

}  // namespace tarnwick::comm
