// The system's part of TemporaryFileWatch.
#pragma once

namespace tarnwick::toolkit {

// Sets up removing the armed file when the program is interrupted.
void InstallRemovalHandlers();

}  // namespace tarnwick::toolkit
