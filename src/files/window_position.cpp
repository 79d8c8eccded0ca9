#include "files/window_position.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "toolkit/errors.h"

namespace tarnwick::files {

namespace {

// The folders are the user's own, so private (XDG asks for 0700). A folder
// that cannot be made shows up as the file's own error right after.
void MakeFolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  if (folder.empty() || std::filesystem::exists(folder, error)) return;
  MakeFolderOf(folder.string());
  mkdir(folder.c_str(), 0700);
}

}  // namespace

void LoadWindowPosition(toolkit::TextBuffer& buffer, const std::string& path, toolkit::Form& form,
                        const std::vector<toolkit::ScreenRect>& screenAreas) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 && errno == ENOENT) return;
  buffer.Clear();
  try {
    buffer.LoadFromFile(path);
    const int left = toolkit::StrToInt(buffer.Line(0));
    const int top = toolkit::StrToInt(buffer.Line(1));
    if (screenAreas.empty() ||
        toolkit::TitleBarReachable(screenAreas, left, top, form.Width(), form.Margins().top)) {
      form.SetLeft(left);
      form.SetTop(top);
    }
  } catch (...) {
    buffer.Clear();
    throw;
  }
  buffer.Clear();
}

void SaveWindowPosition(toolkit::TextBuffer& buffer, const std::string& path,
                        const toolkit::Form& form) {
  MakeFolderOf(path);
  buffer.WriteLines({std::to_string(form.Left()), std::to_string(form.Top())}, path);
}

}  // namespace tarnwick::files
