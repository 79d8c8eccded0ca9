#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/save_file.h"

namespace tarnwick::toolkit {

// Our files are a few kilobytes; anything past this is not one of them, and reading it whole
// could take all the memory there is. Nothing larger is written either, so that every file we
// write can be read back.
inline constexpr size_t kLargestReadableFile = 16 * 1024 * 1024;

// The bytes of a file of these lines, each followed by CR LF, as TextBuffer writes them.
std::string WithCrLf(const std::vector<std::string>& lines);

// The invisible multi-line buffer every file passes through: whole lines of bytes, written with
// CR LF after each. It keeps the file's bytes as they are and finds a line when asked for it, so
// that what a file costs follows its size, not its count of line ends.
class TextBuffer {
 public:
  void Clear();
  void Add(std::string_view line);
  // Line n (0-based); empty past the last one. Asking for the lines in order costs one pass.
  // Not for two threads at once, even on a const buffer: it keeps its place.
  std::string Line(size_t n) const;
  size_t Count() const { return count_; }
  // Line 0, made of the buffer's own bytes, which leaves the buffer empty: a file of one long
  // line is then held once, not twice.
  std::string TakeFirstLine();

  // Reads the file's bytes and splits them at CR LF, CR or LF; a last line
  // without a line end still counts. Only a regular file of at most
  // kLargestReadableFile bytes is read; anything else raises EFOpenError at once
  // (EFTooLargeError for a file too large, EFOutOfMemoryError when memory runs
  // out), and the buffer keeps its lines.
  void LoadFromFile(const std::string& path);
  // Writes every line followed by CR LF, through WriteFileAtomically. Raises
  // EFCreateError, and EFTooLargeToSaveError before writing anything when the
  // result would be larger than kLargestReadableFile.
  void SaveToFile(const std::string& path) const;
  // Writes a whole file of lines through the buffer, which is left empty
  // afterwards, also when writing failed.
  void WriteLines(const std::vector<std::string>& lines, const std::string& path);

 private:
  // The lines as a file holds them: each ended by CR LF, CR or LF, the last one maybe by nothing.
  std::string text_;
  size_t count_ = 0;
  // Where the line last asked for ends, so that the next one is found from there.
  mutable size_t cursorLine_ = 0;
  mutable size_t cursorStart_ = 0;
};

}  // namespace tarnwick::toolkit
