// The send button on the main window: its refusals and the opening of the
// send dialog.
#include "transfer_fixture.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// The caller-number radio group of analog port `port` on page 3. The analog
// pages build it; until they do, a stand-in with its six items is added.
toolkit::RadioGroup& CallerNumberGroup(app::TFormSetDA128& main, int port) {
  // The port number is appended with no separator, so port 1 gives "SetSendMyNumber1". The lookup
  // below and any group the analog pages build must use this same spelling, or a second group
  // would be added beside the first.
  const std::string name = "SetSendMyNumber" + std::to_string(port);
  // TabAnalog is indexed from zero, so index 2 is the third analog page, the one the refusal
  // message names.
  toolkit::TabSheet& page = *main.TabAnalog[2];
  // dynamic_cast gives null both when no child has that name and when the child is not a radio
  // group; only in those cases does the code fall through and add a group.
  if (auto* group = dynamic_cast<toolkit::RadioGroup*>(page.FindChild(name))) return *group;
  return page.Add<toolkit::RadioGroup>(
      name, "発信者番号通知の設定",
      std::vector<std::string>{"契約者番号を通知する (工場出荷時)", "ﾀﾞｲﾔﾙｲﾝ番号1を通知する",
                               "ﾀﾞｲﾔﾙｲﾝ番号2を通知する", "ﾀﾞｲﾔﾙｲﾝ番号3を通知する",
                               "通知しない (2.30 未満)", "ﾀﾞｲﾔﾙｲﾝ番号0を通知する (1.20以降)"});
}

// The test compares this text with EXPECT_EQ rather than searching in it, so every character must
// match, including both CRLF pairs.
const char* kFirmwareRefusal =
    "[アナログ通信の設定] - [3ページ] - [発信者番号通知の設定] が不正です。\r\n\r\n"
    "Version 2.30 以上のファームウェアではこの設定は出来ません。変更して下さい。";

}  // namespace

// PortShown::kNo leaves the COM selector unset, so the click is refused for the port before any
// settings are checked.
TEST(SendCheck, WithoutAConfirmedDeviceNothingOpens) {
  TransferFixture f({}, PortShown::kNo);
  ASSERT_TRUE(f.Main().SpeedButtonSetDA128->UserClick());
  // Exactly one box: no other message may follow the refusal.
  ASSERT_EQ(f.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(f.LastBox(), "シリアルポートを設定して下さい。");
  EXPECT_EQ(f.dialogs.Boxes().back().caption, "情報");
  EXPECT_FALSE(f.Send().Visible());
  EXPECT_TRUE(f.Main().Enabled());
}

TEST(SendCheck, CallerNumberItemFourIsRefusedFromFirmware230On) {
  struct Case {
    const char* name;
    const char* versionLine;
    int port;
    bool refused;
  };
  // Version 2.30 and later (3.01) is refused and 2.20 is not; a version line whose number cannot
  // be read is let through like an older firmware.
  const Case cases[] = {
      {"2.30, port 1", "DA128 Firmware Version 2.30", 1, true},
      {"2.30, port 2", "DA128 Firmware Version 2.30", 2, true},
      {"3.01, port 1", "DA128 Firmware Version 3.01", 1, true},
      {"2.20", "DA128 Firmware Version 2.20", 1, false},
      {"no version known", "DA128 Firmware Version x.yz", 2, false},
  };
  for (const Case& c : cases) {
    sim::Da128SimOptions options;
    options.versionLine = c.versionLine;
    // Each case builds its own fixture, so no setting or dialog carries over from the previous
    // case.
    TransferFixture f(options);
    CallerNumberGroup(f.Main(), c.port).SetItemIndex(4);
    // For ports 1 and 2, 3 - c.port picks the other port. It is given the allowed item 1, so only
    // the port holding item 4 causes the refusal.
    CallerNumberGroup(f.Main(), 3 - c.port).SetItemIndex(1);
    // Forget clears any boxes raised while the fixture started, so the count below sees only what
    // the click produced.
    f.dialogs.Forget();
    ASSERT_TRUE(f.Main().SpeedButtonSetDA128->UserClick());
    EXPECT_EQ(f.Send().Visible(), !c.refused) << c.name;
    if (c.refused) {
      ASSERT_EQ(f.dialogs.Boxes().size(), 1u) << c.name;
      EXPECT_EQ(f.LastBox(), kFirmwareRefusal) << c.name;
      EXPECT_EQ(f.dialogs.Boxes().back().caption, "ｴﾗｰ") << c.name;
      // The refusal also opens the analog tab at its third page, where the offending group sits.
      EXPECT_EQ(&f.Main().PageSetDA128->ActivePage(), f.Main().TabSetAnalog) << c.name;
      EXPECT_EQ(&f.Main().PageSetAnalog->ActivePage(), f.Main().TabAnalog[2]) << c.name;
      EXPECT_TRUE(f.Main().Enabled()) << c.name;
    } else {
      EXPECT_TRUE(f.dialogs.Boxes().empty()) << c.name;
      // While the send dialog is open, the main window stays disabled.
      EXPECT_FALSE(f.Main().Enabled()) << c.name;
    }
  }
}

TEST(SendCheck, TheSendDialogOpensCentredWithTheComposedTexts) {
  TransferFixture f;
  auto& main = f.Main();
  // With the main window away from the origin, the centring checks depend on its position.
  main.MovedTo(100, 50);
  auto& send = f.Send();
  // Port 3 is set first so that the assertion below shows that opening the dialog copies the main
  // device's port over it.
  send.Comm().SetPort(3);
  // Flow-control item 1 makes the composed data text carry the \Q command that the later assertion
  // looks for.
  ASSERT_TRUE(main.Data().SetFlowControl->UserSelect(1));
  f.OpenSendDialog();
  // Integer division. For a main window at left 100 and 640 wide, and a dialog 300 wide, the
  // dialog's left is 100 + 320 - 150 = 270.
  EXPECT_EQ(send.Left(), main.Left() + main.Width() / 2 - send.Width() / 2);
  EXPECT_EQ(send.Top(), main.Top() + main.Height() / 2 - send.Height() / 2);
  EXPECT_EQ(send.Comm().Port(), main.Device().CommMain().Port());
  EXPECT_EQ(send.DEditSendData->Text(), f.DataField());
  EXPECT_NE(send.DEditSendData->Text().find("\\Q"), std::string::npos);
  EXPECT_EQ(send.AEditSendData->Text(), f.AnalogField());
  EXPECT_TRUE(send.DataPortAllClear->Checked()) << "checked at start";
  EXPECT_TRUE(send.AnalogPortAllClear->Checked());
  EXPECT_FALSE(main.Enabled());
  // UserClick returns false when the window it targets is disabled.
  EXPECT_FALSE(main.SpeedButtonSetDA128->UserClick()) << "the disabled main window takes no input";
  EXPECT_TRUE(f.dialogs.Boxes().empty());
}

TEST(SendCheck, SubAddressPiecesComeFirstHighestDialInNumberFirst) {
  settings::ComposerOutputs composed;
  composed.AnalogCommandText = "@B";
  for (size_t i = 0; i < composed.SubAddressCommand.size(); ++i)
    composed.SubAddressCommand[i] = std::string(settings::kSubAddressCommandNames[i]) + "9";
  composed.SubAddressCommand[2].clear();  // "@J11=" not in use
  // Empty pieces are left out, as @J11 is here. The pieces come from dial-in number 3 down to 0,
  // sub-number 1 before 2, and the analog command text always comes last.
  EXPECT_EQ(transfer::AnalogFieldText(composed), "@J31=9@J32=9@J21=9@J22=9@J12=9@J01=9@J02=9@B");
}
