// The system's part of saving the window position.
#pragma once

#include <filesystem>

namespace tarnwick::files {

// Makes one folder of the user's own, private where the system leaves that to us. A folder that
// cannot be made shows up as the file's own error right after.
void MakeUserFolder(const std::filesystem::path& folder);

}  // namespace tarnwick::files
