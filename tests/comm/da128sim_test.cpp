#include "da128sim.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comm/tcomm.h"
#include "comm_test_support.h"
#include "sim_arguments.h"

// The POSIX environment, handed to posix_spawn so the spawned program sees this process's
// variables.
extern char** environ;

namespace tarnwick::sim {
namespace {

using comm::TComm;
using namespace comm::testing;
using namespace std::chrono_literals;

// A stand-in with one TComm client open on it as COM1.
class SimClient {
 public:
  explicit SimClient(Da128SimOptions options) : sim_(std::move(options)) {
    sim_.Start();
    port_.emplace("TARNWICK_COM1", sim_.SlavePath());
    receiver_.Comm().Open();
  }
  Da128Sim& Sim() { return sim_; }
  TComm& Comm() { return receiver_.Comm(); }
  Receiver& Received() { return receiver_; }

 private:
  Da128Sim sim_;
  std::optional<ScopedEnv> port_;
  Receiver receiver_;
};

// One command as written, with its CR, and the exact bytes it should add to the received text.
struct Exchange {
  std::string line;
  std::string reply;  // all the client sees for it, echo included
};

TEST(Da128Sim, AnswersAsConfiguredAndRecordsEveryLine) {
  struct Case {
    const char* name;
    std::function<void(Da128SimOptions&)> configure;
    std::vector<Exchange> exchanges;
  };
  // Echo starts off in its case; this line contains E1, yet its own reply comes without an echo,
  // so a setting takes effect only from the next line on.
  const std::string initLine =
      "ATE1Q0V1X0Y1&C1&D2&E0&Q0&S0&Y0\\Q0\\T0%B14$C$E$S0!B1!C0!E1!F0!H0!I0!J0!K0!L0!P0!Q21!S4\r";
  // The explicit length keeps the leading NUL; built from a plain C string, the text would stop at
  // it and come out empty.
  const std::string noise("\0#~", 3);
  // The default firmware answers as 2.30. ATE0 is still echoed because echo was on when it
  // arrived. A silent line or text with no command gets only its echo, yet it is still recorded.
  const Case cases[] = {
      {"plain command", [](Da128SimOptions&) {}, {{"AT\r", "AT\r\r\nOK\r\n"}}},
      {"lower case", [](Da128SimOptions&) {}, {{"at\r", "at\r\r\nOK\r\n"}}},
      {"identification with the chosen firmware",
       [](Da128SimOptions& o) { o.firmware = "2.10"; },
       {{"ATI2I3\r",
         "ATI2I3\r\r\nDA128 Terminal Adapter\r\n\r\nDA128 Firmware Version 2.10\r\n\r\nOK\r\n"}}},
      {"identification of another model",
       [](Da128SimOptions& o) {
         o.modelLine = "TA64 Terminal Adapter";
         o.versionLine = "TA64 Version 1.00";
       },
       {{"ATI2I3\r", "ATI2I3\r\r\nTA64 Terminal Adapter\r\n\r\nTA64 Version 1.00\r\n\r\nOK\r\n"}}},
      {"echo off and on again",
       [](Da128SimOptions&) {},
       {{"ATE0\r", "ATE0\r\r\nOK\r\n"},
        {"AT\r", "\r\nOK\r\n"},
        {"ATE1\r", "\r\nOK\r\n"},
        {"AT\r", "AT\r\r\nOK\r\n"}}},
      {"echo turned on inside a long line",
       [](Da128SimOptions& o) { o.echo = false; },
       {{initLine, "\r\nOK\r\n"}, {"AT\r", "AT\r\r\nOK\r\n"}}},
      {"failing self-tests",
       [](Da128SimOptions& o) {
         // Indexed by the digit after &T: AT&T1 and AT&T3 fail.
         o.selfTestPasses = {true, false, true, false};
       },
       {{"AT&T0\r", "AT&T0\r\r\nOK\r\n"},
        {"AT&T1\r", "AT&T1\r\r\nERROR\r\n"},
        {"AT&T2\r", "AT&T2\r\r\nOK\r\n"},
        {"AT&T3\r", "AT&T3\r\r\nERROR\r\n"}}},
      {"ERROR for the second line",
       [](Da128SimOptions& o) { o.errorLines = {2}; },
       {{"AT\r", "AT\r\r\nOK\r\n"}, {"AT\r", "AT\r\r\nERROR\r\n"}, {"AT\r", "AT\r\r\nOK\r\n"}}},
      {"ERROR for matching lines",
       [](Da128SimOptions& o) { o.errorPattern = "&D[0-9]"; },
       {{"AT&D2\r", "AT&D2\r\r\nERROR\r\n"}, {"ATX1\r", "ATX1\r\r\nOK\r\n"}}},
      {"one line never answered",
       [](Da128SimOptions& o) { o.silentLines = {2}; },
       {{"AT\r", "AT\r\r\nOK\r\n"}, {"ATX1\r", "ATX1\r"}, {"AT\r", "AT\r\r\nOK\r\n"}}},
      {"noise before the answer",
       [&noise](Da128SimOptions& o) { o.noise = noise; },
       {{"AT\r", "AT\r" + noise + "\r\nOK\r\n"}}},
      {"answer in pieces",
       [](Da128SimOptions& o) {
         o.splitBytes = 2;
         o.pauseMs = 5;
       },
       {{"ATI2I3\r",
         "ATI2I3\r\r\nDA128 Terminal Adapter\r\n\r\nDA128 Firmware Version 2.30\r\n\r\nOK\r\n"}}},
      {"one answer written twice",
       [](Da128SimOptions& o) {
         // Only the answer is repeated, not the echo, and with no pause between the copies.
         o.twiceLines = {2};
         o.pauseMs = 0;
       },
       {{"AT\r", "AT\r\r\nOK\r\n"},
        {"ATI3\r",
         "ATI3\r\r\nDA128 Firmware Version 2.30\r\n\r\nOK\r\n"
         "\r\nDA128 Firmware Version 2.30\r\n\r\nOK\r\n"},
        {"AT\r", "AT\r\r\nOK\r\n"}}},
      {"text that is no command",
       [](Da128SimOptions&) {},
       {{"hello\r", "hello\r"}, {"AT\r", "AT\r\r\nOK\r\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Da128SimOptions options;
    c.configure(options);
    SimClient client(options);
    std::string transcript;
    std::vector<std::string> lines;
    for (const Exchange& exchange : c.exchanges) {
      client.Comm().WriteString(exchange.line);
      // The transcript accumulates, so each wait also checks that nothing unexpected arrived
      // between replies.
      transcript += exchange.reply;
      lines.push_back(exchange.line.substr(0, exchange.line.size() - 1));
      ASSERT_TRUE(client.Received().WaitForText(transcript))
          << "got: " << ::testing::PrintToString(client.Received().Text());
    }
    EXPECT_EQ(client.Sim().ReceivedLines(), lines);
  }
}

// With 2-byte pieces and a 50 ms pause between them, the 9-byte reply reaches the receiver as at
// least three separate events, not as one read.
TEST(Da128Sim, PiecesOfAnAnswerArriveSeparately) {
  Da128SimOptions options;
  options.splitBytes = 2;
  options.pauseMs = 50;
  SimClient client(options);
  client.Comm().WriteString("AT\r");
  ASSERT_TRUE(client.Received().WaitForText("AT\r\r\nOK\r\n"));
  EXPECT_GE(client.Received().Events(), 3);
}

TEST(Da128Sim, BusyLineIsAnsweredLateAndWhatCameMeanwhileAfterIt) {
  constexpr auto kBusy = 300ms;
  Da128SimOptions options;
  options.busyLines = {{1, static_cast<int>(kBusy.count())}};
  SimClient client(options);
  const auto start = std::chrono::steady_clock::now();
  client.Comm().WriteString("AT\r");
  // The echo comes at once; the answer waits until the device is done.
  ASSERT_TRUE(WaitUntil([&] { return client.Received().Text().rfind("AT\r", 0) == 0; }));
  const auto echoed = std::chrono::steady_clock::now() - start;
  client.Comm().WriteString("AT&T0\r");
  ASSERT_TRUE(WaitUntil([&] { return client.Received().Text().find("OK") != std::string::npos; }));
  const auto answered = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(client.Received().WaitForText("AT\r\r\nOK\r\nAT&T0\r\r\nOK\r\n"))
      << "got: " << ::testing::PrintToString(client.Received().Text());
  EXPECT_LT(echoed, kBusy);
  // The first OK cannot come before the busy time has passed; 2 s gives slack for a loaded
  // machine.
  EXPECT_GE(answered, kBusy);
  EXPECT_LT(answered, kBusy + 2s);
  EXPECT_EQ(client.Sim().ReceivedLines(), (std::vector<std::string>{"AT", "AT&T0"}));
}

// With echo off and "~" as noise, each copy reads "~" followed by the answer. With no pause both
// copies come in one read; with 200 ms between them they come in more than one.
TEST(Da128Sim, AnswerWrittenTwiceArrivesInOneReadOnlyWithoutAPause) {
  struct Case {
    int pauseMs;
    bool oneRead;
  };
  const std::string answer = "~\r\nDA128 Firmware Version 2.30\r\n\r\nOK\r\n";
  for (const Case c : {Case{0, true}, Case{200, false}}) {
    SCOPED_TRACE(c.pauseMs);
    Da128SimOptions options;
    options.echo = false;
    options.noise = "~";
    options.twiceLines = {1};
    options.pauseMs = c.pauseMs;
    SimClient client(options);
    client.Comm().WriteString("ATI3\r");
    ASSERT_TRUE(client.Received().WaitForText(answer + answer))
        << "got: " << ::testing::PrintToString(client.Received().Text());
    EXPECT_EQ(client.Received().Events() == 1, c.oneRead) << client.Received().Events();
  }
}

TEST(Da128Sim, SilentStandInNeitherEchoesNorAnswers) {
  Da128SimOptions options;
  options.silent = true;
  SimClient client(options);
  client.Comm().WriteString("AT\r");
  client.Comm().WriteString("ATI2I3\r");
  ASSERT_TRUE(client.Sim().WaitForLines(2, kPatience));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(client.Received().Text(), "");
}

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
  // symlink_status looks at the link itself, so even a link left dangling would still count as
  // existing here.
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
  // Matches against all the text gathered so far, so the expected text may span several reads.
  // Each poll waits only for the time left, and it fails on timeout, poll error, end of file or
  // read error.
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
  // O_NOCTTY keeps the terminal from becoming this process's controlling terminal; O_CLOEXEC keeps
  // it out of spawned programs.
  return open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

// A short write counts as failure, and no read is tried after it.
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
    // Timing starts after the terminal is raw, so each delay covers only opening and the answer.
    const auto start = std::chrono::steady_clock::now();
    fd = OpenClient(sim.SlavePath());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(Ask(fd, "AT\r", "OK\r\n"));
    delays.push_back(std::chrono::steady_clock::now() - start);
  }
  close(fd);
  // The median of five, the third smallest, so one slow round cannot fail the test.
  std::sort(delays.begin(), delays.end());
  EXPECT_LT(delays[delays.size() / 2], 25ms)
      << std::chrono::duration_cast<std::chrono::microseconds>(delays[delays.size() / 2]).count()
      << " us";
}

// --fail-test lists the self-tests that fail, so "0,3" leaves tests 1 and 2 passing. Repeated
// --error-line and --busy-line flags accumulate, and a later busy entry for the same line replaces
// an earlier one: 4:20, then 4:25, gives 25. The noise escapes give four bytes: a, CR, NUL and a
// backslash.
TEST(SimArguments, ParsesEveryOption) {
  const SimArguments parsed = ParseSimArguments({
      "--link",
      "/tmp/link",
      "--model",
      "M1",
      "--firmware",
      "1.71",
      "--version-line",
      "V1",
      "--no-echo",
      "--fail-test",
      "0,3",
      "--error-line",
      "2",
      "--error-line",
      "5",
      "--error-match",
      "^AT&D",
      "--silent",
      "--silent-line",
      "4",
      "--split",
      "3",
      "--pause",
      "20",
      "--noise",
      "a\\r\\x00\\\\",
      "--hangup-line",
      "7",
      "--hangup-after",
      "2",
      "--record",
      "/tmp/rec",
      "--busy-line",
      "1:300,4:20",
      "--busy-line",
      "2:0",
      "--busy-line",
      "4:25",
      "--answer-twice",
      "3,6",
  });
  const Da128SimOptions& o = parsed.options;
  EXPECT_FALSE(parsed.help);
  EXPECT_EQ(o.linkPath, "/tmp/link");
  EXPECT_EQ(o.modelLine, "M1");
  EXPECT_EQ(o.firmware, "1.71");
  EXPECT_EQ(o.versionLine, "V1");
  EXPECT_FALSE(o.echo);
  EXPECT_EQ(o.selfTestPasses, (std::array<bool, 4>{false, true, true, false}));
  EXPECT_EQ(o.errorLines, (std::set<int>{2, 5}));
  EXPECT_EQ(o.errorPattern, "^AT&D");
  EXPECT_TRUE(o.silent);
  EXPECT_EQ(o.silentLines, std::set<int>{4});
  EXPECT_EQ(o.splitBytes, 3u);
  EXPECT_EQ(o.pauseMs, 20);
  EXPECT_EQ(o.noise, std::string("a\r\0\\", 4));
  EXPECT_EQ(o.hangupLine, 7);
  EXPECT_EQ(o.hangupAfterBytes, 2);
  EXPECT_EQ(o.recordPath, "/tmp/rec");
  EXPECT_EQ(o.busyLines, (std::map<int, int>{{1, 300}, {2, 0}, {4, 25}}));
  EXPECT_EQ(o.twiceLines, (std::set<int>{3, 6}));
  EXPECT_TRUE(ParseSimArguments({"--help"}).help);
}

TEST(SimArguments, RefusesWhatItCannotUse) {
  // Each case must throw: an unknown option, a missing value, line or split numbers of zero, a
  // self-test index past 3, a negative time, an unknown escape, a bad pattern, and busy entries
  // without both parts or with extra parts.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--link"},
      {"--firmware", "2.3"},
      {"--fail-test", "4"},
      {"--error-line", "0"},
      {"--error-line", "2,x"},
      {"--split", "0"},
      {"--pause", "-1"},
      {"--noise", "\\q"},
      {"--error-match", "("},
      {"--busy-line", "2"},
      {"--busy-line", "0:10"},
      {"--busy-line", ":10"},
      {"--busy-line", "2:"},
      {"--busy-line", "2:-1"},
      {"--busy-line", "2:5,"},
      {"--busy-line", "2:5:1"},
      {"--busy-line"},
      {"--answer-twice", "0"},
      {"--answer-twice", "1,x"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_THROW(ParseSimArguments(args), std::invalid_argument);
  }
}

// The program next to this test binary, run as a user would.
class Program {
 public:
  explicit Program(const std::vector<std::string>& args) {
    // Found next to the running test binary, so the current directory does not matter.
    const std::string path =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "da128sim").string();
    std::vector<char*> argv;
    std::vector<std::string> all = {path};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& arg : all)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    int fds[2];
    // If the pipe cannot be made, pid_ stays -1 and Started reports false.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child writes to its duplicated copy; closing the parent's write end lets ReadAll see end
    // of file once the child exits.
    close(fds[1]);
    out_ = fds[0];
  }
  // A program that is still running is killed and reaped. Wait sets pid_ to -1 once it has reaped,
  // so a reaped program is never signalled.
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
  // Reads one byte at a time in 50 ms polls until a newline, which is left out. It returns nullopt
  // on end of file, read error or once the patience runs out.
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
  // Blocks until end of file, which is when the child has exited and closed its output.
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
  // The program's first printed line is the path of its terminal, which the link must point to.
  const std::optional<std::string> path = program.ReadLine();
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(path->rfind("/dev/pts/", 0), 0u) << *path;
  EXPECT_EQ(std::filesystem::read_symlink(link), *path);

  {
    // Scoped so the client has closed before the program is told to stop.
    ScopedEnv port("TARNWICK_COM1", link);
    Receiver receiver;
    TComm& comm = receiver.Comm();
    comm.Open();
    comm.WriteString("ATI2I3\r");
    ASSERT_TRUE(receiver.WaitForFinalLine());
    EXPECT_NE(receiver.Text().find("\r\nDA128 Firmware Version 1.71\r\n"), std::string::npos);
  }

  // SIGTERM counts as an ordinary stop: exit status 0, the link removed, and each received line
  // written to the record followed by a newline.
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
    // --help prints its usage on standard output and exits with 0.
    EXPECT_EQ(help.rfind("Usage: da128sim", 0), 0u);
  }
  {
    Program program({"--bogus"});
    ASSERT_TRUE(program.Started());
    EXPECT_EQ(program.ReadAll(), "");
    // An unknown option writes nothing to standard output and exits with status 2.
    EXPECT_EQ(program.Wait(), 2);
  }
}

}  // namespace
}  // namespace tarnwick::sim
