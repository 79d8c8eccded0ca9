// The exchange rule on its own, against the stand-in on a pseudo-terminal:
// each row plays a device that would make a rule of comm/line_exchange.h
// matter, and fails when that rule is taken out.
#include "comm/line_exchange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "comm_test_support.h"
#include "da128sim.h"

using namespace tarnwick;
using namespace tarnwick::comm;
using comm::testing::ScopedEnv;
using sim::ReplyStep;

namespace {

using namespace std::chrono_literals;

// One LineExchange on one open port, as the main window and the send dialog
// each have, with the window thread pumped by hand.
struct ExchangeFixture {
  toolkit::ScriptedDialogs dialogs;
  toolkit::ManualDispatcher dispatcher;
  toolkit::Application app{dialogs, dispatcher};
  sim::Da128Sim device;
  std::unique_ptr<ScopedEnv> com1;
  std::unique_ptr<TComm> port = std::make_unique<TComm>();
  LineExchange exchange{app, *port, 256};
  // While set, arriving bytes wait in the input unread: the receive events
  // that announce them go unheard.
  std::atomic<bool> holdInput{false};
  // While set, the watcher is late: it sits in its receive handler, not
  // yet handing what is waiting to the exchange.
  std::mutex lateMutex;
  std::condition_variable lateChanged;
  bool watcherLate = false;

  void SetWatcherLate(bool late) {
    {
      std::lock_guard lock(lateMutex);
      watcherLate = late;
    }
    lateChanged.notify_all();
  }

  explicit ExchangeFixture(sim::Da128SimOptions options) : device(std::move(options)) {
    device.Start();
    com1 = std::make_unique<ScopedEnv>("TARNWICK_COM1", device.SlavePath());
    port->SetPort(1);
    port->SetFlowControls({});
    port->OnCommReceive = [this](TComm& sender, std::uint16_t) {
      {
        std::unique_lock lock(lateMutex);
        lateChanged.wait_for(lock, 20s, [this] { return !watcherLate; });
      }
      if (!holdInput) exchange.Receive(sender);
    };
    port->OnCommError = [this](TComm&, std::exception_ptr error) { exchange.PortFailed(error); };
    port->Open();
  }
  ~ExchangeFixture() {
    SetWatcherLate(false);
    port.reset();  // its watcher hands bytes to the exchange
    device.Stop();
  }

  // Sends `line` and pumps the window thread until its end is reported.
  LineOutcome Send(const std::string& line, std::chrono::milliseconds timeout = 1500ms) {
    std::optional<LineOutcome> outcome;
    exchange.Send(line, timeout, [&](const LineResult& result) { outcome = result.outcome; });
    if (!dispatcher.RunUntil([&] { return outcome.has_value(); }, 20s)) {
      ADD_FAILURE() << "no end reported for " << line;
      return LineOutcome::kTimedOut;
    }
    return *outcome;
  }
  // The stand-in's answers to everything it has read are in the input,
  // unread.
  bool HoldUntilWaiting(size_t bytes) {
    holdInput = true;
    return comm::testing::WaitUntil([&] { return port->InQueueCount() >= bytes; });
  }
};

const std::string kStaleOk = "\r\nOK\r\n";

sim::Da128SimOptions Device(bool echo, std::map<int, sim::ReplyScript> scripts = {},
                            std::set<int> errorLines = {}) {
  sim::Da128SimOptions options;
  options.echo = echo;
  options.scripts = std::move(scripts);
  options.errorLines = std::move(errorLines);
  return options;
}

// The device says something stale (a late OK) after the line came, then
// echoes it and refuses it.
sim::ReplyScript StaleOkThenRefusal() {
  return {ReplyStep::Send("\r\nsaved data" + kStaleOk), ReplyStep::Echo(),
          ReplyStep::Send("\r\nERROR\r\n")};
}

}  // namespace

TEST(LineExchange, EachRuleHasADeviceThatNeedsIt) {
  struct Row {
    const char* rule;
    sim::Da128SimOptions device;
    std::function<void(ExchangeFixture&)> play;
  };
  const Row rows[] = {
      {"the input is emptied before a line is written: an answer waiting unread is not the "
       "next line's, even one of the same text",
       Device(true,
              {{1,
                {ReplyStep::Echo(), ReplyStep::Answer(), ReplyStep::Wait(50), ReplyStep::Echo(),
                 ReplyStep::Send(kStaleOk)}}},
              {2}),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("AT&T1\r"), LineOutcome::kOk);
         ASSERT_TRUE(f.HoldUntilWaiting(6 + kStaleOk.size()));
         f.holdInput = false;
         EXPECT_EQ(f.Send("AT&T1\r"), LineOutcome::kError);
       }},
      {"with the echo known, only the line's exact echo starts its answer",
       Device(true, {{2, StaleOkThenRefusal()}}),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("ATI2I3\r"), LineOutcome::kOk);
         EXPECT_EQ(f.Send("AT&T1\r"), LineOutcome::kError);
       }},
      {"a line whose echo never comes exactly fails at its time-out",
       Device(true, {{2, {ReplyStep::Send("at&t1\r\r\nOK\r\n")}}}),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("ATI2I3\r"), LineOutcome::kOk);
         EXPECT_EQ(f.Send("AT&T1\r", 500ms), LineOutcome::kTimedOut);
       }},
      {"a refused ATE0 turns nothing off", Device(true, {{2, StaleOkThenRefusal()}}, {1}),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("ATE0\r"), LineOutcome::kError);
         EXPECT_EQ(f.Send("AT&T1\r"), LineOutcome::kError);
       }},
      {"a confirmed ATE0 turns the echo off", Device(true),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("ATE0\r"), LineOutcome::kOk);
         EXPECT_EQ(f.Send("AT&T1\r", 500ms), LineOutcome::kOk);
       }},
      {"an echo seen makes the echo known", Device(true, {{2, StaleOkThenRefusal()}}),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("AT\r"), LineOutcome::kOk);
         EXPECT_EQ(f.Send("AT&T1\r"), LineOutcome::kError);
       }},
      {"a line left unanswered without its echo leaves the echo known",
       Device(true, {{2, {}}, {3, StaleOkThenRefusal()}}),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("ATI2I3\r"), LineOutcome::kOk);
         EXPECT_EQ(f.Send("AT&T0\r", 300ms), LineOutcome::kTimedOut);
         EXPECT_EQ(f.Send("AT&T1\r"), LineOutcome::kError);
       }},
      {"ForgetEcho learns the echo afresh", Device(true, {{2, {ReplyStep::Send(kStaleOk)}}}),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("ATI2I3\r"), LineOutcome::kOk);
         f.exchange.ForgetEcho();  // the device was restarted without echo
         EXPECT_EQ(f.Send("AT&T1\r", 500ms), LineOutcome::kOk);
       }},
      {"ForgetEcho guards against what the last line may still send",
       Device(true,
              {{1,
                {ReplyStep::Echo(), ReplyStep::Answer(), ReplyStep::Wait(100),
                 ReplyStep::Send(kStaleOk)}}},
              {2}),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("AT\r"), LineOutcome::kOk);
         f.exchange.ForgetEcho();
         EXPECT_EQ(f.Send("AT&T1\r"), LineOutcome::kError);
       }},
      {"an ATE0 left unanswered leaves the echo unknown",
       Device(true, {{1, {ReplyStep::Echo(), ReplyStep::Wait(600), ReplyStep::Answer()}}}),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("ATE0\r", 300ms), LineOutcome::kTimedOut);
         // The device took it after all and echoes no more.
         EXPECT_EQ(f.Send("AT&T1\r", 500ms), LineOutcome::kOk);
       }},
      {"without an echo, what follows an answer within the guard is not the next line's",
       Device(false,
              {{1,
                {ReplyStep::Answer(), ReplyStep::Wait(60), ReplyStep::Answer(),
                 ReplyStep::Wait(120), ReplyStep::Answer()}}},
              {2}),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("AT\r"), LineOutcome::kOk);
         EXPECT_EQ(f.Send("AT&T1\r"), LineOutcome::kError);
       }},
      {"with the echo known nothing is waited for after an answer", Device(true),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("AT\r"), LineOutcome::kOk);
         EXPECT_EQ(f.exchange.Device()->QuietNeeded(1), 0ms);
         EXPECT_EQ(f.Send("AT&T1\r"), LineOutcome::kOk);
         EXPECT_EQ(f.exchange.Device()->QuietNeeded(1), 0ms);
       }},
      {"the guard counts bytes that arrived but were not handed over yet",
       Device(false,
              {{1,
                {ReplyStep::Answer(), ReplyStep::Wait(100), ReplyStep::Send("\r\nsaved data"),
                 ReplyStep::Wait(150), ReplyStep::Send(kStaleOk)}}},
              {2}),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("AT\r"), LineOutcome::kOk);
         // The watcher falls behind while the device still talks: the guard
         // falls due with bytes waiting unread.
         f.SetWatcherLate(true);
         std::optional<LineOutcome> outcome;
         f.exchange.Send("AT&T1\r", 1500ms,
                         [&](const LineResult& result) { outcome = result.outcome; });
         // Until all the device said waits unread, or it has read the line.
         const size_t talk = std::string("\r\nsaved data").size() + kStaleOk.size();
         ASSERT_TRUE(comm::testing::WaitUntil([&] {
           f.dispatcher.RunUntil([] { return false; }, 10ms);
           return f.port->InQueueCount() >= talk || f.device.ReceivedLines().size() == 2;
         }));
         f.SetWatcherLate(false);
         ASSERT_TRUE(f.dispatcher.RunUntil([&] { return outcome.has_value(); }, 20s));
         EXPECT_EQ(*outcome, LineOutcome::kError);
       }},
      {"after a time-out, an answer within the quiet second is not the next line's",
       Device(false, {{1, {ReplyStep::Wait(700), ReplyStep::Answer()}}}, {2}),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("AT\r", 300ms), LineOutcome::kTimedOut);
         EXPECT_EQ(f.Send("AT&T1\r"), LineOutcome::kError);
       }},
      {"after a cancel, likewise",
       Device(false, {{1, {ReplyStep::Wait(400), ReplyStep::Answer()}}}, {2}),
       [](ExchangeFixture& f) {
         f.exchange.Send("AT\r", 10s, [](const LineResult&) { ADD_FAILURE() << "reported"; });
         ASSERT_TRUE(f.device.WaitForLines(1, 10s));
         EXPECT_TRUE(f.exchange.Cancel());
         EXPECT_EQ(f.Send("AT&T1\r"), LineOutcome::kError);
       }},
      {"each answer within the guard starts it again",
       Device(
           false,
           {{1,
             {ReplyStep::Answer(), ReplyStep::Wait(150), ReplyStep::Answer(), ReplyStep::Wait(150),
              ReplyStep::Answer(), ReplyStep::Wait(150), ReplyStep::Answer()}}},
           {2}),
       [](ExchangeFixture& f) {
         EXPECT_EQ(f.Send("AT\r"), LineOutcome::kOk);
         EXPECT_EQ(f.Send("AT&T1\r"), LineOutcome::kError);
       }},
      {"a hang-up ends the line at once",
       [] {
         sim::Da128SimOptions options;
         options.hangupLine = 1;
         return options;
       }(),
       [](ExchangeFixture& f) { EXPECT_EQ(f.Send("AT\r", 30s), LineOutcome::kPortError); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    ExchangeFixture f(row.device);
    row.play(f);
  }
}

TEST(LineExchange, InputThatNeverGoesQuietEndsTheLineUnwritten) {
  // A byte every 100 ms for 5.6 s after the answer: longer than the line
  // waits, and then the device reads again.
  sim::ReplyScript chatter = {ReplyStep::Answer()};
  for (int i = 0; i < 56; ++i) {
    chatter.push_back(ReplyStep::Wait(100));
    chatter.push_back(ReplyStep::Send("x"));
  }
  ExchangeFixture f(Device(false, {{1, chatter}}));
  EXPECT_EQ(f.Send("AT\r"), LineOutcome::kOk);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(f.Send("AT&T1\r"), LineOutcome::kNeverQuiet);
  EXPECT_GE(std::chrono::steady_clock::now() - start, LineExchange::kQuietGiveUp);
  // A line written meanwhile would be read once the chatter is over.
  EXPECT_FALSE(f.device.WaitForLines(2, 2s));
}

TEST(DeviceState, AQuietKeptMeetsOnlyTheNeedsItLastedOnItsPort) {
  DeviceState device;
  device.RequireQuiet(1, LineExchange::kGuardTime);
  const auto waited = device.QuietNeeded(1);
  // Meanwhile the other port's exchange timed out: its late answer needs a
  // longer quiet than the one just kept.
  device.RequireQuiet(1, LineExchange::kQuietTime);
  device.QuietKept(1, waited);
  EXPECT_EQ(device.QuietNeeded(1), LineExchange::kQuietTime);
  // Another port has nothing coming.
  EXPECT_EQ(device.QuietNeeded(2), 0ms);
  device.QuietKept(1, LineExchange::kQuietTime);
  EXPECT_EQ(device.QuietNeeded(1), 0ms);
}
