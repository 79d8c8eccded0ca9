// Which device COM1 to COM4 stand for: the environment, ports.conf, the
// default; finding the machine's ports and telling why one cannot be opened.
#include "comm/port_assignment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comm/port_access_posix.h"
#include "comm/port_discovery.h"
#include "comm/tcomm.h"
#include "comm_test_support.h"
#include "toolkit/errors.h"

namespace tarnwick::comm {
namespace {

using testing::ScopedEnv;
using testing::TempDir;
using namespace std::string_literals;
namespace fs = std::filesystem;

// Reads in binary, so the CR and NUL bytes that were written survive the comparison.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the parent folders first, because the tarnwick folder does not exist yet in a fresh
// temporary directory.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A config folder of its own, and no port variable left from the caller.
struct Isolated {
  // Members initialize in declaration order, so dir exists before config reads its path.
  TempDir dir;
  ScopedEnv config{"XDG_CONFIG_HOME", dir.Path().string()};
  ScopedEnv com1{"TARNWICK_COM1", std::nullopt};
  ScopedEnv com2{"TARNWICK_COM2", std::nullopt};
  ScopedEnv com3{"TARNWICK_COM3", std::nullopt};
  ScopedEnv com4{"TARNWICK_COM4", std::nullopt};

  // The path that PortsFilePath yields under this XDG_CONFIG_HOME, as the first test shows.
  fs::path PortsFile() const { return dir.Path() / "tarnwick" / "ports.conf"; }
};

TEST(PortAssignment, PortsFileLivesInTheUsersConfigFolder) {
  struct Case {
    std::optional<std::string> config;
    std::optional<std::string> home;
    std::string expected;
  };
  // Only an absolute XDG_CONFIG_HOME is used; an empty, unset or relative one falls back to
  // HOME/.config.
  const Case cases[] = {
      {"/cfg", "/home/u", "/cfg/tarnwick/ports.conf"},
      {"", "/home/u", "/home/u/.config/tarnwick/ports.conf"},
      {std::nullopt, "/home/u", "/home/u/.config/tarnwick/ports.conf"},
      {"relative", "/home/u", "/home/u/.config/tarnwick/ports.conf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv config("XDG_CONFIG_HOME", c.config);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(PortsFilePath(), c.expected);
  }
}

TEST(PortAssignment, TheEnvironmentWinsThenPortsConfThenTheSerialDeviceOfThatNumber) {
  struct Case {
    const char* name;
    std::optional<std::string> variable;
    std::optional<std::string> file;  // nullopt: no ports.conf at all
    int port;
    std::string expected;
  };
  // With nothing assigned, port n maps to /dev/ttyS(n-1), so port 2 gives /dev/ttyS1. An empty
  // variable falls through to the file, and unreadable lines assign nothing.
  const Case cases[] = {
      {"no file", std::nullopt, std::nullopt, 2, "/dev/ttyS1"},
      {"assigned", std::nullopt, "COM2=/dev/serial/by-id/usb-A\r\n", 2, "/dev/serial/by-id/usb-A"},
      {"another port assigned", std::nullopt, "COM1=/dev/ttyUSB0\r\n", 2, "/dev/ttyS1"},
      {"variable over file", "/dev/pts/7", "COM3=/dev/ttyUSB0\r\n", 3, "/dev/pts/7"},
      {"empty variable counts as none", "", "COM4=/dev/ttyUSB1\r\n", 4, "/dev/ttyUSB1"},
      {"empty file", std::nullopt, "", 1, "/dev/ttyS0"},
      {"garbage file", std::nullopt, "\x01\xff\xfe=\r\n\0COM1\r\n=\r\nCOM1\r\n"s, 1, "/dev/ttyS0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Isolated env;
    // A nullopt file means no ports.conf is written at all, which differs from the empty-file
    // case.
    if (c.file) WriteBytes(env.PortsFile(), *c.file);
    ScopedEnv variable(PortVariable(c.port), c.variable);
    EXPECT_EQ(PortPath(c.port), c.expected);
  }
}

TEST(PortAssignment, ReadingKeepsAssignmentsAndIgnoresEverythingElse) {
  Isolated env;
  // Keys and values are trimmed, and a bare CR also ends a line. A comment, an empty path, an
  // unknown or lower-case key, a line without '=' and a path with a control byte all assign
  // nothing, and a repeated key keeps its last value.
  WriteBytes(env.PortsFile(),
             "# my ports\n"
             "COM1=/dev/ttyUSB9\n"
             "  COM2 =  /dev/serial/by-id/usb-B  \r\n"
             "COM3=\n"              // no path
             "COM5=/dev/ttyUSB5\n"  // no such port
             "com4=/dev/ttyUSB4\n"  // not our key
             "COM4\n"
             "COM1=/dev/ttyUSB0\r"  // the later line counts
             "COM4=/dev/a\x01"
             "b\n"  // a control character: not a path
             "\xff\xfe\x00\x01\n"s);
  const PortAssignments read = ReadPortAssignments(env.PortsFile().string());
  EXPECT_EQ(read, (PortAssignments{"/dev/ttyUSB0", "/dev/serial/by-id/usb-B", "", ""}));
}

TEST(PortAssignment, AMissingFileAssignsNothingAndOneThatCannotBeReadIsTold) {
  Isolated env;
  // A missing file or an empty path gives an empty result instead of an error.
  EXPECT_EQ(ReadPortAssignments((env.dir.Path() / "absent" / "ports.conf").string()),
            PortAssignments{});
  EXPECT_EQ(ReadPortAssignments(""), PortAssignments{});
  // A folder where the file should be: reading says so, opening a port does not care.
  fs::create_directories(env.PortsFile());
  EXPECT_THROW(ReadPortAssignments(env.PortsFile().string()), toolkit::EFOpenError);
  // PortPath falls back to the default when the file cannot be read.
  EXPECT_EQ(PortPath(1), "/dev/ttyS0");
}

TEST(PortAssignment, WrittenAssignmentsReadBackAndTakeEffectAtOnce) {
  Isolated env;
  // The folder is absent, so writing must create it.
  ASSERT_FALSE(fs::exists(env.PortsFile().parent_path()));
  // The fourth entry holds a newline that would add a line of its own, so it is not written at
  // all. Empty entries are skipped too, and each written line ends in CRLF.
  const PortAssignments ports{"/dev/serial/by-id/usb-A", "", "/dev/pts/3", "/dev/a\nCOM1=/x"};
  WritePortAssignments(ports, env.PortsFile().string());
  EXPECT_EQ(ReadBytes(env.PortsFile()), "COM1=/dev/serial/by-id/usb-A\r\nCOM3=/dev/pts/3\r\n");
  EXPECT_EQ(ReadPortAssignments(env.PortsFile().string()),
            (PortAssignments{"/dev/serial/by-id/usb-A", "", "/dev/pts/3", ""}));
  // PortPath reads the file again on each call, so written assignments count without a restart.
  EXPECT_EQ(PortPath(1), "/dev/serial/by-id/usb-A");
  EXPECT_EQ(PortPath(3), "/dev/pts/3");

  // Writing no assignments leaves an empty file, and the defaults come back.
  WritePortAssignments(PortAssignments{}, env.PortsFile().string());
  EXPECT_EQ(ReadBytes(env.PortsFile()), "");
  EXPECT_EQ(PortPath(1), "/dev/ttyS0");
}

TEST(PortAssignment, WritingWhereNoFileCanBeIsAnError) {
  Isolated env;
  // A folder in the file's place makes the write throw EFCreateError.
  fs::create_directories(env.PortsFile());
  EXPECT_THROW(WritePortAssignments({"/dev/ttyUSB0"}, env.PortsFile().string()),
               toolkit::EFCreateError);
}

// Builds a USB port; the vendor and product ids default to the values given in its parameters.
SerialPortInfo Usb(std::string path, std::string stable, std::string maker, std::string product,
                   std::string serial, int vid = 0x0403, int pid = 0x6001) {
  SerialPortInfo port;
  port.path = std::move(path);
  port.stablePath = std::move(stable);
  port.usb = true;
  port.manufacturer = std::move(maker);
  port.product = std::move(product);
  port.serialNumber = std::move(serial);
  port.vendorId = vid;
  port.productId = pid;
  return port;
}

TEST(PortDiscovery, APortDescribesItselfByMakerProductAndSerial) {
  SerialPortInfo native;
  native.path = "/dev/ttyS0";
  SerialPortInfo bluetooth;
  bluetooth.path = "/dev/rfcomm0";
  bluetooth.bluetooth = true;
  struct Case {
    SerialPortInfo port;
    std::string description;
  };
  // The maker and product are joined by a space, with the serial number in parentheses. Without
  // names, the ids show as four-digit lower-case hex, a Bluetooth port reads Bluetooth, and a
  // plain port has no description.
  const Case cases[] = {
      {Usb("/dev/ttyUSB0", "", "FTDI", "FT232R USB UART", "A9X1"), "FTDI FT232R USB UART (A9X1)"},
      {Usb("/dev/ttyUSB0", "", "Prolific", "Prolific USB-Serial", ""), "Prolific USB-Serial"},
      {Usb("/dev/ttyACM0", "", "", "Modem", "7"), "Modem (7)"},
      {Usb("/dev/ttyACM0", "", "Maker", "", ""), "Maker"},
      {Usb("/dev/ttyUSB1", "", "", "", "", 0x67b, 0x2303), "USB 067b:2303"},
      {Usb("/dev/ttyUSB1", "", "", "", "S1", 0x67b, 0x2303), "USB 067b:2303 (S1)"},
      {bluetooth, "Bluetooth"},
      {native, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PortDescription(c.port), c.description);
  }
  const SerialPortInfo stable =
      Usb("/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_A9X1-if00-port0", "FTDI", "X", "");
  // The stable path is used whenever one is set, and the device path otherwise.
  EXPECT_EQ(PreferredPath(stable), "/dev/serial/by-id/usb-FTDI_A9X1-if00-port0");
  EXPECT_EQ(PreferredPath(native), "/dev/ttyS0");
  // The description and path are joined by a dash, or the path stands alone when the description
  // is empty.
  EXPECT_EQ(DescribedPath("FTDI X", PreferredPath(stable)),
            "FTDI X — /dev/serial/by-id/usb-FTDI_A9X1-if00-port0");
  EXPECT_EQ(DescribedPath("", "/dev/ttyS0"), "/dev/ttyS0");
}

TEST(PortDiscovery, StableNamesAreTheLinksThatLeadToTheDevice) {
  TempDir dir;
  const fs::path dev = dir.Path() / "dev";
  const fs::path byId = dev / "serial" / "by-id";
  fs::create_directories(byId);
  WriteBytes(dev / "ttyUSB0", "");
  WriteBytes(dev / "ttyUSB1", "");
  // Links are relative to the by-id folder, which two levels up is dev. Of the two links to
  // ttyUSB0, usb-A-if00 is the one expected, and the dangling usb-gone leads nowhere.
  fs::create_symlink("../../ttyUSB1", byId / "usb-B-if00");
  fs::create_symlink("../../ttyUSB0", byId / "usb-A-if00");
  fs::create_symlink("../../ttyUSB0", byId / "usb-A-if00-extra");
  fs::create_symlink("../../gone", byId / "usb-gone");

  EXPECT_EQ(StableNameFor((dev / "ttyUSB0").string(), byId.string()),
            (byId / "usb-A-if00").string());
  EXPECT_EQ(StableNameFor((dev / "ttyUSB1").string(), byId.string()),
            (byId / "usb-B-if00").string());
  WriteBytes(dev / "ttyACM0", "");
  // A device with no link, or a folder that does not exist, gives an empty name.
  EXPECT_EQ(StableNameFor((dev / "ttyACM0").string(), byId.string()), "");
  EXPECT_EQ(StableNameFor((dev / "ttyUSB0").string(), (dir.Path() / "none").string()), "");

  // A path names a port by its node, its stable name, or any link to the device.
  std::vector<SerialPortInfo> ports{
      Usb((dev / "ttyUSB0").string(), (byId / "usb-A-if00").string(), "A", "", ""),
      Usb((dev / "ttyUSB1").string(), "", "B", "", "")};
  // An absolute link outside by-id still finds ttyUSB1, although that port has no stable path.
  fs::create_symlink(dev / "ttyUSB1", dir.Path() / "mine");
  struct Case {
    std::string path;
    const SerialPortInfo* found;
  };
  const Case cases[] = {
      {(dev / "ttyUSB0").string(), &ports[0]},
      {(byId / "usb-A-if00").string(), &ports[0]},
      {(byId / "usb-A-if00-extra").string(), &ports[0]},
      {(dir.Path() / "mine").string(), &ports[1]},
      {(dev / "ttyACM0").string(), nullptr},
      {"/nonexistent/tty", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    // FindPort returns a pointer into the vector, or nullptr, so the test compares addresses.
    EXPECT_EQ(FindPort(ports, c.path), c.found) << c.path;
  }
}

TEST(PortDiscovery, PortsAreInTheOrderOfTheirDeviceNumbers) {
  std::vector<SerialPortInfo> ports;
  for (const char* path : {"/dev/ttyUSB10", "/dev/ttyS1", "/dev/ttyUSB2", "/dev/ttyACM0",
                           "/dev/ttyUSB", "/dev/ttyS0"}) {
    ports.push_back(Usb(path, "", "", "", ""));
  }
  SortPorts(ports);
  std::vector<std::string> order;
  for (const auto& port : ports)
    order.push_back(port.path);
  // Names sort first and the number after them counts as a number, so ttyUSB10 follows ttyUSB2 and
  // a bare ttyUSB comes first.
  EXPECT_EQ(order, (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyS1",
                                             "/dev/ttyUSB", "/dev/ttyUSB2", "/dev/ttyUSB10"}));
}

// Runs on any machine, with serial ports or none: what libserialport reports
// comes out as device paths, with stable names that lead to the same device.
TEST(PortDiscovery, TheMachinesPortsCanBeListed) {
  // With no ports on the machine, the loop body never runs.
  SystemPortLister lister;
  const std::vector<SerialPortInfo> ports = lister.ListPorts();
  for (const SerialPortInfo& port : ports) {
    SCOPED_TRACE(port.path);
    // rfind with position 0 is a starts-with test.
    EXPECT_EQ(port.path.rfind("/dev/", 0), 0u);
    if (!port.stablePath.empty()) {
      EXPECT_EQ(port.stablePath.rfind("/dev/serial/by-id/", 0), 0u);
      EXPECT_EQ(fs::canonical(port.stablePath), fs::canonical(port.path));
    }
    // Pointer equality shows that the preferred path leads back to this exact element.
    EXPECT_EQ(FindPort(ports, PreferredPath(port)), &port);
  }
  std::vector<SerialPortInfo> sorted = ports;
  SortPorts(sorted);
  // ListPorts must already return the sorted order.
  for (size_t i = 0; i < ports.size(); ++i)
    EXPECT_EQ(sorted[i].path, ports[i].path);
}

TEST(PortDiscovery, SelectorHintsNameEachPortsDeviceAndWhatItIs) {
  Isolated env;
  const std::vector<SerialPortInfo> ports{
      Usb("/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_A1-if00-port0", "FTDI", "FT232R", "A1"),
      Usb("/dev/ttyACM0", "", "", "Modem", "")};
  WriteBytes(env.PortsFile(), "COM1=/dev/serial/by-id/usb-FTDI_A1-if00-port0\r\n");
  ScopedEnv com2("TARNWICK_COM2", "/dev/ttyACM0");
  // There is one hint for each of COM1 to COM4. COM1 comes from the file, through the port's
  // stable path; COM2 comes from the variable, with the port found by its node; COM3 and COM4 fall
  // back to their defaults with no description.
  EXPECT_EQ(PortHints(ports),
            (std::vector<std::string>{"FTDI FT232R (A1) — /dev/serial/by-id/usb-FTDI_A1-if00-port0",
                                      "Modem — /dev/ttyACM0", "/dev/ttyS2", "/dev/ttyS3"}));
}

TEST(PortAccess, ADeniedPortSaysWhichGroupTheUserLacks) {
  constexpr gid_t kDialout = 20;
  constexpr gid_t kUsers = 100;
  struct Case {
    const char* name;
    AccessFacts facts;
    AccessProblem problem;
  };
  // Every device belongs to kDialout with the name dialout and is a character device. Group
  // membership is given twice, once for the running process and once for the account.
  const auto facts = [](bool exists, bool readWrite, mode_t mode, std::vector<gid_t> process,
                        std::vector<gid_t> account) {
    return AccessFacts{exists, readWrite, S_IFCHR | mode, kDialout, "dialout", process, account};
  };
  // The account already in the group while the process is not means a new login is needed. A
  // member that is still refused, or a group that may only read (0640), gives kDenied instead.
  const Case cases[] = {
      {"missing", facts(false, false, 0, {}, {}), AccessProblem::kMissing},
      {"usable", facts(true, true, 0660, {kUsers}, {kUsers}), AccessProblem::kNone},
      {"not a member", facts(true, false, 0660, {kUsers}, {kUsers}), AccessProblem::kNotInGroup},
      {"member since the last login", facts(true, false, 0660, {kUsers}, {kUsers, kDialout}),
       AccessProblem::kGroupNeedsNewLogin},
      {"member, still denied", facts(true, false, 0660, {kUsers, kDialout}, {kDialout}),
       AccessProblem::kDenied},
      {"group may only read", facts(true, false, 0640, {kUsers}, {kUsers}), AccessProblem::kDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PortAccess access = JudgeAccess(c.facts);
    EXPECT_EQ(access.problem, c.problem);
  }

  // The summary and advice are fixed Japanese texts. The advice names the path and the group, and
  // a missing device gets a summary but no advice.
  const PortAccess notInGroup{AccessProblem::kNotInGroup, "dialout"};
  EXPECT_EQ(AccessSummary(notInGroup), "開く権限がありません");
  EXPECT_EQ(AccessAdvice(notInGroup, "/dev/ttyUSB0"),
            "/dev/ttyUSB0 を開く権限がありません。このユーザーは dialout グループに入っていません。"
            "グループに加えて (sudo adduser ユーザー名 dialout) ログインし直して下さい。");
  EXPECT_NE(AccessAdvice({AccessProblem::kGroupNeedsNewLogin, "uucp"}, "/dev/ttyS0")
                .find("uucp グループへの参加はログインし直すまで効きません"),
            std::string::npos);
  EXPECT_EQ(AccessAdvice({AccessProblem::kMissing, ""}, "/dev/ttyS0"), "");
  EXPECT_EQ(AccessSummary({AccessProblem::kMissing, ""}), "デバイスがありません");
}

TEST(PortAccess, FactsComeFromTheDeviceAndTheProcess) {
  TempDir dir;
  const fs::path file = dir.Path() / "tty";
  WriteBytes(file, "");
  // stat supplies the group and mode that the gathered facts must match.
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  const AccessFacts facts = GatherAccessFacts(file.string());
  EXPECT_TRUE(facts.exists);
  // The file was just created by this process, so it can both read and write it.
  EXPECT_TRUE(facts.readWrite);  // ours
  EXPECT_EQ(facts.deviceGroup, info.st_gid);
  EXPECT_EQ(facts.mode, info.st_mode);
  EXPECT_FALSE(facts.groupName.empty());
  // A plain file that can be opened counts as no problem, and an absent path as kMissing.
  EXPECT_EQ(CheckPortAccess(file.string()).problem, AccessProblem::kNone);
  EXPECT_EQ(CheckPortAccess((dir.Path() / "absent").string()).problem, AccessProblem::kMissing);
}

}  // namespace
}  // namespace tarnwick::comm
