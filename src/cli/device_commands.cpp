// Commands that talk to a device: identify and selftest.
#include <algorithm>
#include <iostream>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/device_session.h"
#include "cli/headless_session.h"

namespace tarnwick::cli {

int RunIdentify(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseArgs(args, {"--port", "--timeout"}, {});
  if (!parsed.positionals.empty()) throw UsageError("identify takes no file");
  HeadlessSession session;
  if (!IdentifyDevice(session, parsed)) return kDeviceFailed;
  comm::DeviceLink& device = session.Main().Device();
  std::cout << session.Main().StatusBarSetDA128->SimpleText() << "\n"
            << device.FirmwareVersion() << "\n";
  return kSuccess;
}

int RunSelfTest(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseArgs(args, {"--port", "--timeout"}, {});
  const std::vector<std::pair<std::string, comm::DeviceLink::TestIndex>> tests = {
      {"led", comm::DeviceLink::kLed},
      {"ram", comm::DeviceLink::kRam},
      {"firmware", comm::DeviceLink::kFirmware},
      {"stpoint", comm::DeviceLink::kStPoint}};
  if (parsed.positionals.size() != 1) throw UsageError("selftest needs one test name");
  const auto test = std::find_if(tests.begin(), tests.end(),
                                 [&](const auto& t) { return t.first == parsed.positionals[0]; });
  if (test == tests.end()) {
    throw UsageError("unknown test '" + parsed.positionals[0] + "': led, ram, firmware or stpoint");
  }
  HeadlessSession session;
  if (!IdentifyDevice(session, parsed)) return kDeviceFailed;
  const auto& row = comm::DeviceLink::kSelfTests[test->second];
  toolkit::MenuItem* items[] = {session.Main().LEDTest1, session.Main().RAMTest1,
                                session.Main().FarmwareTest1, session.Main().STPointTest1};
  const size_t before = session.BoxCount();
  items[test->second]->UserClick();
  if (!session.PumpUntil([&] { return session.BoxCount() > before; }, ExchangeWait(parsed))) {
    std::cerr << "no answer\n";
    return kDeviceFailed;
  }
  const std::string result = session.LastBoxText();
  if (result == row.okText) {
    std::cout << result << "\n";
    return kSuccess;
  }
  session.ReportBoxes();
  return kDeviceFailed;
}

}  // namespace tarnwick::cli
