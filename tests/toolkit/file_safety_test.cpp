#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "toolkit/errors.h"
#include "toolkit/text_buffer.h"

using namespace tarnwick::toolkit;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr uid_t kNobody = 65534;

// The signal tests start this program again as a saver and stop it halfway through a save:
// TW_SAVER="<signal> <mode> <file>" makes it save "new" to the file and end before any test
// runs. Its fsync reports on fd 3 that the bytes are written, then waits on fd 4 until the
// test lets it go on, so the test knows the temporary file exists and nothing is renamed yet.
constexpr int kWrittenFd = 3;
constexpr int kGoOnFd = 4;
std::atomic<bool> gHoldFsync{false};

int RunSaver(const char* spec) {
  int number = 0;
  char mode[16] = {};
  char file[PATH_MAX] = {};
  if (std::sscanf(spec, "%d %15s %4095[^\n]", &number, mode, file) != 3) return 3;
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
  if (const char* spec = std::getenv("TW_SAVER")) _exit(RunSaver(spec));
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

// A fresh folder, owned by the unprivileged user when asked and the tests run as root.
fs::path NewFolder(bool forNobody) {
  static int count = 0;
  const fs::path dir = fs::temp_directory_path() / ("tw_file_safety_" + std::to_string(getpid()) +
                                                    "_" + std::to_string(++count));
  fs::create_directories(dir);
  if (forNobody && geteuid() == 0 && chown(dir.c_str(), kNobody, kNobody) != 0)
    ADD_FAILURE() << "cannot hand " << dir << " to nobody";
  return dir;
}

void RemoveFolder(const fs::path& dir) {
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(dir, ignored))
    if (entry.symlink_status(ignored).type() == fs::file_type::directory)
      fs::permissions(entry.path(), fs::perms(0755), ignored);
  fs::remove_all(dir, ignored);
}

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    names.insert(entry.path().lexically_relative(dir).string());
  return names;
}

std::string Listed(const std::set<std::string>& names) {
  std::string text;
  for (const auto& name : names)
    text += (text.empty() ? "" : ", ") + name;
  return "{" + text + "}";
}

mode_t ModeOf(const fs::path& file) {
  struct stat info {};
  return lstat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Waits until the other end of fd is closed, keeping what arrives; false at the deadline.
bool ReadUntilClosed(int fd, std::string& received, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left <= 0ms) return false;
    pollfd wait{fd, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    received.append(chunk, static_cast<size_t>(n));
  }
}

// Runs check in a child process, as the user nobody if asked and the tests run as root, and
// returns what it reported ("" when all is well), or that it was still busy at the deadline.
std::string InChild(const std::function<std::string()>& check, bool unprivileged,
                    std::chrono::milliseconds deadline) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return "cannot fork";
  }
  if (child == 0) {
    close(report[0]);
    std::string result;
    if (unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      result = "cannot become nobody";
    } else {
      try {
        result = check();
      } catch (const std::exception& error) {
        result = std::string("unexpected exception: ") + error.what();
      }
    }
    for (size_t done = 0; done < result.size();) {
      const ssize_t n = write(report[1], result.data() + done, result.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(report[1]);
  std::string received;
  const bool ended = ReadUntilClosed(report[0], received, deadline);
  close(report[0]);
  if (!ended) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (!ended) return "still busy after " + std::to_string(deadline.count()) + " ms";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) received += " (the child ended abnormally)";
  return received;
}

// One way the file system can be laid out around the file being saved. Every layout runs as
// an unprivileged user in a folder of their own; existing files hold "old\r\n".
struct SaveCase {
  const char* name;
  // Lays out the folder; returns the name to save to, relative to it.
  std::function<std::string(const fs::path& dir)> layout;
  bool saved;
  // The file that must end up holding the new content (or still the old one, when refused);
  // empty when there is none.
  std::string file;
  // What else must hold afterwards: "" or a description of what does not.
  std::function<std::string(const fs::path& dir)> check;
};

std::string Expect(bool holds, const std::string& what) {
  return holds ? "" : what + "; ";
}

const SaveCase kSaveCases[] = {
    {"ReadOnlyFileIsRefusedAndLeftWhole",
     [](const fs::path& dir) {
       Write(dir / "settings.txt", "old\r\n");
       fs::permissions(dir / "settings.txt", fs::perms(0444));
       return "settings.txt";
     },
     false, "settings.txt",
     [](const fs::path& dir) {
       return Expect(ModeOf(dir / "settings.txt") == 0444, "the mode changed");
     }},
    {"SymlinkIsFollowedAndStaysALink",
     [](const fs::path& dir) {
       Write(dir / "real.txt", "old\r\n");
       fs::create_symlink("real.txt", dir / "link.txt");
       return "link.txt";
     },
     true, "real.txt",
     [](const fs::path& dir) {
       return Expect(fs::is_symlink(dir / "link.txt"), "the link was replaced");
     }},
    {"ChainOfSymlinksIsFollowedToItsEnd",
     [](const fs::path& dir) {
       fs::create_directory(dir / "sub");
       Write(dir / "sub/real.txt", "old\r\n");
       // Relative to the folder of the link that holds it, then absolute.
       fs::create_symlink("real.txt", dir / "sub/second");
       fs::create_symlink(dir / "sub/second", dir / "first");
       return "first";
     },
     true, "sub/real.txt",
     [](const fs::path& dir) {
       return Expect(fs::is_symlink(dir / "first") && fs::is_symlink(dir / "sub/second"),
                     "a link was replaced");
     }},
    {"DanglingSymlinkCreatesTheFileItNames",
     [](const fs::path& dir) {
       fs::create_symlink("made.txt", dir / "link.txt");
       return "link.txt";
     },
     true, "made.txt",
     [](const fs::path& dir) {
       return Expect(fs::is_symlink(dir / "link.txt"), "the link was replaced");
     }},
    {"SymlinkLoopIsRefused",
     [](const fs::path& dir) {
       fs::create_symlink("b", dir / "a");
       fs::create_symlink("a", dir / "b");
       return "a";
     },
     false, "",
     [](const fs::path& dir) {
       return Expect(fs::is_symlink(dir / "a") && fs::is_symlink(dir / "b"), "a link was replaced");
     }},
    {"HardLinkedFileIsWrittenInPlaceForEveryName",
     [](const fs::path& dir) {
       Write(dir / "a.txt", "old\r\n");
       fs::create_hard_link(dir / "a.txt", dir / "b.txt");
       return "a.txt";
     },
     true, "a.txt",
     [](const fs::path& dir) {
       return Expect(
           ReadBytes(dir / "b.txt") == "new\r\n" && fs::hard_link_count(dir / "a.txt") == 2,
           "the names were split");
     }},
    {"WritableFileInAFolderTheUserCannotWriteIsWrittenInPlace",
     [](const fs::path& dir) {
       fs::create_directory(dir / "locked");
       Write(dir / "locked/settings.txt", "old\r\n");
       fs::permissions(dir / "locked", fs::perms(0555));
       return "locked/settings.txt";
     },
     true, "locked/settings.txt", nullptr},
    {"NameAsLongAsTheSystemAllows",
     [](const fs::path& dir) {
       const std::string name(NAME_MAX, 'n');
       Write(dir / name, "old\r\n");
       return name;
     },
     true, std::string(NAME_MAX, 'n'), nullptr},
    {"MissingFolderIsRefused", [](const fs::path&) { return "absent/settings.txt"; }, false, "",
     nullptr},
    {"ExistingFileKeepsItsMode",
     [](const fs::path& dir) {
       Write(dir / "settings.txt", "old\r\n");
       fs::permissions(dir / "settings.txt", fs::perms(0640));
       return "settings.txt";
     },
     true, "settings.txt",
     [](const fs::path& dir) {
       return Expect(ModeOf(dir / "settings.txt") == 0640, "the mode changed");
     }},
    {"NewFileGetsTheUsualPermissions", [](const fs::path&) { return "settings.txt"; }, true,
     "settings.txt",
     [](const fs::path& dir) {
       return Expect(ModeOf(dir / "settings.txt") == (0666 & ~CurrentUmask()),
                     "the mode is not 0666 less the umask");
     }},
    {"FifoInTheFilesPlaceIsRefused",
     [](const fs::path& dir) {
       mkfifo((dir / "settings.txt").c_str(), 0666);
       return "settings.txt";
     },
     false, "",
     [](const fs::path& dir) {
       return Expect(fs::is_fifo(dir / "settings.txt"), "the FIFO was replaced");
     }},
};

}  // namespace

TEST(SaveToFile, ReplacesOnlyWhatTheUserMayWriteAndLeavesNothingBehind) {
  for (const SaveCase& c : kSaveCases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = NewFolder(true);
    const std::string report = InChild(
        [&] {
          const std::string target = (dir / c.layout(dir)).string();
          const auto before = Entries(dir);
          std::string problems;
          bool saved = false;
          try {
            TextBuffer buffer;
            buffer.Add("new");
            buffer.SaveToFile(target);
            saved = true;
          } catch (const EFCreateError& error) {
            problems += Expect(error.what() == "ﾌｧｲﾙ " + target + " を作成できません",
                               std::string("wrong message ") + error.what());
          }
          problems += Expect(saved == c.saved, saved ? "saved" : "refused");
          auto expected = before;
          if (!c.file.empty()) {
            const std::string content = ReadBytes(dir / c.file);
            problems += Expect(content == (c.saved ? "new\r\n" : "old\r\n"),
                               c.file + " holds \"" + content + "\"");
            expected.insert(c.file);
          }
          const auto after = Entries(dir);
          problems += Expect(after == expected, "the folder holds " + Listed(after));
          if (c.check) problems += c.check(dir);
          return problems;
        },
        true, 30s);
    RemoveFolder(dir);
    EXPECT_EQ(report, "");
  }
}

TEST(SaveToFile, KeepsTheOwnerOfTheFileItWrites) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can lay out files of another user";
  // Root saving a user's file hands the replacement back to the user.
  const fs::path mine = NewFolder(false);
  Write(mine / "settings.txt", "old\r\n");
  ASSERT_EQ(chown((mine / "settings.txt").c_str(), kNobody, kNobody), 0);
  TextBuffer buffer;
  buffer.Add("new");
  buffer.SaveToFile(mine / "settings.txt");
  struct stat info {};
  ASSERT_EQ(stat((mine / "settings.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_gid, kNobody);
  EXPECT_EQ(ReadBytes(mine / "settings.txt"), "new\r\n");
  EXPECT_EQ(Entries(mine), std::set<std::string>{"settings.txt"});
  RemoveFolder(mine);

  // A user who may write someone else's file cannot give a replacement away, so the file is
  // written in place and stays its owner's.
  const fs::path theirs = NewFolder(true);
  Write(theirs / "settings.txt", "old\r\n");
  fs::permissions(theirs / "settings.txt", fs::perms(0666));
  const std::string report = InChild(
      [&] {
        TextBuffer saver;
        saver.Add("new");
        saver.SaveToFile(theirs / "settings.txt");
        return std::string();
      },
      true, 30s);
  EXPECT_EQ(report, "");
  ASSERT_EQ(stat((theirs / "settings.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(ReadBytes(theirs / "settings.txt"), "new\r\n");
  EXPECT_EQ(Entries(theirs), std::set<std::string>{"settings.txt"});
  RemoveFolder(theirs);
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
    {"AnEarlierHandlerStillRuns", SIGTERM, "handler", false, ExitedWith(42), "old\r\n"},
    {"AnIgnoredSignalLetsTheSaveFinish", SIGINT, "ignored", true, ExitedWith(0), "new\r\n"},
};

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
    const std::string spec =
        "TW_SAVER=" + std::to_string(c.signal) + " " + c.mode + " " + target.string();
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable)
      environment.push_back(*variable);
    environment.push_back(const_cast<char*>(spec.c_str()));
    environment.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, nullptr};

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A fresh program with the signals as a program normally starts with them.
      struct sigaction standard {};
      standard.sa_handler = SIG_DFL;
      sigaction(SIGINT, &standard, nullptr);
      sigaction(SIGTERM, &standard, nullptr);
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
    if (midSave) {
      kill(child, c.signal);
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
    EXPECT_EQ(Entries(dir), std::set<std::string>{"settings.txt"});
    EXPECT_EQ(ReadBytes(target), c.content);
    RemoveFolder(dir);
  }
}

TEST(LoadFromFile, RefusesAnythingButARegularFileAtOnce) {
  const fs::path dir = NewFolder(false);
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string paths[] = {fifo.string(), "/dev/zero", "/dev/null"};
  for (const std::string& path : paths) {
    // In a child, so that a reader that blocks or never ends can be stopped.
    const std::string report = InChild(
        [&] {
          TextBuffer buffer;
          try {
            buffer.LoadFromFile(path);
          } catch (const EFOpenError& error) {
            return Expect(error.what() == "ﾌｧｲﾙ " + path + " は開けません",
                          std::string("wrong message ") + error.what());
          }
          return std::string("read ") + std::to_string(buffer.Count()) + " lines";
        },
        false, 5s);
    EXPECT_EQ(report, "") << path;
  }
  RemoveFolder(dir);
}

TEST(LoadFromFile, RefusesAFileLargerThanOursCanBe) {
  const fs::path dir = NewFolder(false);
  const fs::path file = dir / "large";
  for (const size_t size : {kLargestReadableFile, kLargestReadableFile + 1}) {
    // Sparse, so the file costs no disk and little time.
    Write(file, "");
    fs::resize_file(file, size);
    TextBuffer buffer;
    buffer.Add("kept");
    try {
      buffer.LoadFromFile(file);
      EXPECT_EQ(size, kLargestReadableFile) << "a file over the limit was read";
      EXPECT_EQ(buffer.Count(), 1u);
      EXPECT_EQ(buffer.Line(0).size(), size);
    } catch (const EFOpenError& error) {
      EXPECT_EQ(size, kLargestReadableFile + 1) << "a file within the limit was refused";
      EXPECT_EQ(error.what(),
                "ﾌｧｲﾙ " + file.string() + " は大きすぎるため開けません (16 MiB まで)");
      EXPECT_EQ(buffer.Line(0), "kept");
    }
  }
  RemoveFolder(dir);
}
