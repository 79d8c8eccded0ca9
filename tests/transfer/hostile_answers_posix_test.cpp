// Devices that answer in every wrong way we know of, through the whole
// program on a pseudo-terminal: what each must leave the user reading. Echo
// on, the echo tells a line's answer from anything else; echo off, only the
// quiet after each answer can. Neither ever turns a refusal into a success.
#include <chrono>
#include <string>
#include <vector>

#include "comm/device_link.h"
#include "transfer_fixture.h"

using namespace tarnwick;
using namespace tarnwick::testing;
using sim::ReplyStep;

namespace {

const std::string kLateOk = "\r\nsaved data\r\nOK\r\n";

// A megabyte in which "AT", "at" and "OK" turn up everywhere; `lineStarts`
// lets "OK" begin lines too, which only an echo can tell from an answer.
std::string Megabyte(bool lineStarts) {
  const std::string piece = lineStarts ? "\r\nOK\r\nAT&T1 at AT\r\r\nOK saved data ER"
                                       : " OK AT&T1 at AT\r OK saved data ER";
  std::string bytes;
  while (bytes.size() < (1u << 20))
    bytes += piece;
  // The line's echo begins a line, as a device's does.
  return bytes + "\r\n";
}

enum class Action { kRamTest, kSend, kRamTestThenSend };

struct Row {
  const char* name;
  Action action;
  // The device echoes nothing; a send also turns echo off (ｴｺｰﾊﾞｯｸ有り
  // unchecked puts E0 into the data line).
  bool echoOff;
  sim::Da128SimOptions device;
  std::string told;  // the box the user reads in the end
};

sim::Da128SimOptions Scripted(std::map<int, sim::ReplyScript> scripts, std::set<int> errors = {}) {
  sim::Da128SimOptions options;
  options.scripts = std::move(scripts);
  options.errorLines = std::move(errors);
  return options;
}

sim::Da128SimOptions RamRefused(std::map<int, sim::ReplyScript> scripts = {}) {
  sim::Da128SimOptions options = Scripted(std::move(scripts));
  options.selfTestPasses[1] = false;
  return options;
}

sim::Da128SimOptions DataAnsweredTwiceAnalogRefused() {
  sim::Da128SimOptions options;
  options.twiceLines = {2};
  options.errorLines = {3};
  return options;
}

std::vector<Row> Rows() {
  const std::string ramFailed = comm::DeviceLink::kSelfTests[1].errorText;
  // The probe is line 1; the RAM test line 2. A send has no
  // initialisations: its data line is 2 and its analog line 3.
  std::vector<Row> rows = {
      {"a late OK with 'at' in its text, after the probe's answer", Action::kRamTest, false,
       RamRefused({{1,
                    {ReplyStep::Echo(), ReplyStep::Answer(), ReplyStep::Wait(200),
                     ReplyStep::Send(kLateOk)}}}),
       ramFailed},
      {"a late OK with 'at' in its text, after the probe's answer", Action::kRamTest, true,
       RamRefused({{1, {ReplyStep::Answer(), ReplyStep::Wait(100), ReplyStep::Send(kLateOk)}}}),
       ramFailed},
      {"the probe's whole answer again", Action::kRamTest, false,
       RamRefused({{1,
                    {ReplyStep::Echo(), ReplyStep::Answer(), ReplyStep::Wait(200),
                     ReplyStep::Send("ATI2I3\r"), ReplyStep::Answer()}}}),
       ramFailed},
      {"the probe's whole answer again", Action::kRamTest, true,
       RamRefused({{1, {ReplyStep::Answer(), ReplyStep::Wait(100), ReplyStep::Answer()}}}),
       ramFailed},
      {"the echo in lower case", Action::kRamTest, false,
       Scripted({{2, {ReplyStep::Send("at&t1\r\r\nOK\r\n")}}}), ramFailed},
      {"half the echo", Action::kRamTest, false,
       Scripted({{2, {ReplyStep::Send("AT&T\r\nOK\r\n")}}}), ramFailed},
      {"another line's echo", Action::kRamTest, false,
       Scripted({{2, {ReplyStep::Send("AT&T0\r\r\nOK\r\n")}}}), ramFailed},
      {"the answer before the echo", Action::kRamTest, false,
       Scripted({{2, {ReplyStep::Send("\r\nOK\r\n"), ReplyStep::Echo()}}}), ramFailed},
      {"the echo only after the time-out", Action::kRamTest, false,
       Scripted({{2, {ReplyStep::Wait(1500), ReplyStep::Echo(), ReplyStep::Answer()}}}), ramFailed},
      {"a megabyte of AT and OK before the echo", Action::kRamTest, false,
       RamRefused({{2, {ReplyStep::Send(Megabyte(true)), ReplyStep::Echo(), ReplyStep::Answer()}}}),
       ramFailed},
      {"a megabyte of AT and OK before the answer", Action::kRamTest, true,
       RamRefused({{2, {ReplyStep::Send(Megabyte(false)), ReplyStep::Answer()}}}), ramFailed},

      {"the data line busy past its time-out, then noise with 'at' and its OK", Action::kSend,
       false,
       [] {
         sim::Da128SimOptions options;
         options.busyLines = {{2, 2500}};
         options.noise = "\r\nsaved data";
         options.errorLines = {3};
         return options;
       }(),
       ResultBox(true, true)},
      {"the data line busy past its time-out, then its echo and OK", Action::kSend, false,
       Scripted({{2, {ReplyStep::Wait(2500), ReplyStep::Echo(), ReplyStep::Answer()}}}, {3}),
       ResultBox(true, true)},
      {"the data line's OK late, within the quiet second", Action::kSend, true,
       Scripted({{2, {ReplyStep::Wait(1500), ReplyStep::Answer()}}}, {3}), ResultBox(true, true)},
      {"the data line answered twice", Action::kSend, false, DataAnsweredTwiceAnalogRefused(),
       ResultBox(false, true)},
      {"the data line answered twice", Action::kSend, true, DataAnsweredTwiceAnalogRefused(),
       ResultBox(false, true)},
      {"a late OK with 'at' in its text after the data line's answer", Action::kSend, true,
       Scripted({{2, {ReplyStep::Answer(), ReplyStep::Wait(150), ReplyStep::Send(kLateOk)}}}, {3}),
       ResultBox(false, true)},
      {"another line's echo and OK before the analog line's echo", Action::kSend, false,
       Scripted({{3,
                  {ReplyStep::Send("AT\r\r\nOK\r\n"), ReplyStep::Echo(),
                   ReplyStep::Send("\r\nERROR\r\n")}}}),
       ResultBox(false, true)},
      // The send dialog talks to the device over a port of its own: it
      // must still wait out what the main window's test left coming.
      {"a self-test's OK after its time-out, then a send whose data line is refused",
       Action::kRamTestThenSend, true,
       Scripted({{2, {ReplyStep::Wait(1300), ReplyStep::Answer()}}}, {3}), ResultBox(true, false)},
      {"a megabyte of AT and OK before the analog line's echo", Action::kSend, false,
       Scripted({{3,
                  {ReplyStep::Send(Megabyte(true)), ReplyStep::Echo(),
                   ReplyStep::Send("\r\nERROR\r\n")}}}),
       ResultBox(false, true)},
  };
  for (Row& row : rows) {
    if (row.echoOff) row.device.echo = false;
  }
  return rows;
}

}  // namespace

TEST(HostileAnswers, NoDeviceTurnsARefusalOrASilenceIntoASuccess) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(std::string(row.name) + (row.echoOff ? ", echo off" : ", echo on"));
    TransferFixture f(row.device);
    f.Main().Device().exchangeTimeout = 1s;
    f.Send().lineTimeout = 1s;
    const auto start = std::chrono::steady_clock::now();
    const size_t boxes = f.dialogs.Boxes().size();
    if (row.action != Action::kSend) {
      ASSERT_TRUE(f.Main().RAMTest1->UserClick());
      ASSERT_TRUE(f.Pump([&] { return f.dialogs.Boxes().size() > boxes; }));
      EXPECT_FALSE(f.Main().Device().CommMain().Opened()) << "the port is let go";
    }
    if (row.action != Action::kRamTest) {
      if (row.echoOff) f.Main().Data().EchoBack->UserClick();
      f.OpenSendDialog();
      f.SetBoxes(false, false);
      ASSERT_TRUE(f.Send().ButtonSend->UserClick());
      ASSERT_TRUE(f.PumpUntilResult());
      EXPECT_FALSE(f.Send().Comm().Opened()) << "the port is let go";
    }
    EXPECT_EQ(f.LastBox(), row.told);
    EXPECT_EQ(f.dialogs.Boxes().size(), boxes + (row.action == Action::kRamTestThenSend ? 2 : 1))
        << "one box says it all";
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s) << "nothing hangs";
  }
}
