#include "comm/tcomm.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tcomm_fixture.h"

namespace tarnwick::comm {
namespace {

using namespace testing;
using namespace std::chrono_literals;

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
         // A rate of -1 selects the user-defined rate, which is zero here, so Open has no speed to
         // apply.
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
      // This is scoped so that COM1 returns to the fixture's slave path before the reopen below.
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
      EXPECT_THROW(comm.WriteString("AT\r"), ECommError);
    }
    comm.SetByteSize(cbs8);
    comm.SetBaudRate(9600);
    ASSERT_NO_THROW(comm.Open());
    comm.WriteString("AT\r");
    EXPECT_TRUE(receiver.WaitForText("AT\r\r\nOK\r\n"));
  }
}

// The port is held first by another TComm in this process, then by a raw descriptor locked with
// flock. While either holds it, a second Open fails; once it is released, that Open succeeds.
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
  // LOCK_NB makes flock fail at once instead of waiting, so success here shows that first.Close
  // gave up its hold on the port.
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  try {
    second.Open();
    ADD_FAILURE() << "opened a port another program holds";
  } catch (const ECommOpenError& e) {
    EXPECT_NE(std::string(e.what()).find(sim_->SlavePath() + ": 別のプログラムが開いています"),
              std::string::npos)
        << e.what();
  }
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

// 4096 bytes is the largest block Write takes. 4097 bytes throws the length message, a closed port
// throws the not-started message, and zero bytes is accepted.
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

// The handler's first call asks for 256 bytes, more than the echo and OK supply, so it stays in
// Read. Close from the test thread must return within 700 ms, and that Read must then end.
TEST_F(TCommOnSim, CloseFromTheWindowThreadEndsAReadInProgress) {
  StartSim();
  std::atomic<bool> reading{false};
  std::atomic<bool> readDone{false};
  TComm comm;
  comm.OnCommReceive = [&](TComm& sender, std::uint16_t) {
    // exchange lets only the first notice enter the read; later notices return at once.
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

// PortPath uses TARNWICK_COMn when it is set and non-empty, and otherwise /dev/ttyS(n-1). Port 3
// therefore gives /dev/ttyS2, and an empty variable for port 4 gives /dev/ttyS3.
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
  ScopedEnv noAssignments("XDG_CONFIG_HOME", config.Path().string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    ScopedEnv variable("TARNWICK_COM" + std::to_string(c.port), c.variable);
    EXPECT_EQ(PortPath(c.port), c.expected);
  }
}

}  // namespace
}  // namespace tarnwick::comm
