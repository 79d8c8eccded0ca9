#include "cli/device_session.h"

#include <iostream>

#include "comm/line_exchange.h"
#include "toolkit/errors.h"

namespace tarnwick::cli {

std::chrono::milliseconds ExchangeTimeout(const ParsedArgs& args) {
  const auto value = args.Value("--timeout");
  if (!value) return std::chrono::seconds(10);
  int seconds = 0;
  try {
    seconds = toolkit::StrToInt(*value);
  } catch (const toolkit::EConvertError&) {
    throw UsageError("--timeout takes whole seconds, not '" + *value + "'");
  }
  if (seconds < 1) throw UsageError("--timeout takes at least 1 second");
  return std::chrono::seconds(seconds);
}

std::chrono::milliseconds ExchangeWait(const ParsedArgs& args) {
  // A line may first wait for the input to go quiet.
  return ExchangeTimeout(args) + comm::LineExchange::kQuietGiveUp + std::chrono::seconds(5);
}

bool IdentifyDevice(HeadlessSession& session, const ParsedArgs& args) {
  const auto port = args.Value("--port");
  if (!port) throw UsageError("--port N|COMN|PATH is needed");
  const int number = HeadlessSession::UsePort(*port);
  app::TFormSetDA128& main = session.Main();
  main.Device().exchangeTimeout = ExchangeTimeout(args);
  const size_t before = session.BoxCount();
  // As a user choosing the port in the selector.
  main.ComboBoxComm->UserSelect(number - 1);
  session.PumpUntil(
      [&] { return main.ComboBoxComm->ItemIndex() >= 0 || session.BoxCount() > before; },
      ExchangeWait(args));
  if (main.ComboBoxComm->ItemIndex() >= 0) return true;
  if (!session.ReportBoxes()) std::cerr << "no answer from the device\n";
  return false;
}

}  // namespace tarnwick::cli
