#include "files/window_position.h"

#include <sys/stat.h>

#include <cerrno>

#include "toolkit/errors.h"

namespace tarnwick::files {

void LoadWindowPosition(toolkit::TextBuffer& buffer, const std::string& path, toolkit::Form& form) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 && errno == ENOENT) return;
  buffer.Clear();
  try {
    buffer.LoadFromFile(path);
    const int left = toolkit::StrToInt(buffer.Line(0));
    const int top = toolkit::StrToInt(buffer.Line(1));
    form.SetLeft(left);
    form.SetTop(top);
  } catch (...) {
    buffer.Clear();
    throw;
  }
  buffer.Clear();
}

void SaveWindowPosition(toolkit::TextBuffer& buffer, const std::string& path,
                        const toolkit::Form& form) {
  buffer.WriteLines({std::to_string(form.Left()), std::to_string(form.Top())}, path);
}

}  // namespace tarnwick::files
