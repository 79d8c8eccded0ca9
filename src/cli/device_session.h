#pragma once

#include <chrono>

#include "cli/cli_args.h"
#include "cli/headless_session.h"

namespace tarnwick::cli {

// The --timeout in force (default 10 s), for one exchange with the device.
std::chrono::milliseconds ExchangeTimeout(const ParsedArgs& args);
// How long to pump for an exchange: its time-out and a margin for the report.
std::chrono::milliseconds ExchangeWait(const ParsedArgs& args);

// Chooses the --port as the window's port selector does and waits for the
// device to identify itself. False, with the reason on standard error, when it
// does not (no port, not a DA128, no answer).
bool IdentifyDevice(HeadlessSession& session, const ParsedArgs& args);

}  // namespace tarnwick::cli
