#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "toolkit/errors.h"
#include "toolkit/text_buffer.h"
#include "toolkit/text_buffer_system.h"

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

}  // namespace

std::string ReadRegularFile(const std::string& path) {
  // Opening does not block either, in case a FIFO takes the file's place meanwhile; what was
  // opened is checked again.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) throw EFOpenError(path);
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
    throw EFOpenError(path);
  if (info.st_size > static_cast<off_t>(kLargestReadableFile)) throw EFTooLargeError(path);
  if (fcntl(file.Get(), F_SETFL, 0) != 0) throw EFOpenError(path);
  return ReadToEnd(
      static_cast<size_t>(info.st_size),
      [&](char* buffer, size_t size) -> long long {
        for (;;) {
          const ssize_t n = read(file.Get(), buffer, size);
          if (n >= 0 || errno != EINTR) return n;
        }
      },
      path);
}

}  // namespace tarnwick::toolkit
