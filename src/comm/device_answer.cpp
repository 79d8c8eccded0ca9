/*
 * Watches a device answer for its final OK or ER line while keeping a bounded copy of it, and
 * reads a DA128's version line and firmware number from an identification answer.
 */
#include "comm/device_answer.h"

namespace tarnwick::comm {

void AnswerBuffer::Append(std::string_view bytes) {
  // room is 0 once the capacity is reached, but the loop below still scans every byte.
  const size_t room = capacity_ > text_.size() ? capacity_ - text_.size() : 0;
  text_.append(bytes.substr(0, std::min(bytes.size(), room)));
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // c is the second letter of a word whose first letter (last_) begins a
    // line; the very first byte of the answer begins none.
    if (result_ == AnswerResult::kNone && seen_ >= 2 && before_ == '\n') {
      if (last_ == 'O' && c == 'K') result_ = AnswerResult::kOk;
      if (last_ == 'E' && c == 'R') result_ = AnswerResult::kError;
    }
    before_ = last_;
    last_ = c;
    ++seen_;
  }
}

static int Digit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

int FirmwareFromVersionLine(std::string_view line) {
  auto at = [&](size_t fromEnd) -> char {
    return line.size() >= fromEnd ? line[line.size() - fromEnd] : ' ';
  };
  // For "Ver 1.23", the characters 4, 2 and 1 from the end are '1', '2' and '3', which gives 123;
  // the '.' third from the end is skipped.
  return Digit(at(4)) * 100 + Digit(at(2)) * 10 + Digit(at(1));
}

std::optional<Identification> ReadIdentification(std::string_view answer) {
  // The search starts at index 1, so a 'D' at the first byte never counts.
  const size_t first = answer.find('D', 1);
  if (first == std::string_view::npos || answer.substr(first + 1, 4) != "A128") {
    return std::nullopt;
  }
  Identification id;
  const size_t second = answer.find('D', first + 1);
  if (second == std::string_view::npos) return id;
  const size_t cr = answer.find('\r', second);
  if (cr == std::string_view::npos) return id;
  id.versionLine = std::string(answer.substr(second, cr - second));
  id.firmwareVersion = FirmwareFromVersionLine(id.versionLine);
  return id;
}

}  // namespace tarnwick::comm
