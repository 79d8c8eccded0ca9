// tarnwick-cli send: the window's transfer, from a settings file.
#include <algorithm>
#include <iostream>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/device_session.h"
#include "cli/document_session.h"
#include "cli/headless_session.h"

namespace tarnwick::cli {

namespace {

constexpr const char* kUnmatchedAnswersWarning =
    "警告: DA128 のｴｺｰﾊﾞｯｸが無効なため、応答を送信した行と照合できませんでした";

// The result box's lines, without its blank ones.
std::string ResultLines(std::string text) {
  std::string out;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (!line.empty()) out += line + "\n";
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out += line + "\n";
  return out;
}

}  // namespace

int RunSend(const std::vector<std::string>& args) {
  const ParsedArgs parsed =
      ParseArgs(args, {"--port", "--timeout"}, {"--no-data-init", "--no-analog-init"});
  const std::string file = OnlyFile(parsed, "send");
  HeadlessSession session;
  if (!OpenDocument(session, file)) return kFileError;
  if (!IdentifyDevice(session, parsed)) return kDeviceFailed;

  app::TFormSetDA128& main = session.Main();
  transfer::TFormSendDA128& dialog = session.Program().SendForm();
  transfer::TFormSendWait& progress = session.Program().SendWaitForm();
  dialog.lineTimeout = ExchangeTimeout(parsed);
  // As the user: the send button, then the two boxes, then "送信".
  main.SpeedButtonSetDA128->UserClick();
  if (!dialog.Visible()) {
    session.ReportBoxes();  // refused: not a DA128 port, or the firmware check
    return kDeviceFailed;
  }
  if (dialog.DataPortAllClear->Checked() == parsed.Flag("--no-data-init")) {
    dialog.DataPortAllClear->UserClick();
  }
  if (dialog.AnalogPortAllClear->Checked() == parsed.Flag("--no-analog-init")) {
    dialog.AnalogPortAllClear->UserClick();
  }
  std::string shown;
  const auto showStage = [&] {
    const std::string& text = progress.LabelNowSetting->Caption();
    if (text != shown) std::cerr << text << "\n";
    shown = text;
  };
  const int watch = progress.LabelNowSetting->Observe(showStage);
  const size_t before = session.BoxCount();
  dialog.ButtonSend->UserClick();
  // The first stage's text may be the one the label already held.
  if (dialog.Comm().Opened()) showStage();
  // Every line ends within its time-out and the quiet wait before it, so
  // at most five of them and a margin.
  const auto limit = (ExchangeTimeout(parsed) + std::chrono::seconds(6)) * 5;
  const bool ended =
      session.PumpUntil([&] { return !dialog.Sending() && session.BoxCount() > before; }, limit);
  progress.LabelNowSetting->StopObserving(watch);
  if (!ended) {
    std::cerr << "no end of the transfer\n";
    return kDeviceFailed;
  }
  // A serial error comes in a box of its own before the result box.
  const auto& boxes = session.Dialogs().Boxes();
  const auto result = std::find_if(boxes.begin() + static_cast<std::ptrdiff_t>(before), boxes.end(),
                                   [](const auto& box) { return box.caption == "設定結果"; });
  const std::string resultText = result == boxes.end() ? std::string() : result->text;
  session.ReportBoxes(std::string_view("設定結果"));
  if (resultText.empty()) return kDeviceFailed;  // the port could not be opened
  std::cout << ResultLines(resultText);
  // A side is still set on the device's OK, as in the window; but whoever
  // reads this output (a script, say) ought to know how much that OK says.
  if (dialog.ConfirmedWithoutEcho()) std::cerr << kUnmatchedAnswersWarning << "\n";
  // Both sides set: the dialog has gone back to the main window.
  return dialog.Visible() ? kDeviceFailed : kSuccess;
}

}  // namespace tarnwick::cli
