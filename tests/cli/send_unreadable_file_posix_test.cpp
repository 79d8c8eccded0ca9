#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "da128sim.h"

using tarnwick::testing::RunCli;
namespace fs = std::filesystem;

// A settings file that cannot be read is the file's fault, not the device's:
// send exits 3 as the file commands do, before a single line goes out.
TEST(SendCommand, AnUnreadableSettingsFileExitsThreeAndSendsNothing) {
  const fs::path dir = fs::temp_directory_path() / ("tw_cli_send_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder.TWK");
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  };
  const std::string fifo = (dir / "fifo.TWK").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = write("large.TWK", "");
  fs::resize_file(large, 16 * 1024 * 1024 + 1);
  struct Case {
    std::string path;
    std::string err;
  };
  const std::string missing = (dir / "missing.TWK").string();
  const std::string folder = (dir / "folder.TWK").string();
  const std::vector<Case> cases = {
      {missing, "ﾌｧｲﾙ " + missing + " は開けません"},
      {folder, "ﾌｧｲﾙ " + folder + " は開けません"},
      {fifo, "ﾌｧｲﾙ " + fifo + " は開けません"},
      {large, "ﾌｧｲﾙ " + large + " は大きすぎるため開けません"},
      {write("bad.TWK", "1Ax,\r\n"), "'x' は整数ではありません"},
  };
  tarnwick::sim::Da128Sim device;
  device.Start();
  for (const Case& c : cases) {
    const auto result = RunCli({"send", c.path, "--port", device.SlavePath()});
    EXPECT_EQ(result.status, 3) << c.path << ": " << result.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << c.path << ": " << result.err;
    EXPECT_EQ(result.out, "") << c.path;
  }
  EXPECT_TRUE(device.ReceivedLines().empty()) << "not even the probe";
  device.Stop();
  fs::remove_all(dir);
}
