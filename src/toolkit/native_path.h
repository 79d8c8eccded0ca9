// Paths are UTF-8 text everywhere inside the program. Windows opens files by
// wide names and would read a narrow one in the ANSI code page, so whatever
// hands a path to the system goes through NativePath.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwick::toolkit {

inline std::filesystem::path NativePath(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace tarnwick::toolkit
