#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>

#include "toolkit/native_path.h"
#include "toolkit/temporary_file_watch.h"
#include "toolkit/temporary_file_watch_system.h"

namespace tarnwick::toolkit {

namespace {

// The handler runs on a thread of its own at any moment, so it sees only plain storage and a
// lock-free flag; the path is complete whenever the flag is set. Wide and ready to use, since
// converting there could meet a half-written buffer.
wchar_t gPath[32768];
std::atomic<bool> gArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

BOOL WINAPI RemoveTemporaryFile(DWORD /*event*/) {
  if (gArmed.load()) DeleteFileW(gPath);
  // Not handled: the handlers installed before ours run next, and in the end the default one
  // ends the program as it would have without us.
  return FALSE;
}

}  // namespace

void InstallRemovalHandlers() {
  // Ctrl+C, Ctrl+Break, closing the console, logging off and shutting down all pass here.
  SetConsoleCtrlHandler(RemoveTemporaryFile, TRUE);
}

bool TemporaryFileWatch::Arm(const std::string& path) {
  gArmed.store(false);
  const std::wstring wide = NativePath(path).wstring();
  if (wide.size() >= std::size(gPath)) return false;
  std::memcpy(gPath, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  gArmed.store(true);
  return true;
}

void TemporaryFileWatch::Disarm() {
  gArmed.store(false);
}

}  // namespace tarnwick::toolkit
