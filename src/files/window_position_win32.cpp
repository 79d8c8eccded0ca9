#include <windows.h>

#include "files/window_position_system.h"

namespace tarnwick::files {

void MakeUserFolder(const std::filesystem::path& folder) {
  // Under the user's profile the inherited ACL already keeps others out.
  CreateDirectoryW(folder.c_str(), nullptr);
}

}  // namespace tarnwick::files
