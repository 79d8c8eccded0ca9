// What the stand-in device answers to each line, as a client on its terminal
// sees it: echo, answers, errors, silence, noise, pieces and delays.
#include "da128sim.h"

#include <chrono>
#include <functional>
#include <optional>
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
  const std::string initLine =
      "ATE1Q0V1X0Y1&C1&D2&E0&Q0&S0&Y0\\Q0\\T0%B14$C$E$S0!B1!C0!E1!F0!H0!I0!J0!K0!L0!P0!Q21!S4\r";
  const std::string noise("\0#~", 3);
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
      transcript += exchange.reply;
      lines.push_back(exchange.line.substr(0, exchange.line.size() - 1));
      ASSERT_TRUE(client.Received().WaitForText(transcript))
          << "got: " << ::testing::PrintToString(client.Received().Text());
    }
    EXPECT_EQ(client.Sim().ReceivedLines(), lines);
  }
}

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
  EXPECT_GE(answered, kBusy);
  EXPECT_LT(answered, kBusy + 2s);
  EXPECT_EQ(client.Sim().ReceivedLines(), (std::vector<std::string>{"AT", "AT&T0"}));
}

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
  // Only the marker is played, from a script, so its answer comes after
  // whatever the silent lines might have brought.
  options.scripts[3] = {ReplyStep::Echo(), ReplyStep::Answer()};
  SimClient client(options);
  client.Comm().WriteString("AT\r");
  client.Comm().WriteString("ATI2I3\r");
  ASSERT_TRUE(client.Sim().WaitForLines(2, kPatience));
  client.Comm().WriteString(kMarkerLine);
  ASSERT_TRUE(client.Received().WaitForTextEndingWith(kEchoedMarkerAnswer));
  EXPECT_EQ(client.Received().Text(), kEchoedMarkerAnswer);
  EXPECT_EQ(client.Sim().ReceivedLines(), (std::vector<std::string>{"AT", "ATI2I3", "ATI3"}));
}

}  // namespace
}  // namespace tarnwick::sim
