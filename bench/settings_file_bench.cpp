// Times opening settings files of hostile bytes, up to 10 MB, the way the
// main window's Open reads them: check the whole file (the reader's own part,
// shown apart), put the factory values back, apply the items, then compose. The reader should be
// linear in the file's size, so the figures per megabyte should stay close to each other.
//
//   bench/settings_file.sh
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/program.h"
#include "files/settings_file.h"
#include "settings/composer_outputs.h"

using namespace tarnwick;
using Clock = std::chrono::steady_clock;

namespace {

struct Case {
  const char* name;
  std::string file;
};

// The most the reader may take for a file of one line of 10 MB.
constexpr double kReaderLimitMs = 50;

std::vector<Case> Cases() {
  std::mt19937 random(1234);
  const auto bytes = [&](size_t count, const std::string& alphabet) {
    std::string out(count, '\0');
    for (auto& c : out) {
      c = alphabet.empty() ? static_cast<char>(random() & 0xFF)
                           : alphabet[random() % alphabet.size()];
    }
    return out;
  };
  const size_t kTenMegabytes = 10 * 1024 * 1024;
  std::string manyItems;
  while (manyItems.size() < kTenMegabytes)
    manyItems += "110,2D3,21\x82,36ab,52-1,";
  return {
      {"binary garbage", bytes(64 * 1024, "")},
      {"NUL bytes", std::string(4096, '\0') + "110," + std::string(10, '\0')},
      {"lone lead bytes", "21\x82,22\x82\r\n\x82\r\n\x82"},
      {"a 10 MB text value", "21" + std::string(kTenMegabytes, 'x')},
      {"a 10 MB line of lead bytes", "21" + std::string(kTenMegabytes, '\x82')},
      {"a 10 MB line of items", manyItems},
      {"a 10 MB line of codes and digits", bytes(kTenMegabytes, "12345ABC,0123456789")},
  };
}

struct Opened {
  bool read = true;
  double readMs = 0;  // the reader's own part: the file read and checked through
};

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads, applies and composes one file; read is false when the file was
// refused (a value that does not convert is a proper answer to garbage).
Opened Open(app::TFormSetDA128& form, const std::string& path) {
  settings::AnalogPages& analog = form.Analog();
  const files::SettingsFileTables tables{
      form.Data().ReadTable(),
      [&analog](int version) -> const settings::CodeTable& { return analog.ReadTable(version); }};
  Opened opened;
  try {
    const auto start = Clock::now();
    const files::SettingsFileContent content =
        files::ReadSettingsFile(form.SaveLoadArea, path, tables);
    opened.readMs = MsSince(start);
    form.LoadFactoryDefaults();
    files::ApplySettingsFile(content, tables);
  } catch (const toolkit::EConvertError&) {
    opened.read = false;
  }
  settings::ComposerOutputs out;
  form.ComposeSettings(out);
  return opened;
}

}  // namespace

int main() {
  const auto folder =
      std::filesystem::temp_directory_path() / ("tarnwick-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string dir = folder.string() + "/";
  // No serial port is touched, nor the user's own configuration.
  for (int port = 1; port <= 4; ++port)
    setenv(("TARNWICK_COM" + std::to_string(port)).c_str(), "/nonexistent/tty", 1);
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);

  toolkit::ScriptedDialogs dialogs;
  toolkit::ManualDispatcher dispatcher;
  int status = 0;
  {
    app::Program program(dialogs, dispatcher, {dir, dir + "TARNWK.INI", dir}, {});
    app::TFormSetDA128& form = program.MainForm();
    const std::string path = dir + "bench.TWK";
    std::printf("%-34s %10s %10s %10s %10s  %s\n", "settings file", "bytes", "read ms", "open ms",
                "ms/MB", "outcome");
    for (const Case& c : Cases()) {
      {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(c.file.data(), static_cast<std::streamsize>(c.file.size()));
        if (!out) {
          std::fprintf(stderr, "cannot write %s\n", path.c_str());
          status = 1;
          break;
        }
      }
      const auto start = Clock::now();
      const Opened opened = Open(form, path);
      const double ms = MsSince(start);
      dispatcher.RunPending();
      dialogs.Forget();
      const double megabytes = static_cast<double>(c.file.size()) / (1024.0 * 1024.0);
      const bool tooSlow = c.file.size() >= 10 * 1024 * 1024 && opened.readMs > kReaderLimitMs;
      if (tooSlow) status = 1;
      std::printf("%-34s %10zu %10.1f %10.1f %10.1f  %s\n", c.name, c.file.size(), opened.readMs,
                  ms, ms / megabytes,
                  tooSlow       ? "NO: the reader took over 50 ms"
                  : opened.read ? "read"
                                : "refused");
    }
  }
  std::filesystem::remove_all(folder);
  return status;
}
