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

void TextBuffer::LoadFromFile(const std::string& path) {
  const std::string bytes = ReadRegularFile(path);
  lines_.clear();
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines_.push_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines_.push_back(bytes.substr(start));
}

void TextBuffer::SaveToFile(const std::string& path) const {
  std::string bytes;
  for (const auto& line : lines_) {
    bytes += line;
    bytes += "\r\n";
  }
  WriteFileAtomically(path, bytes);
}

void TextBuffer::WriteLines(const std::vector<std::string>& lines, const std::string& path) {
  lines_ = lines;
  try {
    SaveToFile(path);
  } catch (...) {
    lines_.clear();
    throw;
  }
  lines_.clear();
}

}  // namespace tarnwick::toolkit
