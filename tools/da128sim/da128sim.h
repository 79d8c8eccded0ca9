// A stand-in for the DA128 on a pseudo-terminal: it echoes, answers AT
// command lines like the device, records what it was sent and, when asked
// to, misbehaves in the ways a real line does.
#pragma once

#include <regex.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tarnwick::sim {

// One step of what the stand-in does for a line in place of its usual echo
// and answer. Scripts play the devices the usual faults cannot: an answer
// before the echo, an echo after a delay, text between the two, an answer
// that never ends.
struct ReplyStep {
  enum Kind {
    kWait,    // `ms` of being busy, reading nothing
    kEcho,    // the line's bytes exactly as received, CR included
    kSend,    // `bytes` as they stand
    kAnswer,  // the usual answer: noise, any text and the final line
  };
  Kind kind = kAnswer;
  int ms = 0;
  std::string bytes;

  static ReplyStep Wait(int ms) { return {kWait, ms, {}}; }
  static ReplyStep Echo() { return {kEcho, 0, {}}; }
  static ReplyStep Send(std::string bytes) { return {kSend, 0, std::move(bytes)}; }
  static ReplyStep Answer() { return {kAnswer, 0, {}}; }
};
using ReplyScript = std::vector<ReplyStep>;

struct Da128SimOptions {
  // When set, a symlink to the pseudo-terminal, kept pointing at the current
  // one after a hang-up and removed on Stop.
  std::string linkPath;
  std::string modelLine = "DA128 Terminal Adapter";
  std::string firmware = "2.30";
  // The identification's version line; empty means
  // "DA128 Firmware Version " + firmware.
  std::string versionLine;
  bool echo = true;
  // Self-tests AT&T0 (LED), &T1 (RAM), &T2 (firmware), &T3 (S/T point).
  std::array<bool, 4> selfTestPasses = {true, true, true, true};

  // Deliberate faults. Line numbers count the non-empty lines received
  // since Start, from 1, across hang-ups.
  std::set<int> errorLines;    // answered ERROR
  std::string errorPattern;    // POSIX extended regex; a line it matches is answered ERROR
  bool silent = false;         // no echo, no answer, ever
  std::set<int> silentLines;   // echoed but never answered
  std::size_t splitBytes = 0;  // answers written in pieces of this size (0: whole)
  int pauseMs = 100;           // between pieces, and before hanging up
  std::string noise;           // bytes sent before every answer
  int hangupLine = 0;          // answering this line, hang up part way
  int hangupAfterBytes = -1;   // bytes of that answer sent first (-1: half)
  // Line number -> milliseconds the stand-in stays busy once that line is in
  // (echoed, not yet answered). It reads nothing meanwhile, so whatever the
  // client sends waits in the terminal and is handled afterwards, in order.
  std::map<int, int> busyLines;
  // Lines whose whole answer (noise, text, final line) is written twice: in
  // one write when pauseMs is 0, else the copy follows after pauseMs, during
  // which nothing is read. A line that is hung up on is answered once.
  std::set<int> twiceLines;

  // Line number -> the script played for it instead of its echo and
  // answer. The line is still recorded and still changes the echo (E0/E1)
  // as the device would.
  std::map<int, ReplyScript> scripts;
  // When set, every line is played from the script it returns (an empty
  // one: nothing at all), and nothing is echoed on its own. It runs on the
  // stand-in's thread.
  std::function<ReplyScript(int number, const std::string& line)> scriptFor;

  std::string recordPath;  // every received line appended here, one per line
};

class Da128Sim {
 public:
  explicit Da128Sim(Da128SimOptions options = {});
  ~Da128Sim();
  Da128Sim(const Da128Sim&) = delete;
  Da128Sim& operator=(const Da128Sim&) = delete;

  // Opens the pseudo-terminal and starts answering on a thread of its own.
  // Throws std::system_error or std::runtime_error.
  void Start();
  void Stop();

  // The pseudo-terminal a client opens; a new one after each hang-up.
  std::string SlavePath() const;
  std::vector<std::string> ReceivedLines() const;
  bool WaitForLines(std::size_t count, std::chrono::milliseconds timeout) const;
  // Hang-ups so far; each is counted once the next terminal is ready.
  int HangupCount() const { return hangups_; }
  // Runs `look` with the current master descriptor (-1 when there is none);
  // terminal ioctls on it show the client side's settings.
  void InspectTerminal(const std::function<void(int masterFd)>& look) const;
  bool WaitForHangups(int count, std::chrono::milliseconds timeout) const;

  // Called on the stand-in's thread with the new path after a hang-up.
  std::function<void(const std::string& slavePath)> OnNewTerminal;

 private:
  void OpenTerminal();
  void CloseTerminal(bool removeLink);
  void Run();
  // What one read of the master brought.
  enum class Reading { kData, kNothing, kGone };
  Reading ReadOnce();
  // Sleeps while nobody has the terminal open; false when stopping.
  bool AwaitClient();
  // Returns false when the line was hung up on or the stand-in is stopping.
  bool Process(const char* data, std::size_t size);
  bool HandleLine(const std::string& line, const std::string& received);
  // Whether the line numbered `number` is played from a script.
  bool Scripted(int number) const;
  // Returns false when the stand-in is stopping.
  bool Play(const ReplyScript& script, const std::string& received, const std::string& answer);
  void Answer(const std::string& text);
  bool WriteAll(const char* data, std::size_t size);
  // Sleeps, but wakes at once for Stop; false when stopping.
  bool Pause(int ms);
  void HangUp(std::string_view head);

  Da128SimOptions options_;
  regex_t errorRegex_{};
  bool hasErrorRegex_ = false;
  std::thread thread_;
  int master_ = -1;  // changed under mutex_, read unlocked on our own thread
  int stopFd_ = -1;
  int inotify_ = -1;  // -1: opens go unnoticed, so the idle wait polls
  std::FILE* record_ = nullptr;
  bool echo_ = true;
  std::string partial_;
  std::string received_;  // the line under way's bytes as they came

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::string slavePath_;
  std::vector<std::string> lines_;
  std::atomic<int> hangups_{0};
};

}  // namespace tarnwick::sim
