#include "da128sim.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace tarnwick::sim {

namespace {

// While nobody has the terminal open the master reports a hang-up at every
// poll. Where opens of the terminal cannot be watched, look again this often
// instead of spinning.
constexpr int kIdleRecheckMs = 50;
// A client that stops reading must not hold an answer up for ever.
constexpr int kWriteGiveUpMs = 2000;
// A line this long is no command; keep memory bounded.
constexpr std::size_t kMaxLineLength = 8192;

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Splits a command body ("E1Q0V1&C1\Q0!S4") into commands: an optional
// prefix character, a letter and its digits. Values after '=' are skipped.
struct Command {
  char prefix = 0;
  char letter = 0;
  std::string digits;
};

std::vector<Command> SplitCommands(const std::string& body) {
  static const std::string kPrefixes = "&\\%$!@*+#";
  std::vector<Command> commands;
  std::size_t i = 0;
  while (i < body.size()) {
    Command command;
    if (kPrefixes.find(body[i]) != std::string::npos) command.prefix = body[i++];
    if (i >= body.size()) break;
    if (body[i] == '=') {
      ++i;
      while (i < body.size() && !std::isalpha(static_cast<unsigned char>(body[i])) &&
             kPrefixes.find(body[i]) == std::string::npos) {
        ++i;
      }
      continue;
    }
    command.letter = body[i++];
    while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) {
      command.digits += body[i++];
    }
    commands.push_back(command);
  }
  return commands;
}

void MakeRaw(int fd) {
  // Terminal ioctls on the master act on the slave: our side never echoes or
  // translates what passes, whatever the client does or did not set.
  // Flow control stays the client's: a client that opened while we looked
  // away has set it already, and raw mode would take XON/XOFF from it.
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return;
  const tcflag_t flowControl = settings.c_iflag & (IXON | IXOFF | IXANY);
  cfmakeraw(&settings);
  settings.c_iflag |= flowControl;
  tcsetattr(fd, TCSANOW, &settings);
}

}  // namespace

Da128Sim::Da128Sim(Da128SimOptions options) : options_(std::move(options)) {
  if (options_.versionLine.empty()) {
    options_.versionLine = "DA128 Firmware Version " + options_.firmware;
  }
  if (!options_.errorPattern.empty()) {
    if (regcomp(&errorRegex_, options_.errorPattern.c_str(), REG_EXTENDED | REG_NOSUB) != 0) {
      throw std::invalid_argument("no valid pattern: " + options_.errorPattern);
    }
    hasErrorRegex_ = true;
  }
  echo_ = options_.echo;
}

Da128Sim::~Da128Sim() {
  Stop();
  if (hasErrorRegex_) regfree(&errorRegex_);
}

void Da128Sim::Start() {
  if (thread_.joinable()) return;
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopFd_ < 0) ThrowErrno("eventfd");
  // Without it the stand-in still works, only slower to notice a client.
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (!options_.recordPath.empty()) {
    record_ = std::fopen(options_.recordPath.c_str(), "ae");
    if (record_ == nullptr) ThrowErrno("cannot open " + options_.recordPath);
  }
  OpenTerminal();
  thread_ = std::thread(&Da128Sim::Run, this);
}

void Da128Sim::Stop() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(stopFd_, &one, sizeof one);
    thread_.join();
  }
  CloseTerminal(true);
  if (stopFd_ >= 0) {
    ::close(stopFd_);
    stopFd_ = -1;
  }
  if (inotify_ >= 0) {
    ::close(inotify_);
    inotify_ = -1;
  }
  if (record_ != nullptr) {
    std::fclose(record_);
    record_ = nullptr;
  }
}

void Da128Sim::OpenTerminal() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0) ThrowErrno("posix_openpt");
  char name[PATH_MAX];
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    const int error = errno;
    ::close(master);
    errno = error;
    ThrowErrno("pseudo-terminal setup");
  }
  MakeRaw(master);
  const std::string slave = name;

  if (!options_.linkPath.empty()) {
    // Replace the link in one step so a client never finds it missing, and
    // never replace something that is not a link.
    struct stat existing {};
    if (lstat(options_.linkPath.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
      ::close(master);
      throw std::runtime_error(options_.linkPath + " exists and is not a symlink");
    }
    const std::string temporary = options_.linkPath + ".new" + std::to_string(getpid());
    ::unlink(temporary.c_str());
    if (symlink(slave.c_str(), temporary.c_str()) != 0 ||
        rename(temporary.c_str(), options_.linkPath.c_str()) != 0) {
      const int error = errno;
      ::unlink(temporary.c_str());
      ::close(master);
      errno = error;
      ThrowErrno("cannot link " + options_.linkPath);
    }
  }
  std::lock_guard lock(mutex_);
  master_ = master;
  slavePath_ = slave;
}

void Da128Sim::CloseTerminal(bool removeLink) {
  {
    std::lock_guard lock(mutex_);
    if (master_ < 0) return;
    ::close(master_);
    master_ = -1;
  }
  if (!removeLink || options_.linkPath.empty()) return;
  // Leave a link that someone else has re-pointed alone.
  char target[PATH_MAX];
  const ssize_t length = readlink(options_.linkPath.c_str(), target, sizeof target - 1);
  if (length < 0) return;
  target[length] = '\0';
  if (target == SlavePath()) ::unlink(options_.linkPath.c_str());
}

std::string Da128Sim::SlavePath() const {
  std::lock_guard lock(mutex_);
  return slavePath_;
}

void Da128Sim::InspectTerminal(const std::function<void(int masterFd)>& look) const {
  std::lock_guard lock(mutex_);
  look(master_);
}

std::vector<std::string> Da128Sim::ReceivedLines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool Da128Sim::WaitForLines(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return lines_.size() >= count; });
}

bool Da128Sim::WaitForHangups(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return hangups_ >= count; });
}

bool Da128Sim::Pause(int ms) {
  pollfd stop{stopFd_, POLLIN, 0};
  return poll(&stop, 1, ms) == 0;
}

void Da128Sim::Run() {
  for (;;) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents & POLLIN) {
      if (ReadOnce() != Reading::kGone) continue;
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      if (!AwaitClient()) return;
    }
  }
}

Da128Sim::Reading Da128Sim::ReadOnce() {
  char buffer[512];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n > 0) {
    Process(buffer, static_cast<std::size_t>(n));
    return Reading::kData;
  }
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return Reading::kNothing;
  // EIO: the last client has closed the terminal.
  return Reading::kGone;
}

bool Da128Sim::AwaitClient() {
  // Whoever comes next starts a fresh line.
  partial_.clear();
  received_.clear();
  // The watch goes on before the master is looked at again, so an open in
  // between is never missed; it is taken per wait, so it always names the
  // current terminal, also after a hang-up replaced it.
  const int watch = inotify_ < 0 ? -1 : inotify_add_watch(inotify_, SlavePath().c_str(), IN_OPEN);
  bool serving = true;
  for (;;) {
    // Opens before this point show in the master's state below.
    alignas(inotify_event) char events[4096];
    while (inotify_ >= 0 && ::read(inotify_, events, sizeof events) > 0) {
    }
    pollfd look{master_, POLLIN, 0};
    if (poll(&look, 1, 0) < 0 && errno != EINTR) break;
    // Bytes a client left behind are still answered, as if it had stayed.
    if ((look.revents & POLLIN) && ReadOnce() == Reading::kData) break;
    if ((look.revents & (POLLHUP | POLLERR)) == 0) break;
    // Nobody there, and a client may have left the terminal cooked.
    MakeRaw(master_);
    pollfd fds[2] = {{stopFd_, POLLIN, 0}, {inotify_, POLLIN, 0}};
    const bool watching = watch >= 0;
    if (poll(fds, watching ? 2 : 1, watching ? -1 : kIdleRecheckMs) < 0 && errno != EINTR) {
      serving = false;
      break;
    }
    if (fds[0].revents != 0) {
      serving = false;
      break;
    }
  }
  if (watch >= 0) inotify_rm_watch(inotify_, watch);
  return serving;
}

bool Da128Sim::Scripted(int number) const {
  return options_.scriptFor || options_.scripts.count(number) != 0;
}

bool Da128Sim::Process(const char* data, std::size_t size) {
  std::string echoed;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    // The line under way is the next non-empty one.
    int number = 0;
    {
      std::lock_guard lock(mutex_);
      number = static_cast<int>(lines_.size()) + 1;
    }
    const bool scripted = Scripted(number);
    if (echo_ && !options_.silent && !scripted) echoed += c;
    received_ += c;
    if (c == '\r') {
      if (!echoed.empty()) WriteAll(echoed.data(), echoed.size());
      echoed.clear();
      const std::string line = std::move(partial_);
      const std::string received = std::move(received_);
      partial_.clear();
      received_.clear();
      if (!HandleLine(line, received)) return false;
    } else if (c != '\n' && partial_.size() < kMaxLineLength) {
      partial_ += c;
    }
  }
  if (!echoed.empty()) WriteAll(echoed.data(), echoed.size());
  // A line this long is no command: what it brought is kept bounded too.
  if (received_.size() > kMaxLineLength) received_.erase(0, received_.size() - kMaxLineLength);
  return true;
}

bool Da128Sim::HandleLine(const std::string& line, const std::string& received) {
  if (line.empty()) return true;
  int number = 0;
  {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    number = static_cast<int>(lines_.size());
  }
  changed_.notify_all();
  if (record_ != nullptr) {
    std::fwrite(line.data(), 1, line.size(), record_);
    std::fputc('\n', record_);
    std::fflush(record_);
  }
  // Busy like a device still working on the line: nothing more is read, so
  // what the client sends meanwhile queues up in the terminal.
  if (const auto busy = options_.busyLines.find(number); busy != options_.busyLines.end()) {
    if (!Pause(busy->second)) return false;
  }

  ReplyScript script;
  const bool scripted = Scripted(number);
  if (options_.scriptFor) {
    script = options_.scriptFor(number, line);
  } else if (scripted) {
    script = options_.scripts.at(number);
  }
  if (!scripted && (options_.silent || options_.silentLines.count(number) != 0)) return true;
  const std::string upper = Upper(line);
  // Like a modem, anything that is not a command line goes unanswered.
  if (upper.rfind("AT", 0) != 0) return scripted ? Play(script, received, {}) : true;
  const std::string body = upper.substr(2);

  std::string result = "OK";
  std::string text;
  if (options_.errorLines.count(number) != 0 ||
      (hasErrorRegex_ && regexec(&errorRegex_, line.c_str(), 0, nullptr, 0) == 0)) {
    result = "ERROR";
  } else if (body.size() == 3 && body.compare(0, 2, "&T") == 0 && body[2] >= '0' &&
             body[2] <= '3') {
    if (!options_.selfTestPasses[static_cast<std::size_t>(body[2] - '0')]) result = "ERROR";
  } else {
    for (const Command& command : SplitCommands(body)) {
      if (command.prefix != 0) continue;
      if (command.letter == 'E') echo_ = command.digits == "1";
      if (command.letter == 'I' && command.digits == "2") {
        text += "\r\n" + options_.modelLine + "\r\n";
      }
      if (command.letter == 'I' && command.digits == "3") {
        text += "\r\n" + options_.versionLine + "\r\n";
      }
    }
  }
  const std::string answer = options_.noise + text + "\r\n" + result + "\r\n";
  if (scripted) return Play(script, received, answer);

  if (number == options_.hangupLine) {
    const std::size_t head =
        options_.hangupAfterBytes < 0
            ? answer.size() / 2
            : std::min(answer.size(), static_cast<std::size_t>(options_.hangupAfterBytes));
    HangUp(std::string_view(answer).substr(0, head));
    return false;
  }
  if (options_.twiceLines.count(number) != 0) {
    // Without a pause both copies go in one write, so a client finds them in
    // one read.
    if (options_.pauseMs == 0) {
      Answer(answer + answer);
      return true;
    }
    Answer(answer);
    if (!Pause(options_.pauseMs)) return false;
  }
  Answer(answer);
  return true;
}

bool Da128Sim::Play(const ReplyScript& script, const std::string& received,
                    const std::string& answer) {
  for (const ReplyStep& step : script) {
    switch (step.kind) {
      case ReplyStep::kWait:
        if (!Pause(step.ms)) return false;
        break;
      case ReplyStep::kEcho:
        WriteAll(received.data(), received.size());
        break;
      case ReplyStep::kSend:
        WriteAll(step.bytes.data(), step.bytes.size());
        break;
      case ReplyStep::kAnswer:
        Answer(answer);
        break;
    }
  }
  return true;
}

void Da128Sim::Answer(const std::string& text) {
  if (options_.splitBytes == 0) {
    WriteAll(text.data(), text.size());
    return;
  }
  for (std::size_t at = 0; at < text.size(); at += options_.splitBytes) {
    if (at > 0 && !Pause(options_.pauseMs)) return;
    const std::size_t length = std::min(options_.splitBytes, text.size() - at);
    if (!WriteAll(text.data() + at, length)) return;
  }
}

void Da128Sim::HangUp(std::string_view head) {
  WriteAll(head.data(), head.size());
  // Give the client a chance to see the part that made it.
  const bool stopping = !Pause(options_.pauseMs);
  // The link stays until the next terminal replaces it, so a client that
  // reopens by the link never finds it missing.
  CloseTerminal(stopping);
  partial_.clear();
  received_.clear();
  bool serving = false;
  if (!stopping) {
    try {
      OpenTerminal();
      serving = true;
    } catch (const std::exception&) {
      // Without a terminal there is nothing left to serve.
    }
  }
  // Counted once the next terminal is ready, so whoever waits for the
  // hang-up can open it straight away.
  {
    std::lock_guard lock(mutex_);
    ++hangups_;
  }
  changed_.notify_all();
  if (serving && OnNewTerminal) OnNewTerminal(SlavePath());
}

bool Da128Sim::WriteAll(const char* data, std::size_t size) {
  std::size_t written = 0;
  while (written < size && master_ >= 0) {
    const ssize_t n = ::write(master_, data + written, size - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd fds[2] = {{master_, POLLOUT, 0}, {stopFd_, POLLIN, 0}};
      if (poll(fds, 2, kWriteGiveUpMs) <= 0 || fds[1].revents != 0) return false;
      continue;
    }
    return false;  // nobody there: the answer goes nowhere, as on a dead line
  }
  return written == size;
}

}  // namespace tarnwick::sim
