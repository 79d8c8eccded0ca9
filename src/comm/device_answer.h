#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::comm {

enum class AnswerResult { kNone, kOk, kError };

// Collects an answer within a fixed capacity. Bytes that do not fit are not
// kept, so an endless answer never outgrows its buffer, but they are still
// watched for the final line, so an overlong answer still ends.
//
// A device answer is complete once a line begins with "OK" (success) or "ER"
// (error); the first such line decides. A match at the very first byte has no
// line before it and does not count. Bytes are counted, not read up to a NUL:
// a NUL among line noise must not hide the final line that follows it.
class AnswerBuffer {
 public:
  explicit AnswerBuffer(size_t capacity) : capacity_(capacity) {}
  // Appends bytes, keeping what fits.
  void Append(std::string_view bytes);
  const std::string& Text() const { return text_; }
  // The first line beginning with "OK" or "ER" among all bytes appended.
  AnswerResult Result() const { return result_; }

 private:
  size_t capacity_;
  std::string text_;
  AnswerResult result_ = AnswerResult::kNone;
  size_t seen_ = 0;  // bytes appended so far, kept or not
  char before_ = 0;  // the two bytes before the next one
  char last_ = 0;
};

struct Identification {
  std::string versionLine;  // what the status bar shows
  int firmwareVersion = 0;  // x.yz as x*100 + y*10 + z
};

// Reads a successful answer to the identification request. Nothing when the
// answer does not name a DA128 (the first "D" after the first byte is not
// followed by "A128"). When the version line cannot be found (no second "D",
// or no carriage return after it) the device still counts as a DA128 but its
// version is unknown: an empty line and firmware 0.
std::optional<Identification> ReadIdentification(std::string_view answer);

// x.yz as x*100 + y*10 + z from the last four characters; a character that is
// no digit, or a position before the start, counts as 0.
int FirmwareFromVersionLine(std::string_view line);

}  // namespace tarnwick::comm
