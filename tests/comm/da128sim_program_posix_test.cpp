// The stand-in as a program of its own, started and stopped as a user would.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comm/tcomm.h"
#include "comm_test_support.h"

extern char** environ;

namespace tarnwick::sim {
namespace {

using comm::TComm;
using namespace comm::testing;

// The program next to this test binary, run as a user would.
class Program {
 public:
  explicit Program(const std::vector<std::string>& args) {
    const std::string path =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "da128sim").string();
    std::vector<char*> argv;
    std::vector<std::string> all = {path};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& arg : all)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Started() const { return pid_ > 0; }
  std::optional<std::string> ReadLine() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready{out_, POLLIN, 0};
      if (poll(&ready, 1, 50) <= 0) continue;
      char c = 0;
      if (read(out_, &c, 1) != 1) return std::nullopt;
      if (c == '\n') return line;
      line += c;
    }
    return std::nullopt;
  }
  std::string ReadAll() {
    std::string text;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(out_, buffer, sizeof buffer)) > 0)
      text.append(buffer, n);
    return text;
  }
  void Signal(int number) { kill(pid_, number); }
  // The exit status, or -1 when it did not end in time.
  int Wait() {
    int status = 0;
    const bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!ended) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

TEST(Da128SimProgram, ServesALinkUntilTerminatedAndKeepsARecord) {
  TempDir dir;
  const std::string link = (dir.Path() / "com1").string();
  const std::string record = (dir.Path() / "lines.txt").string();
  Program program({"--link", link, "--record", record, "--firmware", "1.71"});
  ASSERT_TRUE(program.Started());
  const std::optional<std::string> path = program.ReadLine();
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(path->rfind("/dev/pts/", 0), 0u) << *path;
  EXPECT_EQ(std::filesystem::read_symlink(link), *path);

  {
    ScopedEnv port("TARNWICK_COM1", link);
    Receiver receiver;
    TComm& comm = receiver.Comm();
    comm.Open();
    comm.WriteString("ATI2I3\r");
    ASSERT_TRUE(receiver.WaitForFinalLine());
    EXPECT_NE(receiver.Text().find("\r\nDA128 Firmware Version 1.71\r\n"), std::string::npos);
  }

  program.Signal(SIGTERM);
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  std::ifstream recorded(record);
  std::stringstream lines;
  lines << recorded.rdbuf();
  EXPECT_EQ(lines.str(), "ATI2I3\n");
}

TEST(Da128SimProgram, ExplainsItselfAndRefusesUnknownOptions) {
  {
    Program program({"--help"});
    ASSERT_TRUE(program.Started());
    const std::string help = program.ReadAll();
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(help.rfind("Usage: da128sim", 0), 0u);
  }
  {
    Program program({"--bogus"});
    ASSERT_TRUE(program.Started());
    EXPECT_EQ(program.ReadAll(), "");
    EXPECT_EQ(program.Wait(), 2);
  }
}

}  // namespace
}  // namespace tarnwick::sim
