#include "comm/answer_collector.h"

namespace tarnwick::comm {

ExactEcho::ExactEcho(std::string_view bytes) : bytes_(bytes), fallback_(bytes.size() + 1, 0) {
  complete_ = bytes_.empty();
  for (std::size_t i = 1, k = 0; i < bytes_.size(); ++i) {
    while (k > 0 && bytes_[i] != bytes_[k])
      k = fallback_[k];
    if (bytes_[i] == bytes_[k]) ++k;
    fallback_[i + 1] = k;
  }
}

bool ExactEcho::Feed(char c) {
  if (complete_) return true;
  while (matched_ > 0 && c != bytes_[matched_])
    matched_ = fallback_[matched_];
  if (c == bytes_[matched_]) ++matched_;
  complete_ = matched_ == bytes_.size();
  return complete_;
}

AnswerCollector::AnswerCollector(std::size_t capacity, std::string_view line, bool expectEcho)
    : answer_(capacity), line_(line), echo_(line), expectEcho_(expectEcho) {
  if (expectEcho_ && echo_.Complete()) answer_.Append(line_);
}

void AnswerCollector::Append(std::string_view bytes) {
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
