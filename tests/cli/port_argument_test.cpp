#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "comm/port_assignment.h"
#include "toolkit/native_path.h"

using tarnwick::testing::RunCli;

// Every way a user names a port reaches an opening of that device: the
// error of a port that is not there names the device that was tried.
TEST(PortArgument, NumbersComNamesAndDevicePaths) {
  struct Case {
    const char* name;
    std::string port;
    std::string env;
    std::string tried;
  };
  const Case cases[] = {
      {"a Windows device path", "\\\\.\\COM9", "", "\\\\.\\COM9"},
      {"a COM name beyond the selector's four", "COM9", "", tarnwick::comm::DefaultPortPath(9)},
      {"a COM name in lower case", "com9", "", tarnwick::comm::DefaultPortPath(9)},
      {"the environment still wins", "COM9", "TARNWICK_COM9=/nonexistent/com9",
       "/nonexistent/com9"},
      {"a COM name of the selector", "COM3", "TARNWICK_COM3=/nonexistent/com3",
       "/nonexistent/com3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A machine that has such a port would try it for real.
    std::error_code error;
    if (std::filesystem::exists(tarnwick::toolkit::NativePath(c.tried), error)) continue;
    const auto result = RunCli({"identify", "--port", c.port, "--timeout", "1"}, c.env);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find(c.tried + ": "), std::string::npos) << result.err;
  }
  const auto result = RunCli({"identify", "--port", "COMX"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("--port takes 1 to 4, COM<N> or a device path"), std::string::npos)
      << result.err;
}
