// The serial port on the Win32 communications API. The live tests need a
// port that answers as the device: under Wine, the stand-in's terminal linked
// as $WINEPREFIX/dosdevices/com<n>, named by TARNWICK_WINE_LIVE_PORT=<n>.
#include "comm/tcomm.h"

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "comm/port_access.h"
#include "comm/port_assignment.h"
#include "comm/port_discovery.h"
#include "comm/windows_support.h"
#include "support/scoped_env.h"

namespace tarnwick::comm {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tarnwick::testing::ScopedEnv;

constexpr auto kPatience = 15s;

template <typename Predicate>
bool WaitUntil(Predicate done) {
  const auto deadline = Clock::now() + kPatience;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

TEST(Win32PortNames, ComPortsOpenThroughTheDeviceNamespace) {
  EXPECT_EQ(DefaultPortPath(1), "\\\\.\\COM1");
  EXPECT_EQ(DefaultPortPath(5), "\\\\.\\COM5");
  const struct {
    const char* given;
    const char* opened;
  } cases[] = {
      {"COM12", "\\\\.\\COM12"},
      {"com3", "\\\\.\\com3"},
      {"\\\\.\\COM4", "\\\\.\\COM4"},
      {"COM", "COM"},
      {"COM1X", "COM1X"},
      {"\\\\.\\CNCA0", "\\\\.\\CNCA0"},
      {"C:\\COM1", "C:\\COM1"},
      {"LPTCOM1", "LPTCOM1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DeviceNamespacePath(c.given), c.opened) << c.given;
}

TEST(Win32PortNames, TheVariableStillWinsOverTheDefault) {
  ScopedEnv variable("TARNWICK_COM3", "COM17");
  EXPECT_EQ(PortPath(3), "COM17");
  EXPECT_EQ(ChosenPort(3).source, PortSource::kEnvironment);
}

TEST(Win32OpenFailure, SaysWhichPortAndTheSystemsReason) {
  // A bare name, as a user would type it into ports.conf.
  ScopedEnv variable("TARNWICK_COM2", "COM197");
  TComm comm;
  comm.SetPort(2);
  try {
    comm.Open();
    FAIL() << "COM197 opened";
  } catch (const ECommOpenError& e) {
    EXPECT_EQ(e.ErrorCode, -1);
    const std::string text = e.what();
    const std::string lead = std::string(kCommOpenErrorText) + "\n\nCOM197: ";
    ASSERT_EQ(text.rfind(lead, 0), 0u) << text;
    const std::string reason = text.substr(lead.size());
    EXPECT_EQ(reason, SystemMessage(ERROR_FILE_NOT_FOUND)) << text;
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason.back(), '\n');
  }
  EXPECT_FALSE(comm.Opened());
  EXPECT_THROW(comm.WriteString("AT\r"), ECommError);
}

TEST(Win32OpenFailure, AnotherProgramsHoldIsSaidAsSuch) {
  EXPECT_EQ(OpenFailureDetail("\\\\.\\COM3", ERROR_ACCESS_DENIED),
            "\\\\.\\COM3: 別のプログラムが開いています");
  EXPECT_EQ(CheckPortAccess("COM198").problem, AccessProblem::kMissing);
}

TEST(Win32PortList, NamesEveryPortAsItIsOpened) {
  // Only a path spelled as PortPath spells it finds its port again in the
  // port selector's hints.
  const std::vector<SerialPortInfo> ports = SystemPortLister().ListPorts();
  for (const SerialPortInfo& port : ports) {
    EXPECT_EQ(port.path.rfind("\\\\.\\", 0), 0u) << port.path;
    EXPECT_EQ(FindPort(ports, port.path), &port);
  }
}

// ---- live, against the stand-in ----

std::optional<int> LivePort() {
  const char* value = std::getenv("TARNWICK_WINE_LIVE_PORT");
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::atoi(value);
}

class LivePortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<int> port = LivePort();
    if (!port) GTEST_SKIP() << "set TARNWICK_WINE_LIVE_PORT=<n> with the stand-in on COM<n>";
    port_ = *port;
    // The port's own name, not an assignment: the default path is under test too.
    variable_.emplace("TARNWICK_COM" + std::to_string(port_), std::nullopt);
    comm_.SetPort(static_cast<std::uint8_t>(port_));
    comm_.SetBaudRate(38400);
  }

  std::string Text() {
    std::lock_guard lock(mutex_);
    return text_;
  }

  int port_ = 0;
  std::optional<ScopedEnv> variable_;
  std::mutex mutex_;
  std::string text_;
  int errors_ = 0;
  TComm comm_;
};

TEST_F(LivePortTest, AnAnswerArrivesThroughTheReceiveEvent) {
  comm_.OnCommReceive = [this](TComm& sender, std::uint16_t size) {
    std::string chunk(size, '\0');
    chunk.resize(sender.Read(chunk.data(), chunk.size()));
    std::lock_guard lock(mutex_);
    text_ += chunk;
  };
  comm_.OnCommError = [this](TComm&, std::exception_ptr) {
    std::lock_guard lock(mutex_);
    ++errors_;
  };
  ASSERT_EQ(PortPath(port_), "\\\\.\\COM" + std::to_string(port_));
  comm_.Open();
  EXPECT_TRUE(comm_.Watching());
  comm_.WriteString("ATE1\r");
  ASSERT_TRUE(WaitUntil([&] { return Text().find("OK\r\n") != std::string::npos; })) << Text();
  {
    std::lock_guard lock(mutex_);
    text_.clear();
  }
  comm_.WriteString("AT\r");
  ASSERT_TRUE(WaitUntil([&] { return Text() == "AT\r\r\nOK\r\n"; })) << Text();
  comm_.Close();
  EXPECT_FALSE(comm_.Opened());
  std::lock_guard lock(mutex_);
  EXPECT_EQ(errors_, 0);
}

TEST_F(LivePortTest, ReadWaitsForTheWholeBlockOrOneSecond) {
  comm_.Open();
  comm_.WriteString("ATE0\r");
  std::string answer(64, '\0');
  answer.resize(comm_.Read(answer.data(), answer.size()));
  EXPECT_NE(answer.find("OK\r\n"), std::string::npos) << answer;

  // Nothing is coming: back after the read time-out, empty-handed.
  char byte = 'x';
  auto begun = Clock::now();
  EXPECT_EQ(comm_.Read(&byte, 1), 0u);
  auto took = Clock::now() - begun;
  EXPECT_GE(took, 900ms);
  EXPECT_LT(took, 3s);
  EXPECT_EQ(byte, 'x');

  // Exactly the bytes of the answer: back as soon as they are there.
  comm_.WriteString("AT\r");
  std::string ok(6, '\0');
  begun = Clock::now();
  EXPECT_EQ(comm_.Read(ok.data(), ok.size()), 6u);
  EXPECT_LT(Clock::now() - begun, 900ms);
  EXPECT_EQ(ok, "\r\nOK\r\n");
}

TEST_F(LivePortTest, CloseWakesAReadInProgress) {
  comm_.Open();
  std::promise<void> reading;
  auto read = std::async(std::launch::async, [&] {
    char buffer[16];
    reading.set_value();
    try {
      return comm_.Read(buffer, sizeof buffer);
    } catch (const ECommError&) {
      return std::size_t{0};  // closed before it began
    }
  });
  reading.get_future().wait();
  const auto begun = Clock::now();
  comm_.Close();
  EXPECT_EQ(read.wait_for(kPatience), std::future_status::ready);
  EXPECT_LT(Clock::now() - begun, 900ms) << "Close waited for the read time-out";
  EXPECT_EQ(read.get(), 0u);
}

TEST_F(LivePortTest, OpensAgainAfterClose) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    comm_.Open();
    comm_.WriteString("AT\r");
    std::string answer(64, '\0');
    answer.resize(comm_.Read(answer.data(), answer.size()));
    EXPECT_NE(answer.find("OK\r\n"), std::string::npos) << answer;
    comm_.Close();
  }
}

}  // namespace
}  // namespace tarnwick::comm
