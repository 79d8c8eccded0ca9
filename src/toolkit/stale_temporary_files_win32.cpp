#include "toolkit/save_file_system.h"

namespace tarnwick::toolkit {

// Left alone on Windows: when ReplaceFileW has moved the old file away but cannot move the new
// one in, the temporary file holds the only copy of the user's settings, and nothing tells that
// file from one a killed save left behind.
void RemoveStaleTemporaryFiles(const std::string& /*folder*/, const std::string& /*target*/) {}

}  // namespace tarnwick::toolkit
