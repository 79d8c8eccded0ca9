// The stand-in's terminal as clients come and go: a hang-up hands out a fresh
// one behind the link, nobody on it costs no time, and a new client is served
// at once.
#include "da128sim.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comm/tcomm.h"
#include "comm_test_support.h"

namespace tarnwick::sim {
namespace {

using comm::TComm;
using namespace comm::testing;
using namespace std::chrono_literals;

TEST(Da128Sim, AfterHangingUpItServesAFreshTerminalBehindTheLink) {
  TempDir dir;
  const std::string link = (dir.Path() / "da128").string();
  Da128SimOptions options;
  options.linkPath = link;
  options.hangupLine = 1;
  options.pauseMs = 20;
  Da128Sim sim(options);
  sim.Start();
  const std::string first = sim.SlavePath();
  EXPECT_EQ(std::filesystem::read_symlink(link), first);
  ScopedEnv port("TARNWICK_COM1", link);

  Receiver receiver;
  TComm& comm = receiver.Comm();
  comm.Open();
  comm.WriteString("ATI2I3\r");
  ASSERT_TRUE(sim.WaitForHangups(1, kPatience));
  ASSERT_TRUE(WaitUntil([&] { return receiver.Errors().size() == 1; }));
  comm.Close();

  // The kernel may hand out the same number again, so the path proves
  // nothing; a client that gets answers through the link does.
  EXPECT_EQ(std::filesystem::read_symlink(link), sim.SlavePath());
  Receiver answer;
  TComm& again = answer.Comm();
  again.Open();
  again.WriteString("AT\r");
  EXPECT_TRUE(answer.WaitForText("AT\r\r\nOK\r\n"));
  EXPECT_EQ(sim.ReceivedLines(), (std::vector<std::string>{"ATI2I3", "AT"}));

  sim.Stop();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

TEST(Da128Sim, WaitsQuietlyWhileNobodyHasThePortOpen) {
  Da128Sim sim;
  sim.Start();
  ScopedEnv port("TARNWICK_COM1", sim.SlavePath());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    {
      Receiver receiver;
      TComm& comm = receiver.Comm();
      comm.Open();
      comm.WriteString("AT\r");
      ASSERT_TRUE(receiver.WaitForText("AT\r\r\nOK\r\n"));
    }
    // Nobody on the terminal now: its master reports a hang-up at every look.
    EXPECT_LT(CpuUsedOver(1000ms), 100ms);
  }
}

// Reads from a client's descriptor until `expected` has arrived.
bool ReadUntil(int fd, const std::string& expected) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (text.find(expected) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left <= 0ms || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

int OpenClient(const std::string& path) {
  return open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

bool Ask(int fd, const std::string& line, const std::string& until) {
  return write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
         ReadUntil(fd, until);
}

TEST(Da128Sim, AnswersAClientThatOpensRightAfterAnotherLeft) {
  Da128SimOptions options;
  options.hangupLine = 1;
  options.pauseMs = 0;
  Da128Sim sim(options);
  sim.Start();
  // Start on the terminal that follows a hang-up, so the wait must look at
  // the new one.
  int fd = OpenClient(sim.SlavePath());
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "AT\r", 3), 3);
  ASSERT_TRUE(sim.WaitForHangups(1, kPatience));
  close(fd);
  fd = OpenClient(sim.SlavePath());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(Ask(fd, "AT\r", "OK\r\n"));

  std::vector<std::chrono::steady_clock::duration> delays;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    // Leave the terminal cooked: once it is raw again, the stand-in has seen
    // the client go and is waiting for the next.
    termios cooked{};
    ASSERT_EQ(tcgetattr(fd, &cooked), 0);
    cooked.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &cooked), 0);
    close(fd);
    ASSERT_TRUE(WaitUntil([&] {
      bool raw = false;
      sim.InspectTerminal([&](int master) {
        termios now{};
        raw = tcgetattr(master, &now) == 0 && (now.c_lflag & (ICANON | ECHO)) == 0;
      });
      return raw;
    }));
    const auto start = std::chrono::steady_clock::now();
    fd = OpenClient(sim.SlavePath());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(Ask(fd, "AT\r", "OK\r\n"));
    delays.push_back(std::chrono::steady_clock::now() - start);
  }
  close(fd);
  std::sort(delays.begin(), delays.end());
  EXPECT_LT(delays[delays.size() / 2], 25ms)
      << std::chrono::duration_cast<std::chrono::microseconds>(delays[delays.size() / 2]).count()
      << " us";
}

}  // namespace
}  // namespace tarnwick::sim
