#pragma once

#include <string>
#include <vector>

namespace tarnwick::toolkit {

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
  // without a line end still counts. Raises EFOpenError.
  void LoadFromFile(const std::string& path);
  // Writes every line followed by CR LF. The bytes go to a temporary file in
  // the same folder that replaces the target only when whole, so a failure
  // leaves the old file as it was. Raises EFCreateError.
  void SaveToFile(const std::string& path) const;
  // Writes a whole file of lines through the buffer, which is left empty
  // afterwards, also when writing failed.
  void WriteLines(const std::vector<std::string>& lines, const std::string& path);

 private:
  std::vector<std::string> lines_;
};

// Writes bytes to path through a temporary file and a rename; raises
// EFCreateError naming path.
void WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace tarnwick::toolkit
