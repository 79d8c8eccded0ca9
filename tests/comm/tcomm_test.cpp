#include "comm/tcomm.h"

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comm/line_speed.h"
#include "comm_test_support.h"
#include "da128sim.h"

namespace tarnwick::comm {
namespace {

using namespace testing;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Counts the entries under /proc/self/task, which has one entry per thread of the process. Tests
// compare the count before and after a run to see the watcher thread end.
std::size_t ThreadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

// Gives the whole milliseconds elapsed on the steady clock; a partial millisecond is dropped.
long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Looks for a newline followed directly by OK or ER, so a first line that starts with OK never
// counts. For "AT\r\r\nOK\r\n" the newline at index 4 matches at i = 5. For "AT\r\r\nO" it is
// false, because the loop stops before it can read a byte after the O.
bool HasFinalLine(const std::string& text) {
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i - 1] == '\n' &&
        ((text[i] == 'O' && text[i + 1] == 'K') || (text[i] == 'E' && text[i + 1] == 'R'))) {
      return true;
    }
  }
  return false;
}

// Gathers an answer the way the device-identification handler does: one
// read of up to 256 bytes, then 128 at a time until a line starts with OK
// or ER. Each read waits up to a second.
std::string ReadAnswerLikeTheProbe(TComm& comm) {
  // The text is cut to the count that Read returns, so the unused zeros go and a one-second
  // silence leaves it empty.
  std::string text(256, '\0');
  text.resize(comm.Read(text.data(), text.size()));
  // The loop ends on a final line or once the text reaches 4096 bytes, and each 128-byte Read
  // appends only what actually came.
  while (!HasFinalLine(text) && text.size() < 4096) {
    char chunk[128];
    text.append(chunk, comm.Read(chunk, sizeof chunk));
  }
  return text;
}

class TCommOnSim : public ::testing::Test {
 protected:
  void StartSim(sim::Da128SimOptions options = {}) {
    port_.reset();
    sim_.reset();
    sim_.emplace(std::move(options));
    sim_->Start();
    port_.emplace("TARNWICK_COM1", sim_->SlavePath());
  }

  termios ClientSettings(int* speed = nullptr) {
    termios settings{};
    sim_->InspectTerminal([&](int fd) {
      EXPECT_EQ(tcgetattr(fd, &settings), 0);
      if (speed != nullptr) *speed = CurrentLineSpeed(fd);
    });
    return settings;
  }

  TempDir dir_;
  std::optional<sim::Da128Sim> sim_;
  std::optional<ScopedEnv> port_;
};

TEST_F(TCommOnSim, IdentificationAnswerArrivesThroughTheReceiveHandler) {
  sim::Da128SimOptions options;
  options.firmware = "1.71";
  StartSim(options);
  // The component must open the path that its own port number stands for.
  ScopedEnv com3("TARNWICK_COM3", sim_->SlavePath());
  ScopedEnv com1("TARNWICK_COM1", (dir_.Path() / "absent").string());

  // Declared before the component, so they outlive its watcher.
  std::mutex mutex;
  std::string answer;
  std::atomic<bool> done{false};
  TComm comm;
  comm.SetPort(3);
  comm.SetBaudRate(38400);
  comm.SetBaudRateUserDefined(38400);
  comm.SetReceiveNotifySize(4096);
  comm.OnCommReceive = [&](TComm& sender, std::uint16_t) {
    const std::string text = ReadAnswerLikeTheProbe(sender);
    // Closing from inside the handler is allowed; the component must report that it is not open
    // afterwards.
    sender.Close();
    {
      std::lock_guard lock(mutex);
      answer = text;
    }
    done = true;
  };
  comm.Open();
  comm.WriteString("ATI2I3\r");

  ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
  // The handler wrote answer on the watcher thread, so the test takes the lock before reading it.
  std::lock_guard lock(mutex);
  EXPECT_EQ(answer,
            "ATI2I3\r\r\nDA128 Terminal Adapter\r\n\r\nDA128 Firmware Version 1.71\r\n\r\nOK\r\n");
  EXPECT_FALSE(comm.Opened());
  EXPECT_EQ(sim_->ReceivedLines(), std::vector<std::string>{"ATI2I3"});
}

TEST_F(TCommOnSim, FailedOpenLeavesTheComponentClosedAndALaterOpenMayWork) {
  StartSim();
  const std::string regularFile = (dir_.Path() / "plain-file").string();
  std::ofstream(regularFile) << "not a terminal";
  struct Case {
    const char* name;
    std::string path;
    std::function<void(TComm&)> configure;
    std::int32_t errorCode;  // 0: any
  };
  const Case cases[] = {
      {"missing device", (dir_.Path() / "absent").string(), [](TComm&) {}, -1},
      {"not a terminal", regularFile, [](TComm&) {}, 0},
      {"four data bits", sim_->SlavePath(), [](TComm& c) { c.SetByteSize(cbs4); }, 0},
      {"no speed", sim_->SlavePath(),
       [](TComm& c) {
         // -1 means "use the user-defined rate", and that rate is 0, so no speed can be set.
         c.SetBaudRate(-1);
         c.SetBaudRateUserDefined(0);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Receiver receiver;
    TComm& comm = receiver.Comm();
    c.configure(comm);
    {
      ScopedEnv port("TARNWICK_COM1", c.path);
      try {
        comm.Open();
        ADD_FAILURE() << "Open succeeded";
      } catch (const ECommOpenError& e) {
        // The given text, then the device tried and the system's reason.
        EXPECT_EQ(
            std::string(e.what()).rfind(
                "このシリアルポートは存在しないか、別のソフトが使用中です。\n\n" + c.path + ": ",
                0),
            0u)
            << e.what();
        if (c.errorCode != 0) {
          EXPECT_EQ(e.ErrorCode, c.errorCode);
        }
      }
      EXPECT_FALSE(comm.Opened());
      // The failed component must refuse writes like any closed one.
      EXPECT_THROW(comm.WriteString("AT\r"), ECommError);
    }
    comm.SetByteSize(cbs8);
    comm.SetBaudRate(9600);
    ASSERT_NO_THROW(comm.Open());
    comm.WriteString("AT\r");
    EXPECT_TRUE(receiver.WaitForText("AT\r\r\nOK\r\n"));
  }
}

// Another TComm in this process, then a raw descriptor holding an exclusive flock, each keep the
// second component out until they let go.
TEST_F(TCommOnSim, PortHeldElsewhereCannotBeOpenedUntilReleased) {
  StartSim();
  TComm first;
  Receiver receiver;
  TComm& second = receiver.Comm();
  first.Open();
  EXPECT_THROW(second.Open(), ECommOpenError);
  EXPECT_FALSE(second.Opened());
  first.Close();

  // Another program holding the port the same way.
  const int other = open(sim_->SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(other, 0);
  // LOCK_NB makes flock fail at once if a lock were still held, so success here shows that
  // first.Close released it.
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  try {
    second.Open();
    ADD_FAILURE() << "opened a port another program holds";
  } catch (const ECommOpenError& e) {
    EXPECT_NE(std::string(e.what()).find(sim_->SlavePath() + ": 別のプログラムが開いています"),
              std::string::npos)
        << e.what();
  }
  // Closing the descriptor drops its lock, which is what lets the next Open through.
  close(other);

  ASSERT_NO_THROW(second.Open());
  second.WriteString("AT\r");
  EXPECT_TRUE(receiver.WaitForText("AT\r\r\nOK\r\n"));
}

TEST_F(TCommOnSim, OpenOnAnOpenComponentKeepsThePortItHas) {
  StartSim();
  Receiver receiver;
  TComm& comm = receiver.Comm();
  comm.Open();
  ScopedEnv com2("TARNWICK_COM2", (dir_.Path() / "absent").string());
  comm.SetPort(2);
  EXPECT_NO_THROW(comm.Open());
  comm.WriteString("AT\r");
  EXPECT_TRUE(receiver.WaitForText("AT\r\r\nOK\r\n"));
}

// Write takes up to 4096 bytes and takes an empty block. 4097 bytes throws the length message, and
// a closed port throws the not-started message.
TEST_F(TCommOnSim, WriteRefusesAClosedPortAndBlocksBeyondTheQueueSize) {
  StartSim();
  struct Case {
    const char* name;
    bool open;
    std::size_t size;
    const char* error;  // nullptr: accepted
  };
  const Case cases[] = {
      {"closed", false, 1, "通信が開始されていない。"},
      {"nothing", true, 0, nullptr},
      {"exactly the queue size", true, 4096, nullptr},
      {"one byte more", true, 4097, "送信データ長が長すぎる。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TComm comm;
    if (c.open) comm.Open();
    const std::string block(c.size, 'x');
    if (c.error == nullptr) {
      EXPECT_NO_THROW(comm.Write(block.data(), block.size()));
      continue;
    }
    try {
      comm.Write(block.data(), block.size());
      ADD_FAILURE() << "Write accepted the block";
    } catch (const ECommError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
  // Read on a component never opened throws the same not-started text.
  TComm closed;
  char buffer[4];
  try {
    closed.Read(buffer, sizeof buffer);
    ADD_FAILURE() << "Read on a closed port returned";
  } catch (const ECommError& e) {
    EXPECT_STREQ(e.what(), "通信が開始されていない。");
  }
}

TEST_F(TCommOnSim, ReadWaitsAboutASecondForBytesThatNeverCome) {
  sim::Da128SimOptions options;
  options.silent = true;
  StartSim(options);
  TComm comm;
  comm.Open();
  comm.WriteString("AT\r");
  char buffer[16];
  std::memset(buffer, 'Z', sizeof buffer);
  const auto start = Clock::now();
  EXPECT_EQ(comm.Read(buffer, sizeof buffer), 0u);
  const long long took = MillisecondsSince(start);
  EXPECT_GE(took, 990);
  EXPECT_LT(took, 5000);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'Z'));
}

// Read returns as soon as the three requested bytes, the echoed "AT\r", are there, well inside its
// one-second wait.
TEST_F(TCommOnSim, ReadReturnsOnceTheRequestedBytesHaveCome) {
  StartSim();
  TComm comm;
  comm.Open();
  comm.WriteString("AT\r");
  char buffer[3] = {};
  const auto start = Clock::now();
  ASSERT_EQ(comm.Read(buffer, sizeof buffer), 3u);
  EXPECT_LT(MillisecondsSince(start), 900);
  EXPECT_EQ(std::string(buffer, 3), "AT\r");
}

TEST_F(TCommOnSim, CloseInsideTheReceiveHandlerReturnsAtOnceAndNoHandlerFollows) {
  sim::Da128SimOptions options;
  options.splitBytes = 1;  // more bytes keep coming after the first notice
  options.pauseMs = 20;
  StartSim(options);
  const std::size_t threadsBefore = ThreadCount();

  std::atomic<int> receives{0};
  std::atomic<int> callsAfterClose{0};
  std::atomic<bool> closed{false};
  std::atomic<long long> closeTook{-1};
  TComm comm;
  comm.SetEventMask({evTxempty});
  comm.OnCommReceive = [&](TComm& sender, std::uint16_t) {
    if (closed) ++callsAfterClose;
    ++receives;
    // A write leaves a transmit notice pending, which must die with the port.
    sender.WriteString("AT\r");
    const auto start = Clock::now();
    sender.Close();
    closeTook = MillisecondsSince(start);
    closed = true;
  };
  comm.OnCommTransmit = [&](TComm&, std::uint16_t) {
    if (closed) ++callsAfterClose;
  };
  comm.Open();
  comm.WriteString("AT\r");

  ASSERT_TRUE(WaitUntil([&] { return closed.load(); }));
  EXPECT_LT(closeTook, 1000);
  EXPECT_FALSE(comm.Opened());
  // The watcher thread ends rather than lingering.
  EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == threadsBefore; }));
  // The stand-in goes on answering both lines; none of it may reach a handler.
  ASSERT_TRUE(sim_->WaitForLines(2, kPatience));
  // This gives any late notice 300 ms to arrive before the counts are checked.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(receives, 1);
  EXPECT_EQ(callsAfterClose, 0);
}

TEST_F(TCommOnSim, CloseFromTheWindowThreadEndsAReadInProgress) {
  StartSim();
  std::atomic<bool> reading{false};
  std::atomic<bool> readDone{false};
  TComm comm;
  comm.OnCommReceive = [&](TComm& sender, std::uint16_t) {
    if (reading.exchange(true)) return;
    char buffer[256];
    sender.Read(buffer, sizeof buffer);  // far more than will come: waits
    readDone = true;
  };
  comm.Open();
  comm.WriteString("AT\r");
  ASSERT_TRUE(WaitUntil([&] { return reading.load(); }));
  const auto start = Clock::now();
  comm.Close();
  EXPECT_LT(MillisecondsSince(start), 700);
  EXPECT_TRUE(WaitUntil([&] { return readDone.load(); }, 3s));
}

// The handler deletes its own component. The thread count falling back to its starting value shows
// that the watcher ended with the object.
TEST_F(TCommOnSim, ComponentMayBeDestroyedFromItsOwnHandler) {
  StartSim();
  const std::size_t threadsBefore = ThreadCount();
  std::atomic<bool> destroyed{false};
  // The component is a raw new because the handler deletes it; nothing else may free it.
  auto* comm = new TComm;
  comm->OnCommReceive = [&destroyed](TComm& sender, std::uint16_t) {
    // The closure dies with the component: take what it holds first.
    std::atomic<bool>& flag = destroyed;
    delete &sender;
    flag = true;
  };
  comm->Open();
  comm->WriteString("AT\r");
  ASSERT_TRUE(WaitUntil([&] { return destroyed.load(); }));
  EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == threadsBefore; }));
}

// The component is reset from the test thread while its handler sits in a 256-byte Read.
// Destruction must close the port, which ends that Read, and wait for the handler, so finished is
// already true when reset returns and the handler saw Opened false.
TEST_F(TCommOnSim, DestroyingWaitsForAHandlerStillRunning) {
  StartSim();
  std::atomic<bool> entered{false};
  std::atomic<bool> finished{false};
  std::atomic<bool> sawClosed{false};
  auto comm = std::make_unique<TComm>();
  comm->OnCommReceive = [&](TComm& sender, std::uint16_t) {
    if (entered.exchange(true)) return;
    char buffer[256];
    sender.Read(buffer, sizeof buffer);
    sawClosed = !sender.Opened();  // the object must still be there
    finished = true;
  };
  comm->Open();
  comm->WriteString("AT\r");
  ASSERT_TRUE(WaitUntil([&] { return entered.load(); }));
  comm.reset();
  EXPECT_TRUE(finished);
  EXPECT_TRUE(sawClosed);
}

TEST_F(TCommOnSim, DeviceHangingUpIsReportedOnceAndTheWatcherStops) {
  struct Case {
    const char* name;
    // With no OK or ER line, ReadAnswerLikeTheProbe keeps reading, so the drop lands inside Read.
    bool readLikeTheProbe;  // the handler is inside Read when the line drops
  };
  const Case cases[] = {{"handler reads what is announced", false},
                        {"handler reads until the answer is complete", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Da128SimOptions options;
    options.hangupLine = 1;
    options.hangupAfterBytes = 3;  // no final line: the probe goes on reading
    options.pauseMs = 300;
    StartSim(options);
    const std::size_t threadsBefore = ThreadCount();

    Receiver receiver;
    TComm& comm = receiver.Comm();
    if (c.readLikeTheProbe) {
      comm.OnCommReceive = [](TComm& sender, std::uint16_t) { ReadAnswerLikeTheProbe(sender); };
    }
    comm.Open();
    comm.WriteString("AT\r");

    ASSERT_TRUE(WaitUntil([&] { return !receiver.Errors().empty(); }));
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == threadsBefore; }));
    EXPECT_FALSE(comm.Watching());
    // The CPU bound shows that the watcher does not loop on the dead descriptor.
    EXPECT_LT(CpuUsedOver(1000ms), 100ms);
    if (!c.readLikeTheProbe) {
      EXPECT_EQ(receiver.Text(), "AT\r\r\nO");
    }

    const auto errors = receiver.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(Message(errors[0]), "入出力エラー ErrorCode = 5");
    EXPECT_THROW(std::rethrow_exception(errors[0]), ECommReadWriteError);

    // The caller learns it too, and nothing spins on the dead line.
    char buffer[8];
    EXPECT_THROW(comm.Read(buffer, sizeof buffer), ECommReadWriteError);
    EXPECT_THROW(comm.WriteString("AT\r"), ECommReadWriteError);
    comm.Close();
    EXPECT_FALSE(comm.Opened());
    EXPECT_EQ(receiver.Errors().size(), 1u);
  }
}

// The handler reads nothing, so the answer stays queued and the notified size counts every unread
// byte. "AT\r\r\nOK\r\n" gives 9, and the second AT brings it to 18. The watcher must neither spin
// on bytes left unread nor stop announcing new ones.
TEST_F(TCommOnSim, BytesLeftUnreadNeitherSpinTheWatcherNorHideLaterOnes) {
  StartSim();
  std::atomic<int> lastSize{0};
  TComm comm;
  comm.OnCommReceive = [&](TComm&, std::uint16_t size) { lastSize = size; };
  comm.Open();
  comm.WriteString("AT\r");
  const int answer = static_cast<int>(std::string("AT\r\r\nOK\r\n").size());
  ASSERT_TRUE(WaitUntil([&] { return lastSize == answer; }));
  EXPECT_LT(CpuUsedOver(1000ms), 100ms);
  comm.WriteString("AT\r");
  EXPECT_TRUE(WaitUntil([&] { return lastSize == 2 * answer; }));
}

// TARNWICK_COMn wins when it is set and non-empty. Otherwise port n maps to /dev/ttyS(n-1), so
// port 2 gives /dev/ttyS1 and the empty value for port 4 gives /dev/ttyS3.
TEST(PortPath, ComesFromTheEnvironmentOrTheSerialDeviceOfThatNumber) {
  struct Case {
    int port;
    std::optional<std::string> variable;
    std::string expected;
  };
  const Case cases[] = {
      {1, "/tmp/da128-link", "/tmp/da128-link"},
      {2, std::nullopt, "/dev/ttyS1"},
      {3, std::nullopt, "/dev/ttyS2"},
      {4, "", "/dev/ttyS3"},
  };
  // Nothing assigned in a ports.conf of the machine's user may count here.
  TempDir config;
  // XDG_CONFIG_HOME points at an empty directory, so no user configuration can change the mapping.
  ScopedEnv noAssignments("XDG_CONFIG_HOME", config.Path().string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    ScopedEnv variable("TARNWICK_COM" + std::to_string(c.port), c.variable);
    EXPECT_EQ(PortPath(c.port), c.expected);
  }
}

// Each setting is made once before Open and once while open, and ClientSettings reads what the
// terminal actually carries. The defaults are 9600 bit/s with RTS/CTS, one stop bit and no
// XON/XOFF. 14400 has no termios B constant, yet the line speed must still read 14400.
TEST_F(TCommOnSim, LineSettingsApplyAtOpenAndAtOnceWhileOpen) {
  StartSim();
  struct Case {
    const char* name;
    std::function<void(TComm&)> configure;
    std::function<void(const termios&, int speed)> check;
  };
  const Case cases[] = {
      {"defaults: 9600 bit/s under RTS/CTS", [](TComm&) {},
       [](const termios& t, int speed) {
         EXPECT_EQ(speed, 9600);
         EXPECT_TRUE(t.c_cflag & CRTSCTS);
         EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
         EXPECT_FALSE(t.c_cflag & CSTOPB);
       }},
      {"standard rate", [](TComm& c) { c.SetBaudRate(38400); },
       [](const termios& t, int speed) {
         EXPECT_EQ(speed, 38400);
         EXPECT_EQ(cfgetospeed(&t), B38400);
       }},
      {"user-defined rate",
       [](TComm& c) {
         c.SetBaudRateUserDefined(57600);
         c.SetBaudRate(-1);
       },
       [](const termios&, int speed) { EXPECT_EQ(speed, 57600); }},
      {"rate without a constant", [](TComm& c) { c.SetBaudRate(14400); },
       [](const termios&, int speed) { EXPECT_EQ(speed, 14400); }},
      {"no flow control", [](TComm& c) { c.SetFlowControls({}); },
       [](const termios& t, int) {
         EXPECT_FALSE(t.c_cflag & CRTSCTS);
         EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
       }},
      {"XON/XOFF", [](TComm& c) { c.SetFlowControls({cfcXonXoff}); },
       [](const termios& t, int) {
         EXPECT_FALSE(t.c_cflag & CRTSCTS);
         EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t{IXON | IXOFF});
         EXPECT_EQ(t.c_cc[VSTART], 0x11);
         EXPECT_EQ(t.c_cc[VSTOP], 0x13);
       }},
      {"two stop bits", [](TComm& c) { c.SetStopBits(csb2); },
       [](const termios& t, int) { EXPECT_TRUE(t.c_cflag & CSTOPB); }},
  };
  for (const bool whileOpen : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (whileOpen ? ", set while open" : ", set before Open"));
      TComm comm;
      if (whileOpen) comm.Open();
      c.configure(comm);
      if (!whileOpen) comm.Open();
      int speed = 0;
      const termios t = ClientSettings(&speed);
      c.check(t, speed);
      // Always raw: nothing translated, nothing echoed, no signals.
      EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
      EXPECT_FALSE(t.c_oflag & OPOST);
      EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
      comm.Close();
    }
  }
}

// Four data bits cannot be applied to the open port, so the call throws ECommReadWriteError. The
// port stays open and still answers AT with OK.
TEST_F(TCommOnSim, SettingTheLineCannotTakeFailsButLeavesThePortWorking) {
  StartSim();
  Receiver receiver;
  TComm& comm = receiver.Comm();
  comm.Open();
  EXPECT_THROW(comm.SetByteSize(cbs4), ECommReadWriteError);
  EXPECT_TRUE(comm.Opened());
  comm.WriteString("AT\r");
  EXPECT_TRUE(receiver.WaitForText("AT\r\r\nOK\r\n"));
}

// A transmit notice comes only while evTxempty is in the mask, whether it was set before Open or
// added while open alongside evCts. The notice reports a size of 0. Without evTxempty, no notice
// may arrive in the 300 ms after the answer.
TEST_F(TCommOnSim, TransmitNoticeFollowsAWriteOnlyWhenAskedFor) {
  StartSim();
  struct Case {
    const char* name;
    bool maskBeforeOpen;
    bool maskWhileOpen;
    bool expected;
  };
  const Case cases[] = {
      {"in the mask from the start", true, false, true},
      {"added while open", false, true, true},
      {"not in the mask", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> notices{0};
    std::atomic<int> lastSize{-1};
    Receiver receiver;
    TComm& comm = receiver.Comm();
    comm.OnCommTransmit = [&](TComm&, std::uint16_t size) {
      ++notices;
      lastSize = size;
    };
    if (c.maskBeforeOpen) comm.SetEventMask({evTxempty});
    comm.Open();
    if (c.maskWhileOpen) comm.SetEventMask({evTxempty, evCts});
    comm.WriteString("AT\r");
    ASSERT_TRUE(receiver.WaitForText("AT\r\r\nOK\r\n"));
    if (c.expected) {
      EXPECT_TRUE(WaitUntil([&] { return notices > 0; }));
      EXPECT_EQ(lastSize, 0);
    } else {
      std::this_thread::sleep_for(300ms);
      EXPECT_EQ(notices, 0);
    }
  }
}

}  // namespace
}  // namespace tarnwick::comm
