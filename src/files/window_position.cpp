#include "files/window_position.h"

#include <filesystem>
#include <system_error>

#include "files/window_position_system.h"
#include "toolkit/errors.h"
#include "toolkit/native_path.h"

namespace tarnwick::files {

namespace {

void MakeFolderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  std::error_code error;
  if (folder.empty() || folder == path || std::filesystem::exists(folder, error)) return;
  MakeFolderOf(folder);
  MakeUserFolder(folder);
}

}  // namespace

void LoadWindowPosition(toolkit::TextBuffer& buffer, const std::string& path, toolkit::Form& form,
                        const std::vector<toolkit::ScreenRect>& screenAreas) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(toolkit::NativePath(path), error);
  if (status.type() == std::filesystem::file_type::not_found &&
      error == std::errc::no_such_file_or_directory)
    return;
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
  MakeFolderOf(toolkit::NativePath(path));
  buffer.WriteLines({std::to_string(form.Left()), std::to_string(form.Top())}, path);
}

}  // namespace tarnwick::files
