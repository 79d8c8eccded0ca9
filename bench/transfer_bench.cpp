// Times a whole transfer (both check boxes on) against the in-process
// stand-in, and splits it into the device's answers and what fixed-size
// reads would add. Built and run by bench/transfer.sh.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "comm/answer_collector.h"
#include "comm/input_reader.h"
#include "da128sim.h"
#include "transfer/send_lines.h"

using namespace tarnwick;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The five lines straight over a port: write, then collect until the final
// line, reading as the program does. With `fixedReads` every read asks for
// 4096 bytes instead, as a collector that reads a fixed size does, and so
// waits out its 1000 ms window.
double RawExchange(const std::vector<std::string>& lines, bool fixedReads) {
  comm::TComm port;
  port.SetBaudRate(38400);
  port.SetFlowControls({});
  port.Open();
  const auto start = Clock::now();
  comm::InputReader input(port);
  std::vector<char> chunk(4096);
  for (const std::string& line : lines) {
    port.WriteString(line);
    comm::AnswerCollector answer(4096, line, false);
    while (answer.Result() == comm::AnswerResult::kNone) {
      if (fixedReads) {
        answer.Append({chunk.data(), port.Read(chunk.data(), chunk.size())});
      } else {
        answer.Append(input.WaitingOrNext());
      }
    }
  }
  const double ms = Ms(Clock::now() - start);
  port.Close();
  return ms;
}

}  // namespace

int main() {
  constexpr int kRuns = 5;
  sim::Da128Sim device;
  device.Start();
  setenv("TARNWICK_COM1", device.SlavePath().c_str(), 1);
  const auto folder = std::filesystem::temp_directory_path() / "tarnwick-bench";
  std::filesystem::create_directories(folder);
  const std::string dir = folder.string() + "/";

  toolkit::ScriptedDialogs dialogs;
  toolkit::ManualDispatcher dispatcher;
  std::vector<double> transfers;
  std::vector<std::string> lines;
  {
    app::Program program(dialogs, dispatcher, {dir, dir + "TARNWK.INI", dir}, {});
    auto& main = program.MainForm();
    auto& send = program.SendForm();
    main.ComboBoxComm->UserSelect(0);
    if (!dispatcher.RunUntil([&] { return main.ComboBoxComm->ItemIndex() == 0; },
                             std::chrono::seconds(20))) {
      std::fprintf(stderr, "the stand-in did not identify\n");
      return 1;
    }
    for (int run = 0; run < kRuns; ++run) {
      main.SpeedButtonSetDA128->UserClick();
      const size_t boxes = dialogs.Boxes().size();
      const auto start = Clock::now();
      send.ButtonSend->UserClick();
      if (!dispatcher.RunUntil([&] { return dialogs.Boxes().size() > boxes; },
                               std::chrono::seconds(60))) {
        std::fprintf(stderr, "no result box\n");
        return 1;
      }
      transfers.push_back(Ms(Clock::now() - start));
      dispatcher.RunUntil([&] { return !send.SendWaitMainRunning(); }, std::chrono::seconds(5));
    }
    const auto received = device.ReceivedLines();
    for (size_t i = received.size() - 5; i < received.size(); ++i)
      lines.push_back(received[i] + "\r");
  }

  std::vector<double> answers, fixed;
  for (int run = 0; run < kRuns; ++run)
    answers.push_back(RawExchange(lines, false));
  fixed.push_back(RawExchange(lines, true));
  device.Stop();
  std::filesystem::remove_all(folder);

  const double transfer = Median(transfers);
  const double answered = Median(answers);
  std::printf("full transfer, both boxes on (5 lines):  %8.1f ms (median of %d)\n", transfer,
              kRuns);
  std::printf("  the device's answers (raw exchange):    %8.1f ms (median of %d)\n", answered,
              kRuns);
  // Reads take what is waiting, so no read window is waited out: the rest
  // is handing work to the window thread and the program's own steps.
  std::printf("  the rest (window thread, our steps):    %8.1f ms\n", transfer - answered);
  std::printf("the same 5 lines with fixed 4096-byte reads: %8.1f ms (one run)\n", fixed.front());
  std::printf("  of which 1000 ms read windows:          %8.1f ms\n", fixed.front() - answered);
  return 0;
}
