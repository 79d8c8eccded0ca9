#include "comm/answer_collector.h"

namespace tarnwick::comm {

bool ExactEcho::Feed(char c) {
  if (complete_) return true;
  if (matched_ > 0 && c != bytes_[matched_]) {
    // A line's bytes hold no CR or LF before their last, so no echo can
    // begin inside a partial one: matching starts over.
    matched_ = 0;
  }
  if (matched_ > 0 || (lineStart_ && c == bytes_[0])) ++matched_;
  lineStart_ = c == '\r' || c == '\n';
  complete_ = matched_ == bytes_.size();
  return complete_;
}

AnswerCollector::AnswerCollector(std::size_t capacity, std::string_view line, bool expectEcho)
    : answer_(capacity), line_(line), echo_(line), expectEcho_(expectEcho) {
  if (expectEcho_ && echo_.Complete()) answer_.Append(line_);
}

void AnswerCollector::Append(std::string_view bytes) {
  // Once the final line has come, nothing more is the answer's, in this
  // piece or any later one.
  if (answer_.Result() != AnswerResult::kNone) return;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (!echo_.Complete()) {
      const bool echoed = echo_.Feed(c);
      if (expectEcho_) {
        ++beforeEcho_;
        // The answer begins with the line's own echo, as it does where no
        // echo is looked for.
        if (echoed) answer_.Append(line_);
        continue;
      }
    }
    answer_.Append(bytes.substr(i, 1));
    if (answer_.Result() != AnswerResult::kNone) return;
  }
}

}  // namespace tarnwick::comm
