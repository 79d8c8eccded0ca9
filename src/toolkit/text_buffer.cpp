#include "toolkit/text_buffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "toolkit/errors.h"

namespace tarnwick::toolkit {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

std::string ReadRegularFile(const std::string& path) {
  // Opening a device can do things of its own (a serial port raises its modem lines), so
  // anything but a regular file is refused unopened where possible. Opening does not block
  // either, in case a FIFO takes the file's place meanwhile; what was opened is checked again.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) throw EFOpenError(path);
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
    throw EFOpenError(path);
  if (info.st_size > static_cast<off_t>(kLargestReadableFile)) throw EFTooLargeError(path);
  if (fcntl(file.Get(), F_SETFL, 0) != 0) throw EFOpenError(path);
  // Room for one byte past the limit tells a file that grew while being read from one that
  // fits exactly; a file whose size says nothing (as under /proc) grows the buffer as it goes.
  constexpr size_t kMostRead = kLargestReadableFile + 1;
  std::string bytes(
      std::min(std::max(static_cast<size_t>(info.st_size) + 1, size_t{4096}), kMostRead), '\0');
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (used == kMostRead) throw EFTooLargeError(path);
      bytes.resize(std::min(bytes.size() * 2, kMostRead));
    }
    const ssize_t n = read(file.Get(), bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EFOpenError(path);
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace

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
