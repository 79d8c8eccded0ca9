// What reading our files costs in memory: runs tarnwick-cli on files at the
// size limit whose bytes are line ends, or one long line, and reports each
// run's peak memory and time. Reading must cost a small constant plus the
// file's size, so a run over the limits below (memory, and time for the
// case) makes the bench fail.
//
//   bench/file_memory.sh
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr size_t kFileSize = 16 * 1024 * 1024;  // the largest file the program reads
constexpr long kPeakLimitKb = 100 * 1024;

struct Case {
  const char* name;
  // Made only when the case runs: whatever this program holds when it starts a run counts
  // towards that run's peak until the run's program is loaded.
  std::function<std::string()> bytes;
  // The file the bytes go into, under the bench's folder, and the command's arguments after
  // the program, with FILE standing for that file's path.
  const char* file;
  std::vector<std::string> arguments;
  // The longest the whole run may take.
  double mostSeconds;
};

std::string CrLf(size_t count) {
  std::string bytes;
  bytes.reserve(count * 2);
  for (size_t i = 0; i < count; ++i)
    bytes += "\r\n";
  return bytes;
}

std::vector<Case> Cases() {
  const std::vector<std::string> show = {"show", "FILE"};
  const std::vector<std::string> normalize = {"normalize", "FILE", "-o", "OUT"};
  return {
      {"settings file of CR, show", [] { return std::string(kFileSize, '\r'); }, "in.TWK", show,
       0.5},
      {"settings file of LF, show", [] { return std::string(kFileSize, '\n'); }, "in.TWK", show,
       0.5},
      {"settings file of CR LF, normalize", [] { return CrLf(kFileSize / 2); }, "in.TWK", normalize,
       0.5},
      {"settings file, one long text value, show",
       [] { return "21" + std::string(kFileSize - 2, 'x'); }, "in.TWK", show, 1.0},
      // The command reads the file once for each of the four ports.
      {"ports file of LF, ports",
       [] { return std::string(kFileSize, '\n'); },
       "config/tarnwick/ports.conf",
       {"ports"},
       1.0},
  };
}

struct Run {
  int status = -1;
  long peakKb = 0;
  double seconds = 0;
};

Run RunCli(const std::string& cli, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(cli.c_str()));
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, cli.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    rusage usage{};
    int status = 0;
    if (wait4(child, &status, 0, &usage) == child) {
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      run.peakKb = usage.ru_maxrss;
    }
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: file_memory_bench PATH/TO/tarnwick-cli\n");
    return 2;
  }
  const std::string cli = std::filesystem::absolute(argv[1]).string();
  const auto folder = std::filesystem::temp_directory_path() /
                      ("tarnwick-memory-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "config/tarnwick");
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  int status = 0;
  std::printf("%-42s %10s %8s %6s  %s\n", "case", "peak MB", "s", "exit", "within");
  for (Case& c : Cases()) {
    const auto file = folder / c.file;
    {
      const std::string bytes = c.bytes();
      std::ofstream(file, std::ios::binary | std::ios::trunc)
          .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    for (std::string& argument : c.arguments) {
      if (argument == "FILE") argument = file.string();
      if (argument == "OUT") argument = (folder / "out.TWK").string();
    }
    const Run run = RunCli(cli, c.arguments);
    const char* failure = run.status != 0               ? "NO: did not read it"
                          : run.peakKb > kPeakLimitKb   ? "NO: over 100 MB"
                          : run.seconds > c.mostSeconds ? "NO: too slow"
                                                        : nullptr;
    if (failure) status = 1;
    std::printf("%-42s %10.1f %8.2f %6d  %s\n", c.name, static_cast<double>(run.peakKb) / 1024.0,
                run.seconds, run.status, failure ? failure : "yes");
    std::filesystem::remove(file);
  }
  std::filesystem::remove_all(folder);
  return status;
}
