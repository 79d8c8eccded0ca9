#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace tarnwick::toolkit {

// Every failure the user may see carries its final Japanese text, so whoever
// catches it (the standard error box, the CLI) shows it without translating.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class EFOpenError : public Exception {
 public:
  explicit EFOpenError(const std::string& path);

 protected:
  // For a more particular reason with a text of its own; "%s" stands for the path.
  EFOpenError(const std::string& pattern, const std::string& path);
};

// A file too large to be one of ours. Whoever handles EFOpenError handles this too, with
// the reason shown.
class EFTooLargeError : public EFOpenError {
 public:
  explicit EFTooLargeError(const std::string& path);
};

// A file that memory would not hold while it was read.
class EFOutOfMemoryError : public EFOpenError {
 public:
  explicit EFOutOfMemoryError(const std::string& path);
};

class EFCreateError : public Exception {
 public:
  explicit EFCreateError(const std::string& path);

 protected:
  EFCreateError(const std::string& pattern, const std::string& path);
};

// Content larger than any file we read back; refused before anything is written.
class EFTooLargeToSaveError : public EFCreateError {
 public:
  explicit EFTooLargeToSaveError(const std::string& path);
};

// A write into the file itself that failed after its old content began to be overwritten:
// the user must know the file may no longer hold either version.
class EFHalfWrittenError : public EFCreateError {
 public:
  explicit EFHalfWrittenError(const std::string& path);
};

class EConvertError : public Exception {
 public:
  explicit EConvertError(const std::string& text);
};

// What the user is told of any failure: our own exceptions carry their text, running out of
// memory is said in words, and anything else shows what it says of itself.
std::string UserText(const std::exception& error);

// Replaces each "%s" in order with the next argument; g++ 12 has no std::format.
std::string Format(const std::string& pattern, const std::vector<std::string>& args);

// A signed decimal integer: optional "+" or "-" and at least one digit, nothing
// else, within the range of int. Anything else raises EConvertError.
int StrToInt(const std::string& text);

}  // namespace tarnwick::toolkit
