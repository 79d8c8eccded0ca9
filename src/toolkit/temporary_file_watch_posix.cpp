#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "toolkit/temporary_file_watch.h"
#include "toolkit/temporary_file_watch_system.h"

namespace tarnwick::toolkit {

namespace {

// What ends a program unless it says otherwise: Ctrl+C, kill, closing the terminal or the
// desktop session, the quit key and writing to a pipe nobody reads.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
constexpr size_t kSignalCount = std::size(kSignals);

// The handler may run at any moment on any thread, so it sees only plain storage and a
// lock-free flag; the path is complete whenever the flag is set.
char gPath[PATH_MAX];
std::atomic<bool> gArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free);
struct sigaction gPrevious[kSignalCount];

size_t SlotOf(int signal) {
  size_t slot = 0;
  while (slot + 1 < kSignalCount && kSignals[slot] != signal)
    ++slot;
  return slot;
}

void RemoveTemporaryFile(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  if (gArmed.load()) unlink(gPath);
  const struct sigaction& previous = gPrevious[SlotOf(signal)];
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  } else {
    // The signal is blocked while we run, so raising it again under the default action ends
    // the program as soon as we return, with the status a shell expects.
    sigaction(signal, &previous, nullptr);
    raise(signal);
  }
  errno = savedErrno;
}

}  // namespace

void InstallRemovalHandlers() {
  for (const int signal : kSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) continue;
    // An ignored signal ends nothing, so there is nothing to clean up after it.
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
    gPrevious[SlotOf(signal)] = current;
    struct sigaction ours {};
    ours.sa_sigaction = RemoveTemporaryFile;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    for (const int other : kSignals)
      sigaddset(&ours.sa_mask, other);
    sigaction(signal, &ours, nullptr);
  }
}

bool TemporaryFileWatch::Arm(const std::string& path) {
  gArmed.store(false);
  if (path.size() >= sizeof gPath) return false;
  std::memcpy(gPath, path.c_str(), path.size() + 1);
  gArmed.store(true);
  return true;
}

void TemporaryFileWatch::Disarm() {
  gArmed.store(false);
}

}  // namespace tarnwick::toolkit
