#include "toolkit/text_buffer.h"

#include <algorithm>

#include "toolkit/errors.h"
#include "toolkit/text_buffer_system.h"

namespace tarnwick::toolkit {

std::string ReadToEnd(size_t statedSize, const std::function<long long(char*, size_t)>& read,
                      const std::string& path) {
  // Room for one byte past the limit tells a file that grew while being read from one that
  // fits exactly; a file whose size says nothing (as under /proc) grows the buffer as it goes.
  constexpr size_t kMostRead = kLargestReadableFile + 1;
  std::string bytes(std::min(std::max(statedSize + 1, size_t{4096}), kMostRead), '\0');
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (used == kMostRead) throw EFTooLargeError(path);
      bytes.resize(std::min(bytes.size() * 2, kMostRead));
    }
    const long long n = read(bytes.data() + used, bytes.size() - used);
    if (n < 0) throw EFOpenError(path);
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  bytes.resize(used);
  return bytes;
}

namespace {

// The end of the line that starts at start: the offset of its line end, or the text's size.
size_t LineEnd(std::string_view text, size_t start) {
  size_t end = start;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n')
    ++end;
  return end;
}

// Where the line after one ending at end starts.
size_t NextLineStart(std::string_view text, size_t end) {
  if (end == text.size()) return end;
  return text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
}

size_t CountLines(std::string_view text) {
  size_t count = 0;
  for (size_t start = 0; start < text.size(); start = NextLineStart(text, LineEnd(text, start)))
    ++count;
  return count;
}

}  // namespace

std::string WithCrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

void TextBuffer::Clear() {
  text_.clear();
  text_.shrink_to_fit();
  count_ = 0;
  cursorLine_ = 0;
  cursorStart_ = 0;
}

void TextBuffer::Add(std::string_view line) {
  // A file's last line may have come without its line end, or with a CR alone that a line
  // starting with LF would join.
  if (!text_.empty() && text_.back() == '\r') text_ += '\n';
  if (!text_.empty() && text_.back() != '\n') text_ += "\r\n";
  const size_t start = text_.size();
  text_ += line;
  text_ += "\r\n";
  // A line that holds a line end reads back as more than one, as it would from the file.
  count_ += CountLines(std::string_view(text_).substr(start));
}

std::string TextBuffer::Line(size_t n) const {
  if (n >= count_) return {};
  if (n < cursorLine_) {
    cursorLine_ = 0;
    cursorStart_ = 0;
  }
  for (; cursorLine_ < n; ++cursorLine_)
    cursorStart_ = NextLineStart(text_, LineEnd(text_, cursorStart_));
  return text_.substr(cursorStart_, LineEnd(text_, cursorStart_) - cursorStart_);
}

std::string TextBuffer::TakeFirstLine() {
  std::string line = std::move(text_);
  line.resize(LineEnd(line, 0));
  Clear();
  return line;
}

void TextBuffer::LoadFromFile(const std::string& path) {
  std::string bytes;
  size_t count = 0;
  try {
    bytes = ReadRegularFile(path);
    count = CountLines(bytes);
  } catch (const std::bad_alloc&) {
    throw EFOutOfMemoryError(path);
  }
  text_ = std::move(bytes);
  count_ = count;
  cursorLine_ = 0;
  cursorStart_ = 0;
}

void TextBuffer::SaveToFile(const std::string& path) const {
  std::string bytes;
  bytes.reserve(text_.size() + count_);
  for (size_t start = 0; start < text_.size();) {
    const size_t end = LineEnd(text_, start);
    bytes.append(text_, start, end - start);
    bytes += "\r\n";
    start = NextLineStart(text_, end);
  }
  if (bytes.size() > kLargestReadableFile) throw EFTooLargeToSaveError(path);
  WriteFileAtomically(path, bytes);
}

void TextBuffer::WriteLines(const std::vector<std::string>& lines, const std::string& path) {
  Clear();
  try {
    for (const auto& line : lines)
      Add(line);
    SaveToFile(path);
  } catch (...) {
    Clear();
    throw;
  }
  Clear();
}

}  // namespace tarnwick::toolkit
