#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/save_file.h"

namespace tarnwick::toolkit {

// Our files are a few kilobytes; anything past this is not one of them, and reading it whole
// could take all the memory there is.
inline constexpr size_t kLargestReadableFile = 16 * 1024 * 1024;

// The invisible multi-line buffer every file passes through: a list of whole
// lines of bytes, written with CR LF after each.
class TextBuffer {
 public:
  void Clear() { lines_.clear(); }
  void Add(const std::string& line) { lines_.push_back(line); }
  // Line n (0-based); empty past the last one.
  std::string Line(size_t n) const { return n < lines_.size() ? lines_[n] : std::string(); }
  size_t Count() const { return lines_.size(); }

  // Reads the file's bytes and splits them at CR LF, CR or LF; a last line
  // without a line end still counts. Only a regular file of at most
  // kLargestReadableFile bytes is read; anything else raises EFOpenError at once
  // (EFTooLargeError for a file too large), and the buffer keeps its lines.
  void LoadFromFile(const std::string& path);
  // Writes every line followed by CR LF, through WriteFileAtomically. Raises
  // EFCreateError.
  void SaveToFile(const std::string& path) const;
  // Writes a whole file of lines through the buffer, which is left empty
  // afterwards, also when writing failed.
  void WriteLines(const std::vector<std::string>& lines, const std::string& path);

 private:
  std::vector<std::string> lines_;
};

}  // namespace tarnwick::toolkit
