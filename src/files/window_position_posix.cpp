#include <sys/stat.h>

#include "files/window_position_system.h"

namespace tarnwick::files {

void MakeUserFolder(const std::filesystem::path& folder) {
  // XDG asks for 0700, and made so at once the folder is never open to others meanwhile.
  mkdir(folder.c_str(), 0700);
}

}  // namespace tarnwick::files
