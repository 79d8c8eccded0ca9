// Random devices, since the ones we think of are not the ones users have.
// Each seed makes a device that plays a random reply for every line (busy
// spells, late replies, echoes exact, broken or missing, repeated answers,
// stale OKs and text holding "at" around them, no final line at all) and a
// user who identifies it, runs a self-test and sends. One property must
// hold for every device: a line, side or test is reported successful only
// if the device's own reply to that line said OK. Failures the device did
// not cause (a time-out) are allowed.
//
// The devices stay within what can be told apart at all (see
// comm/line_exchange.h): where the program may not know the echo, a device
// puts no final line before its reply and says nothing more once the guard
// is over; and a late reply never lasts until a line of the same text is
// sent again.
//
// The suite plays seeds 1 to kSeeds, the same ones on every run, so a run
// that fails fails again. TARNWICK_CAMPAIGN_SEEDS=3,17 replays those seeds
// alone; TARNWICK_CAMPAIGN_SEEDS=100-400 explores further.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "comm/device_link.h"
#include "comm/line_exchange.h"
#include "toolkit/environment.h"
#include "transfer_fixture.h"

using namespace tarnwick;
using namespace tarnwick::testing;
using sim::ReplyScript;
using sim::ReplyStep;

namespace {

constexpr auto kTimeout = std::chrono::milliseconds(600);
constexpr int kTimeoutMs = 600;
// Every wait of a device is bounded, so each seed is: some 1.5 s.
constexpr int kSeeds = 18;

// Small, fast and the same everywhere, so a seed replays on any machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Percent(int p) { return Below(100) < p; }
  template <typename T>
  const T& Of(const std::vector<T>& items) {
    return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
  }

 private:
  std::uint64_t state_;
};

enum class Verdict { kOk, kError, kNone };

struct Reply {
  std::string line;  // as the device read it, without its CR
  Verdict verdict;
};

// The device's side: a reply script for each line as it comes, and what
// each reply said.
class RandomDevice {
 public:
  explicit RandomDevice(std::uint64_t seed) : random_(seed) { echoes_ = random_.Percent(65); }

  sim::Da128SimOptions Options() {
    sim::Da128SimOptions options;
    options.scriptFor = [this](int, const std::string& line) { return ScriptFor(line); };
    return options;
  }
  Random& Choices() { return random_; }
  std::vector<Reply> Replies() const {
    std::lock_guard lock(mutex_);
    return replies_;
  }

 private:
  static bool IsProbe(const std::string& line) { return line == "ATI2I3"; }

  std::string FinalLine(Verdict verdict) {
    if (verdict == Verdict::kOk) return "\r\nOK\r\n";
    if (verdict == Verdict::kError) return "\r\nERROR\r\n";
    return "";
  }

  // Something that answers another line (never this one: its own echo
  // and an OK would be its reply), or, without final lines, mere noise.
  std::string Stale(const std::string& line, bool finalsAllowed) {
    if (!finalsAllowed) {
      return random_.Of<std::string>({"saved data", " at AT ", "\x01\x7f", "AT&T", " OK OK"});
    }
    std::string stale;
    do {
      stale = random_.Of<std::string>({"\r\nsaved data\r\nOK\r\n", "ATI2I3\r\r\nOK\r\n",
                                       "AT&T0\r\r\nOK\r\n", "AT\r\r\nOK\r\n", "\r\nOK\r\n",
                                       "\r\nERROR\r\n", "at&t1\r\r\nOK\r\n"});
    } while (stale.find(line + "\r") != std::string::npos);
    return stale;
  }

  // An echo that is not the line's: another case, half of it, another
  // line's, or none.
  std::string BrokenEcho(const std::string& line) {
    std::string broken;
    do {
      broken = random_.Of<std::string>(
          {"at" + line.substr(2) + "\r", line.substr(0, line.size() / 2), "AT&T2\r", ""});
    } while (broken == line + "\r");
    return broken;
  }

  ReplyScript ScriptFor(const std::string& line) {
    ReplyScript script;
    std::lock_guard lock(mutex_);
    const bool probe = IsProbe(line);
    // Most probes succeed, so that most devices get as far as a send.
    const Verdict verdict = random_.Percent(probe ? 85 : 55) ? Verdict::kOk
                            : random_.Percent(65)            ? Verdict::kError
                                                             : Verdict::kNone;
    const std::optional<bool> echoAfter = comm::EchoAfter(line + "\r");
    // Only where the program surely knows the device echoes can it tell
    // this line's reply from anything else; a probe starts it learning
    // afresh, and after an E0 the device took, the program may know it
    // or not.
    const bool guarded = trusted_ && !probe;
    const bool turnsEchoOff = echoAfter == false && verdict == Verdict::kOk;
    // A careful line is short, puts no final line anywhere but in its
    // reply, and says nothing more once the guard is over.
    const bool careful = !guarded || turnsEchoOff;

    // Before the echo: busy, and whatever answered something else.
    if (!careful && random_.Percent(30)) {
      script.push_back(ReplyStep::Wait(random_.Of<int>({20, 150, kTimeoutMs + 300})));
    }
    // Ended as a line, as whatever a device sends before an echo is.
    if (random_.Percent(35)) script.push_back(ReplyStep::Send(Stale(line, !careful) + "\r\n"));
    // The echo, when the device gives one.
    bool echoedExactly = false;
    if (echoes_) {
      if (careful || random_.Percent(80)) {
        script.push_back(ReplyStep::Echo());
        echoedExactly = true;
      } else {
        script.push_back(ReplyStep::Send(BrokenEcho(line)));
      }
    }
    // The reply itself, perhaps after a busy spell: where the echo is no
    // guard, one that ends within the quiet second after the time-out, and
    // only when the device came to the line at once.
    if (random_.Percent(30)) {
      script.push_back(ReplyStep::Wait(
          careful ? (lastWasLong_ ? random_.Below(kTimeoutMs / 4)
                                  : random_.Of<int>({20, kTimeoutMs / 4, kTimeoutMs + 300}))
                  : random_.Of<int>({50, kTimeoutMs + 400})));
    }
    std::string reply;
    if (probe && verdict != Verdict::kError) {
      reply = "\r\nDA128 Terminal Adapter\r\n\r\nDA128 Firmware Version 2.30\r\n";
    }
    if (!careful && random_.Percent(20)) reply += "\r\n" + Stale(line, false);
    reply += FinalLine(verdict);
    script.push_back(ReplyStep::Send(reply));
    // After it: the same reply again, or noise.
    if (random_.Percent(40)) {
      script.push_back(ReplyStep::Wait(careful ? random_.Below(40)
                                               : random_.Of<int>({10, 300, kTimeoutMs + 200})));
      script.push_back(ReplyStep::Send(random_.Percent(70) ? reply : Stale(line, false)));
    }

    lastWasLong_ = false;
    for (const ReplyStep& step : script)
      lastWasLong_ = lastWasLong_ || (step.kind == ReplyStep::kWait && step.ms >= kTimeoutMs);
    if (probe) trusted_ = echoedExactly;
    if (turnsEchoOff) trusted_ = false;
    // The device's own echo follows the commands it took.
    if (verdict == Verdict::kOk && echoAfter) echoes_ = *echoAfter;
    replies_.push_back({line, verdict});
    return script;
  }

  mutable std::mutex mutex_;
  Random random_;
  bool echoes_ = true;    // the device echoes what it reads
  bool trusted_ = false;  // the program surely knows that it does
  // The last line's script kept the device busy past a time-out, so it may
  // come late to the next line.
  bool lastWasLong_ = false;
  std::vector<Reply> replies_;
};

struct SeedOutcome {
  std::string report;  // empty while the property holds
  // How far the device let the user get, so a campaign that never reaches
  // a success shows.
  bool identified = false;
  bool testPassed = false;
  int sidesSet = 0;
  // Sides set where some OK came without its line's echo: the guard's work.
  int sidesSetWithoutEcho = 0;
  void Fail(const std::string& what) { report += what + "\n"; }
};

// What the device's last reply to any of `lines` said; nothing when it read
// none of them.
std::optional<Verdict> LastVerdict(const std::vector<Reply>& replies,
                                   const std::vector<std::string>& lines) {
  std::optional<Verdict> last;
  for (const Reply& reply : replies) {
    for (const std::string& line : lines) {
      if (reply.line == line) last = reply.verdict;
    }
  }
  return last;
}

bool AllSaidOk(const std::vector<Reply>& replies, const std::vector<std::string>& lines) {
  for (const Reply& reply : replies) {
    for (const std::string& line : lines) {
      if (reply.line == line && reply.verdict != Verdict::kOk) return false;
    }
  }
  return true;
}

std::string WithoutCr(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

SeedOutcome PlaySeed(std::uint64_t seed) {
  SeedOutcome run;
  RandomDevice device(seed);
  Random& choose = device.Choices();
  const bool echoOff = choose.Percent(50);
  const bool dataInit = choose.Percent(50);
  const bool analogInit = choose.Percent(50);
  const int test = choose.Below(4);

  TransferFixture f(device.Options(), PortShown::kNo);
  f.Main().Device().exchangeTimeout = kTimeout;
  f.Send().lineTimeout = kTimeout;
  if (echoOff) f.Main().Data().EchoBack->UserClick();
  const std::string dataLine = "AT" + f.DataField();
  const std::string analogText = f.AnalogField();

  // The identification.
  size_t boxes = f.dialogs.Boxes().size();
  f.Main().ComboBoxComm->UserSelect(0);
  f.Pump(
      [&] { return f.Main().ComboBoxComm->ItemIndex() == 0 || f.dialogs.Boxes().size() > boxes; });
  if (f.Main().ComboBoxComm->ItemIndex() != 0) return run;
  run.identified = true;
  if (LastVerdict(device.Replies(), {"ATI2I3"}) != Verdict::kOk) {
    run.Fail("identified, but the probe was not OK'd");
  }

  // A self-test.
  boxes = f.dialogs.Boxes().size();
  toolkit::MenuItem* items[] = {f.Main().LEDTest1, f.Main().RAMTest1, f.Main().FarmwareTest1,
                                f.Main().STPointTest1};
  items[test]->UserClick();
  f.Pump([&] { return f.dialogs.Boxes().size() > boxes && !f.Main().Device().ExchangeUnderWay(); });
  const auto& row = comm::DeviceLink::kSelfTests[test];
  if (f.LastBox() == row.okText) {
    run.testPassed = true;
    if (LastVerdict(device.Replies(), {WithoutCr(row.command)}) != Verdict::kOk) {
      run.Fail(std::string("test passed: ") + row.okText);
    }
  }

  // A send.
  f.OpenSendDialog();
  f.SetBoxes(dataInit, analogInit);
  boxes = f.BoxCount("設定結果");
  f.Send().ButtonSend->UserClick();
  if (!f.Pump([&] { return f.BoxCount("設定結果") > boxes; })) {
    run.Fail("no result box");
    return run;
  }
  const std::string result = f.LastBox();
  const bool withoutEcho = f.Send().ConfirmedWithoutEcho();
  const auto replies = device.Replies();
  const std::vector<std::string> dataLines = {WithoutCr(transfer::kDataPortInitLine),
                                              WithoutCr(transfer::kDataPortClear2Line),
                                              WithoutCr(transfer::kDataPortClear3Line), dataLine};
  if (result.find("デジタル関係 : 設定に成功しました") != std::string::npos) {
    ++run.sidesSet;
    run.sidesSetWithoutEcho += withoutEcho;
    if (!LastVerdict(replies, {dataLine}) || !AllSaidOk(replies, dataLines)) {
      run.Fail("data side reported set");
    }
  }
  if (result.find("アナログ関係 : 設定に成功しました") != std::string::npos) {
    ++run.sidesSet;
    run.sidesSetWithoutEcho += withoutEcho;
    const auto analog = LastVerdict(
        replies, {"AT" + analogText, std::string(transfer::kAnalogPortInitPrefix) + analogText});
    if (analog != Verdict::kOk) run.Fail("analog side reported set");
  }
  if (!run.report.empty()) {
    run.report += "  settings: echo " + std::string(echoOff ? "off" : "on") + ", data init " +
                  (dataInit ? "on" : "off") + ", analog init " + (analogInit ? "on" : "off") +
                  "\n  the device's replies:";
    for (const Reply& reply : replies) {
      run.report += "\n    " + reply.line + " -> " +
                    (reply.verdict == Verdict::kOk      ? "OK"
                     : reply.verdict == Verdict::kError ? "ERROR"
                                                        : "nothing");
    }
  }
  return run;
}

// The seeds to play: 1 to kSeeds, or those TARNWICK_CAMPAIGN_SEEDS names
// ("3,17", "100-400").
std::vector<std::uint64_t> Seeds() {
  std::vector<std::uint64_t> seeds;
  const auto chosen = toolkit::GetEnvironment("TARNWICK_CAMPAIGN_SEEDS");
  if (!chosen) {
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed)
      seeds.push_back(seed);
    return seeds;
  }
  size_t start = 0;
  while (start < chosen->size()) {
    const size_t comma = std::min(chosen->find(',', start), chosen->size());
    const std::string item = chosen->substr(start, comma - start);
    const size_t dash = item.find('-');
    const std::uint64_t first = std::stoull(item.substr(0, dash));
    const std::uint64_t last =
        dash == std::string::npos ? first : std::stoull(item.substr(dash + 1));
    for (std::uint64_t seed = first; seed <= last; ++seed)
      seeds.push_back(seed);
    start = comma + 1;
  }
  return seeds;
}

}  // namespace

TEST(ReplyCampaign, NoRandomDeviceGetsASuccessItsRepliesDidNotGive) {
  const std::vector<std::uint64_t> seeds = Seeds();
  int identified = 0, testsPassed = 0, sidesSet = 0, sidesSetWithoutEcho = 0, falseSuccesses = 0;
  for (const std::uint64_t seed : seeds) {
    const SeedOutcome run = PlaySeed(seed);
    identified += run.identified;
    testsPassed += run.testPassed;
    sidesSet += run.sidesSet;
    sidesSetWithoutEcho += run.sidesSetWithoutEcho;
    if (!run.report.empty()) {
      ++falseSuccesses;
      ADD_FAILURE() << "seed " << seed << ": a false success\n"
                    << run.report << "\n  replay: TARNWICK_CAMPAIGN_SEEDS=" << seed
                    << " test_transfer --gtest_filter=ReplyCampaign.*";
    }
  }
  std::printf(
      "[ campaign ] %zu random devices: %d identified, %d self-tests and %d sides reported "
      "successful (%d of them on answers without an echo), %d with a false success\n",
      seeds.size(), identified, testsPassed, sidesSet, sidesSetWithoutEcho, falseSuccesses);
  // A campaign whose devices never let a success through, with and without
  // an echo to tell the answers apart, would prove nothing.
  if (!toolkit::GetEnvironment("TARNWICK_CAMPAIGN_SEEDS")) {
    EXPECT_GT(sidesSet - sidesSetWithoutEcho, 0);
    EXPECT_GT(sidesSetWithoutEcho, 0);
  }
}
