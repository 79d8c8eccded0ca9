// The serial port assignment dialog, driven as a user drives it: from the
// ﾃｽﾄ menu, choosing and typing in its drop-downs, OK and キャンセル.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/port_assignment_form.h"
#include "app_fixture.h"
#include "comm/comm_test_support.h"
#include "comm/port_assignment.h"
#include "comm/tcomm.h"

using namespace tarnwick;
using comm::testing::ScopedEnv;
using comm::testing::TempDir;
using tarnwick::testing::ProgramFixture;
namespace fs = std::filesystem;

namespace {

// The stable by-id path of the first fake port. Choosing that port stores this path rather than
// /dev/ttyUSB0.
constexpr const char* kFtdi = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2-if00-port0";

// The machine's ports as a test wants them.
class FakePorts : public comm::PortLister {
 public:
  // ports is what ListPorts returns, as a fresh copy on each call. Tests may edit it before the
  // dialog lists ports again.
  std::vector<comm::SerialPortInfo> ports;
  // Paths missing from refused get a default-constructed PortAccess. The tests expect an empty
  // AccessLabel for such paths.
  std::map<std::string, comm::PortAccess> refused;

  // Two USB ports are set up. The FTDI one has a stable path, a manufacturer, a product and a
  // serial number. The ACM one has only a product. Its item text therefore shows the device path
  // where the FTDI item shows kFtdi.
  FakePorts() {
    comm::SerialPortInfo ftdi;
    ftdi.path = "/dev/ttyUSB0";
    ftdi.stablePath = kFtdi;
    ftdi.usb = true;
    ftdi.manufacturer = "FTDI";
    ftdi.product = "FT232R USB UART";
    ftdi.serialNumber = "A1B2";
    comm::SerialPortInfo acm;
    acm.path = "/dev/ttyACM0";
    acm.usb = true;
    acm.product = "DA128 USB";
    ports = {ftdi, acm};
  }
  std::vector<comm::SerialPortInfo> ListPorts() override { return ports; }
  comm::PortAccess Access(const std::string& path) override {
    const auto it = refused.find(path);
    return it == refused.end() ? comm::PortAccess{} : it->second;
  }
};

// A binary read compares CRLF exactly. A missing file reads as an empty string, because the failed
// stream yields no characters.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program with the dialog looking at FakePorts, a config folder of its
// own, and no port variables (the program fixture sets all four).
struct PortDialog {
  // Member order matters. config and xdg are built before f, so the program started in the
  // constructor already sees the temporary configuration folder. ports is built before the body
  // runs, so the dialog can be pointed at it there.
  TempDir config;
  ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().string()};
  ProgramFixture f;
  std::vector<std::unique_ptr<ScopedEnv>> unset;
  FakePorts ports;

  // COM1 to COM4's variables are unset before Start. The hints are refreshed afterwards, so they
  // come from FakePorts and not from the machine's real ports.
  PortDialog() {
    for (int port = 1; port <= 4; ++port)
      unset.push_back(std::make_unique<ScopedEnv>(comm::PortVariable(port), std::nullopt));
    f.Start();
    Dialog().SetPortLister(ports);
    Dialog().RefreshPortHints();
  }
  app::TFormSetDA128& Main() { return f.Main(); }
  app::TFormPortAssignment& Dialog() { return f.program->PortAssignmentForm(); }
  fs::path PortsFile() const { return config.Path() / "tarnwick" / "ports.conf"; }
  // The folder is created first, and binary mode writes the given CRLF unchanged.
  void WritePortsFile(const std::string& bytes) const {
    fs::create_directories(PortsFile().parent_path());
    std::ofstream(PortsFile(), std::ios::binary) << bytes;
  }
  // Returns whether the menu click went through.
  bool OpenFromMenu() { return Main().PortAssignment1->UserClick(); }
  // One text per drop-down, in order from COM1 to COM4.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (auto* box : Dialog().PortPathBox)
      texts.push_back(box->Text());
    return texts;
  }
  std::vector<std::string> Infos() {
    std::vector<std::string> infos;
    for (auto* label : Dialog().PortInfoLabel)
      infos.push_back(label->Caption());
    return infos;
  }
};

// ports.conf assigns COM2. The other ports show their defaults, /dev/ttyS followed by the COM
// number minus one, e.g. COM1 gives /dev/ttyS0.
TEST(PortAssignmentDialog, OpensFromTheTestMenuWithTheMachinesPortsAndTheAssignments) {
  PortDialog d;
  d.WritePortsFile("COM2=/dev/ttyACM0\r\n");
  std::vector<std::string> menu;
  for (const auto& item : d.Main().Test1->Children())
    menu.push_back(item->Name() + " " + item->Caption());
  EXPECT_EQ(menu,
            (std::vector<std::string>{"LEDTest1 LEDﾃｽﾄ(&L)", "RAMTest1 RAMﾃｽﾄ(&R)",
                                      "FarmwareTest1 ﾌｧｰﾑｳｪｱﾃｽﾄ(&F)", "STPointTest1 S/T点ﾃｽﾄ(&S)",
                                      "MenuLine2 -", "PortAssignment1 ｼﾘｱﾙﾎﾟｰﾄの割り当て(&P)..."}));

  ASSERT_TRUE(d.OpenFromMenu());
  auto& dialog = d.Dialog();
  EXPECT_TRUE(dialog.Visible());
  EXPECT_FALSE(d.Main().Enabled()) << "the dialog is modal";
  EXPECT_EQ(dialog.Caption(), "シリアルポートの割り当て");
  EXPECT_EQ(dialog.DefaultButton(), dialog.OkButton);
  EXPECT_EQ(dialog.CancelButton->Caption(), "キャンセル");
  // Each item is the port's description, " — ", then its stable path, or its device path when it
  // has none. Every drop-down offers the same two items.
  const std::vector<std::string> items{std::string("FTDI FT232R USB UART (A1B2) — ") + kFtdi,
                                       "DA128 USB — /dev/ttyACM0"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(dialog.PortLabel[i]->Caption(), "COM" + std::to_string(i + 1));
    EXPECT_EQ(dialog.PortPathBox[i]->Items(), items);
  }
  EXPECT_EQ(d.Texts(),
            (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyS2", "/dev/ttyS3"}));
  // An info label shows a description only for a listed port. Default paths that FakePorts does
  // not list show nothing.
  EXPECT_EQ(d.Infos(), (std::vector<std::string>{"", "DA128 USB", "", ""}));
  EXPECT_EQ(dialog.AccessLabel->Caption(), "");
  // Centred on the main window.
  EXPECT_EQ(dialog.Left() + dialog.Width() / 2, d.Main().Left() + d.Main().Width() / 2);
}

TEST(PortAssignmentDialog, OkKeepsWhatWasChosenOrTypedAndTheSelectorNamesIt) {
  PortDialog d;
  // COM4's assignment from the file is cleared below by typing an empty text, so it is dropped
  // from the file on OK.
  d.WritePortsFile("COM4=/dev/ttyUSB7\r\n");
  ASSERT_TRUE(d.OpenFromMenu());
  auto& dialog = d.Dialog();
  ASSERT_TRUE(dialog.PortPathBox[0]->UserSelect(0));
  EXPECT_EQ(dialog.PortPathBox[0]->Text(), kFtdi) << "the stable name, not the item's text";
  EXPECT_EQ(dialog.PortInfoLabel[0]->Caption(), "FTDI FT232R USB UART (A1B2)");
  // Leading and trailing spaces are trimmed before the path is stored, as the file check below
  // shows.
  ASSERT_TRUE(dialog.PortPathBox[2]->UserType("  /dev/pts/5 "));
  ASSERT_TRUE(dialog.PortPathBox[3]->UserType(""));  // back to its default
  ASSERT_TRUE(dialog.OkButton->UserClick());

  EXPECT_FALSE(dialog.Visible());
  EXPECT_TRUE(d.Main().Enabled());
  EXPECT_TRUE(d.f.dialogs.Boxes().empty());
  // Only assignments that differ from the defaults are written, so COM2 and COM4 get no line.
  EXPECT_EQ(ReadBytes(d.PortsFile()), std::string("COM1=") + kFtdi + "\r\nCOM3=/dev/pts/5\r\n");
  EXPECT_EQ(comm::PortPath(1), kFtdi);
  EXPECT_EQ(comm::PortPath(3), "/dev/pts/5");
  EXPECT_EQ(comm::PortPath(4), "/dev/ttyS3");
  // The main window's port hints follow at once: COM1 shows the description and stable path, while
  // COM2 and COM4 show their defaults.
  EXPECT_EQ(d.Main().ComboBoxComm->ItemHints(),
            (std::vector<std::string>{std::string("FTDI FT232R USB UART (A1B2) — ") + kFtdi,
                                      "/dev/ttyS1", "/dev/pts/5", "/dev/ttyS3"}));

  // Opened again, the dialog shows what was kept.
  ASSERT_TRUE(d.OpenFromMenu());
  EXPECT_EQ(d.Texts(), (std::vector<std::string>{kFtdi, "/dev/ttyS1", "/dev/pts/5", "/dev/ttyS3"}));
}

// Each way of leaving gets a fresh PortDialog, so one run cannot affect the next.
TEST(PortAssignmentDialog, CancelEscapeAndTheCloseBoxChangeNothing) {
  const struct {
    const char* name;
    void (*leave)(app::TFormPortAssignment&);
  } ways[] = {
      {"キャンセル", [](app::TFormPortAssignment& f) { f.CancelButton->UserClick(); }},
      {"Escape or the close box", [](app::TFormPortAssignment& f) { f.Close(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    PortDialog d;
    d.WritePortsFile("COM2=/dev/ttyUSB7\r\n");
    // The hints are captured before the dialog opens, so the comparison after leaving shows they
    // are untouched.
    const std::vector<std::string> hints = d.Main().ComboBoxComm->ItemHints();
    ASSERT_TRUE(d.OpenFromMenu());
    d.Dialog().PortPathBox[0]->UserSelect(1);
    d.Dialog().PortPathBox[1]->UserType("/dev/pts/9");
    way.leave(d.Dialog());
    EXPECT_FALSE(d.Dialog().Visible());
    EXPECT_TRUE(d.Main().Enabled());
    // Neither the file nor the port paths take the abandoned choices. COM1 keeps its default and
    // COM2 keeps the file's path.
    EXPECT_EQ(ReadBytes(d.PortsFile()), "COM2=/dev/ttyUSB7\r\n");
    EXPECT_EQ(comm::PortPath(1), "/dev/ttyS0");
    EXPECT_EQ(comm::PortPath(2), "/dev/ttyUSB7");
    EXPECT_EQ(d.Main().ComboBoxComm->ItemHints(), hints);
  }
}

TEST(PortAssignmentDialog, APortTheUserMayNotOpenSaysWhy) {
  PortDialog d;
  // Three different problems: ttyS0 refused with owner root, ttyACM0 needing the dialout group,
  // and ttyUSB9 absent.
  d.ports.refused["/dev/ttyS0"] = {comm::AccessProblem::kDenied, "root"};
  d.ports.refused["/dev/ttyACM0"] = {comm::AccessProblem::kNotInGroup, "dialout"};
  d.ports.refused["/dev/ttyUSB9"] = {comm::AccessProblem::kMissing, ""};
  ASSERT_TRUE(d.OpenFromMenu());
  auto& dialog = d.Dialog();
  EXPECT_EQ(dialog.PortInfoLabel[0]->Caption(), "開く権限がありません");
  // COM1's default path is refused at opening, so the explanation names /dev/ttyS0.
  EXPECT_EQ(dialog.AccessLabel->Caption(), "/dev/ttyS0 を開く権限がありません。");

  // Of two ports refused, the one a group would open is the one explained.
  dialog.PortPathBox[1]->UserSelect(1);
  // A listed port's description and its problem are joined with "、". AccessLabel now explains
  // ttyACM0 even though COM1 is still refused.
  EXPECT_EQ(dialog.PortInfoLabel[1]->Caption(), "DA128 USB、開く権限がありません");
  EXPECT_EQ(dialog.AccessLabel->Caption(),
            "/dev/ttyACM0 を開く権限がありません。このユーザーは dialout "
            "グループに入っていません。"
            "グループに加えて (sudo adduser ユーザー名 dialout) ログインし直して下さい。");

  // ttyUSB0 is listed and allowed, and ttyUSB9 is only missing. A missing device gets no
  // explanation, so AccessLabel is emptied.
  dialog.PortPathBox[1]->UserType("/dev/ttyUSB0");
  dialog.PortPathBox[0]->UserType("/dev/ttyUSB9");
  EXPECT_EQ(dialog.PortInfoLabel[1]->Caption(), "FTDI FT232R USB UART (A1B2)");
  EXPECT_EQ(dialog.PortInfoLabel[0]->Caption(), "デバイスがありません");
  EXPECT_EQ(dialog.AccessLabel->Caption(), "");
}

TEST(PortAssignmentDialog, APortVariableIsShownToWinOverTheChoice) {
  PortDialog d;
  ScopedEnv com2("TARNWICK_COM2", "/dev/pts/9");
  // The variable is set after the constructor refreshed the hints, so they are refreshed again
  // before opening.
  d.Dialog().RefreshPortHints();
  ASSERT_TRUE(d.OpenFromMenu());
  auto& dialog = d.Dialog();
  EXPECT_EQ(dialog.PortInfoLabel[1]->Caption(), "TARNWICK_COM2=/dev/pts/9 が優先されます");
  dialog.PortPathBox[1]->UserSelect(1);
  dialog.OkButton->UserClick();
  // Kept for when the variable is gone; until then the variable counts.
  EXPECT_EQ(ReadBytes(d.PortsFile()), "COM2=/dev/ttyACM0\r\n");
  // The file keeps the chosen port, but the path in use and the main window's hint both follow the
  // variable.
  EXPECT_EQ(comm::PortPath(2), "/dev/pts/9");
  EXPECT_EQ(d.Main().ComboBoxComm->ItemHints()[1], "/dev/pts/9");
}

TEST(PortAssignmentDialog, AFileThatCannotBeReadOrWrittenIsReported) {
  PortDialog d;
  // A folder at the file's path makes it impossible to read when the dialog opens, and impossible
  // to write when OK is pressed.
  fs::create_directories(d.PortsFile());  // a folder in the file's place
  ASSERT_TRUE(d.OpenFromMenu());
  ASSERT_EQ(d.f.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(d.f.dialogs.Boxes()[0].text, "ﾌｧｲﾙ " + d.PortsFile().string() + " は開けません");
  // On the read failure, the dialog never opens and the main window stays enabled.
  EXPECT_FALSE(d.Dialog().Visible());
  EXPECT_TRUE(d.Main().Enabled());

  fs::remove(d.PortsFile());
  // Forget clears the earlier boxes, so the count below sees only the failure to save.
  d.f.dialogs.Forget();
  ASSERT_TRUE(d.OpenFromMenu());
  d.Dialog().PortPathBox[0]->UserSelect(0);
  fs::create_directories(d.PortsFile());
  d.Dialog().OkButton->UserClick();
  ASSERT_EQ(d.f.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(d.f.dialogs.Boxes()[0].text, "ﾌｧｲﾙ " + d.PortsFile().string() + " を作成できません");
  // After the failed save the dialog stays open and modal, and COM1 keeps its default path.
  EXPECT_TRUE(d.Dialog().Visible()) << "the choice is still there to keep or drop";
  EXPECT_FALSE(d.Main().Enabled());
  EXPECT_EQ(comm::PortPath(1), "/dev/ttyS0");
}

TEST(PortAssignmentDialog, ControlCharactersNeverReachTheFile) {
  PortDialog d;
  ASSERT_TRUE(d.OpenFromMenu());
  // The CR and LF are removed as they are typed. The text therefore stays one COM1 line and can
  // never start a COM2 line of its own in the file.
  d.Dialog().PortPathBox[0]->UserType("/dev/ttyUSB3\r\nCOM2=/x");
  EXPECT_EQ(d.Dialog().PortPathBox[0]->Text(), "/dev/ttyUSB3COM2=/x");
  d.Dialog().OkButton->UserClick();
  EXPECT_EQ(ReadBytes(d.PortsFile()), "COM1=/dev/ttyUSB3COM2=/x\r\n");
}

}  // namespace
