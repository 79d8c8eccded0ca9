// A save stopped by a signal halfway through leaves the old file whole and no
// temporary file beside it, and does not take over the signals of the program.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "file_safety_support.h"
#include "toolkit/text_buffer.h"

using namespace tarnwick::toolkit;
using namespace tarnwick::toolkit::file_safety;

namespace {

// The signal tests start this program again as a saver and stop it halfway through a save:
// TW_SAVER="<signal> <mode> <file>" makes it save "new" to the file and end before any test
// runs. Its fsync reports on fd 3 that the bytes are written, then waits on fd 4 until the
// test lets it go on, so the test knows the temporary file exists and nothing is renamed yet.
constexpr int kWrittenFd = 3;
constexpr int kGoOnFd = 4;
std::atomic<bool> gHoldFsync{false};

int RunSaver(const char* orders) {
  int number = 0;
  char mode[16] = {};
  char file[PATH_MAX] = {};
  if (std::sscanf(orders, "%d %15s %4095[^\n]", &number, mode, file) != 3) return 3;
  struct sigaction own {};
  if (std::strcmp(mode, "handler") == 0) {
    own.sa_handler = [](int) { _exit(42); };
    sigaction(number, &own, nullptr);
  } else if (std::strcmp(mode, "ignored") == 0) {
    own.sa_handler = SIG_IGN;
    sigaction(number, &own, nullptr);
  }
  gHoldFsync = true;
  try {
    TextBuffer buffer;
    buffer.Add("new");
    buffer.SaveToFile(file);
    return 0;
  } catch (...) {
    return 2;
  }
}

[[maybe_unused]] const bool kIsSaver = [] {
  if (const char* orders = std::getenv("TW_SAVER")) _exit(RunSaver(orders));
  return false;
}();

}  // namespace

// Stands in for the system's fsync in this program, so that the saver can be held at it.
extern "C" int fsync(int fd) {
  if (gHoldFsync.exchange(false)) {
    const char written = 'w';
    if (write(kWrittenFd, &written, 1) == 1) {
      char goOn;
      while (read(kGoOnFd, &goOn, 1) < 0 && errno == EINTR) {
      }
    }
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

struct InterruptCase {
  const char* name;
  int signal;
  // What the saver does with the signal before it saves: "default", "handler" (its own,
  // which ends it with status 42) or "ignored".
  const char* mode;
  // Whether the save, held at its flush, is let go on after the signal.
  bool goesOn;
  // How the saver ends, as waitpid reports it.
  int status;
  const char* content;
  // Instead of a signal, another save into the folder while the saver is held, with the
  // saver's temporary file made to look as old as one a killed save left long ago.
  bool anotherSaveMeanwhile = false;
};

constexpr int KilledBy(int signal) {
  return signal;
}
constexpr int ExitedWith(int code) {
  return code << 8;
}

const InterruptCase kInterruptCases[] = {
    {"SigtermEndsTheProgram", SIGTERM, "default", false, KilledBy(SIGTERM), "old\r\n"},
    {"SigintEndsTheProgram", SIGINT, "default", false, KilledBy(SIGINT), "old\r\n"},
    // Closing the terminal, or the desktop session ending.
    {"SighupEndsTheProgram", SIGHUP, "default", false, KilledBy(SIGHUP), "old\r\n"},
    {"SigquitEndsTheProgram", SIGQUIT, "default", false, KilledBy(SIGQUIT), "old\r\n"},
    {"SigpipeEndsTheProgram", SIGPIPE, "default", false, KilledBy(SIGPIPE), "old\r\n"},
    {"AnEarlierHandlerStillRuns", SIGTERM, "handler", false, ExitedWith(42), "old\r\n"},
    {"AnIgnoredSignalLetsTheSaveFinish", SIGINT, "ignored", true, ExitedWith(0), "new\r\n"},
    // Its lock tells the other save that it is not stale.
    {"AnotherSaveLeavesItsTemporaryFile", 0, "default", true, ExitedWith(0), "new\r\n", true},
};

void AgeByAnHour(const fs::path& file) {
  const timespec then{std::time(nullptr) - 3600, 0};
  const timespec times[] = {then, then};
  utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

int AboveStandardFds(int fd) {
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return moved;
}

}  // namespace

TEST(SaveToFile, StoppedMidSaveLeavesNoTemporaryFileAndTheTargetWhole) {
  for (const InterruptCase& c : kInterruptCases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = NewFolder(false);
    const fs::path target = dir / "settings.txt";
    Write(target, "old\r\n");

    int written[2];
    int goOn[2];
    ASSERT_EQ(pipe(written), 0);
    ASSERT_EQ(pipe(goOn), 0);
    for (int* fd : {&written[0], &written[1], &goOn[0], &goOn[1]})
      *fd = AboveStandardFds(*fd);
    const std::string orders =
        "TW_SAVER=" + std::to_string(c.signal) + " " + c.mode + " " + target.string();
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable)
      environment.push_back(*variable);
    environment.push_back(const_cast<char*>(orders.c_str()));
    environment.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, nullptr};

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A fresh program with the signals as a program normally starts with them.
      struct sigaction standard {};
      standard.sa_handler = SIG_DFL;
      for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        sigaction(signal, &standard, nullptr);
      // SIGQUIT would leave a core file in the working folder.
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      if (dup2(written[1], kWrittenFd) < 0 || dup2(goOn[0], kGoOnFd) < 0) _exit(126);
      execve(program, arguments, environment.data());
      _exit(127);
    }
    close(written[1]);
    close(goOn[0]);

    char notice = 0;
    pollfd wait{written[0], POLLIN, 0};
    const bool midSave = poll(&wait, 1, 30000) == 1 && read(written[0], &notice, 1) == 1;
    if (midSave && c.anotherSaveMeanwhile) {
      for (const auto& entry : fs::directory_iterator(dir))
        AgeByAnHour(entry.path());
      TextBuffer other;
      other.Add("other");
      other.SaveToFile((dir / "other.txt").string());
    }
    if (midSave) {
      if (c.signal != 0) kill(child, c.signal);
      // The others stay held, so they can end by the signal alone.
      if (c.goesOn) close(goOn[1]);
    }
    std::string rest;
    const bool ended = midSave && ReadUntilClosed(written[0], rest, 30s);
    if (!ended) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(written[0]);
    if (!c.goesOn || !midSave) close(goOn[1]);

    EXPECT_TRUE(midSave) << "the saver never reached its flush";
    EXPECT_TRUE(ended) << "the saver did not end";
    EXPECT_EQ(status, c.status);
    std::set<std::string> left{"settings.txt"};
    if (c.anotherSaveMeanwhile) left.insert("other.txt");
    EXPECT_EQ(Entries(dir), left);
    EXPECT_EQ(ReadBytes(target), c.content);
    RemoveFolder(dir);
  }
}
