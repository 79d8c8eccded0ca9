#include "comm/tcomm.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tcomm_fixture.h"

namespace tarnwick::comm {
namespace {

using namespace testing;
using namespace std::chrono_literals;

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
    const std::string text = ReadAnswerWithWaitingReads(sender);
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
  std::lock_guard lock(mutex);
  EXPECT_EQ(answer,
            "ATI2I3\r\r\nDA128 Terminal Adapter\r\n\r\nDA128 Firmware Version 1.71\r\n\r\nOK\r\n");
  EXPECT_FALSE(comm.Opened());
  EXPECT_EQ(sim_->ReceivedLines(), std::vector<std::string>{"ATI2I3"});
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
  // A marker sent on a new opening is answered only after both.
  ASSERT_TRUE(sim_->WaitForLines(2, kPatience));
  Receiver next;
  next.Comm().Open();
  next.Comm().WriteString(kMarkerLine);
  ASSERT_TRUE(next.WaitForTextEndingWith(kEchoedMarkerAnswer))
      << "got: " << ::testing::PrintToString(next.Text());
  EXPECT_EQ(receives, 1);
  EXPECT_EQ(callsAfterClose, 0);
}

TEST_F(TCommOnSim, ComponentMayBeDestroyedFromItsOwnHandler) {
  StartSim();
  const std::size_t threadsBefore = ThreadCount();
  std::atomic<bool> destroyed{false};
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
    bool readsUntilComplete;  // the handler is inside Read when the line drops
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
    if (c.readsUntilComplete) {
      comm.OnCommReceive = [](TComm& sender, std::uint16_t) { ReadAnswerWithWaitingReads(sender); };
    }
    comm.Open();
    comm.WriteString("AT\r");

    ASSERT_TRUE(WaitUntil([&] { return !receiver.Errors().empty(); }));
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == threadsBefore; }));
    EXPECT_FALSE(comm.Watching());
    EXPECT_LT(CpuUsedOver(1000ms), 100ms);
    if (!c.readsUntilComplete) {
      EXPECT_EQ(receiver.Text(), "AT\r\r\nO");
    }

    const auto errors = receiver.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(Message(errors[0]), std::string("入出力エラー ErrorCode = 5\n\n") + kDeviceGoneText);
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

TEST_F(TCommOnSim, TransmitNoticeFollowsAWriteOnlyWhenAskedFor) {
  StartSim();
  struct Case {
    const char* name;
    bool maskBeforeOpen;
    bool maskWhileOpen;
    bool expected;
  };
  const Case cases[] = {
      {.name = "in the mask from the start",
       .maskBeforeOpen = true,
       .maskWhileOpen = false,
       .expected = true},
      {.name = "added while open",
       .maskBeforeOpen = false,
       .maskWhileOpen = true,
       .expected = true},
      {.name = "not in the mask",
       .maskBeforeOpen = false,
       .maskWhileOpen = false,
       .expected = false},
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
      // A notice owed to the first line would have come with its answer, in
      // a turn of the watcher before the one that brings the marker's.
      comm.WriteString(kMarkerLine);
      ASSERT_TRUE(receiver.WaitForText("AT\r\r\nOK\r\n" + kEchoedMarkerAnswer));
      EXPECT_EQ(notices, 0);
    }
  }
}

}  // namespace
}  // namespace tarnwick::comm
