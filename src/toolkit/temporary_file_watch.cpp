#include "toolkit/temporary_file_watch.h"

#include "toolkit/temporary_file_watch_system.h"

namespace tarnwick::toolkit {

namespace {

std::mutex gTurn;

}  // namespace

TemporaryFileWatch::TemporaryFileWatch() : turn_(gTurn) {
  // Installed on the first save rather than at start-up, so a program that never saves keeps
  // its signals as they were.
  static std::once_flag installed;
  std::call_once(installed, InstallRemovalHandlers);
}

TemporaryFileWatch::~TemporaryFileWatch() {
  Disarm();
}

}  // namespace tarnwick::toolkit
