// Pages 1 to 3 of the analog settings: per port the equipment, the dial-end
// wait, the function-button scheme, the inside ring and caller-number
// notification. The two ports stand side by side, built from one loop.
#include "settings/analog_pages.h"
#include "settings/dial_send_time.h"
#include "settings/page_builders.h"

namespace tarnwick::settings {

using namespace toolkit;
using namespace layout;

namespace {

// Controls are 258 wide while columns start 268 apart, leaving 10 pixels between the two ports.
constexpr int kColumnWidth = 258;
// Indexed by port 0 or 1; used as the column headings and appended to accessible names.
constexpr const char* kPortCaptions[] = {"ｱﾅﾛｸﾞﾎﾟｰﾄ１", "ｱﾅﾛｸﾞﾎﾟｰﾄ２"};
// Every control of the dial-end wait shows its command.
constexpr const char* kWaitHint = "@G";

// Port 0's column starts at x = 8, port 1's at x = 276.
int ColumnLeft(int port) {
  return 8 + port * 268;
}

std::string Blanks(int count) {
  return std::string(count, ' ');
}

// The key marks stand in two columns under the words of the first item; the
// blanks place them there.
Items FunctionButtonItems() {
  // Nine items: the first carries the column words, and each later item is only blanks and key
  // marks so the marks line up under those words; the eighth item is marked as the factory choice.
  return {
      "発信開始  ｻﾌﾞｱﾄﾞﾚｽ指定 なし",
      Blanks(22) + "*",
      Blanks(5) + "*",
      Blanks(22) + "#",
      Blanks(21) + "#*",
      Blanks(5) + "*" + Blanks(15) + "#",
      Blanks(5) + "#",
      Blanks(5) + "#" + Blanks(15) + "*" + Blanks(2) + "(工場出荷時)",
      Blanks(5) + "#*" + Blanks(11),
  };
}

}  // namespace

// Appends the port caption in parentheses, so the same control in both columns gets a distinct
// name.
void AnalogPages::NameInColumn(const Control& control, const std::string& caption, int port) {
  kit_.Name(control, caption + " (" + kPortCaptions[port] + ")");
}

void AnalogPages::BuildPage1(TabSheet& page) {
  // Five equipment choices, with item 0 marked as the factory choice.
  const Items equipment = {"電話      (工場出荷時)", "ﾓﾃﾞﾑ", "ﾌｧｸｼﾐﾘ", "ﾌｧｸｼﾐﾘ (ｻｲﾚﾝﾄ FAX1)",
                           "ﾌｧｸｼﾐﾘ (ｻｲﾚﾝﾄ FAX2)\u3000"};
  for (int port = 0; port < kPorts; ++port) {
    const std::string p = std::to_string(port + 1);
    const int left = ColumnLeft(port);
    LabelAnalogPort[port] =
        &MakeLabel(page, "LabelAnalogPort" + p, kPortCaptions[port], left, 8, 120);
    SetPortHW[port] = &MakeRadio(page, "SetPortHW" + p, "ﾎﾟｰﾄ接続機器の設定", equipment, "@E", left,
                                 28, kColumnWidth);
    NameInColumn(*SetPortHW[port], SetPortHW[port]->Caption(), port);

    // The label is 30 pixels tall so its long caption can take two lines above the edit at y =
    // 184.
    LabelSetDialSendTime[port] = &MakeLabel(
        page, "LabelSetDialSendTime" + p, "ﾀﾞｲﾔﾙ終了から発信までの待ち時間の設定 (工場出荷時 5秒)",
        left, 150, kColumnWidth, 30);
    LabelSetDialSendTime[port]->SetHint(kWaitHint);

    // Built directly rather than through MakeNumberEdit: two digits at most, input method off, no
    // control characters or commas, and the window background because it is usable from the start.
    Edit& wait = page.Add<Edit>("SetDialSendTime" + p);
    wait.SetBounds(left + 8, 184, 32, 20);
    wait.SetMaxLength(2);
    wait.SetImeOff(true);
    wait.SetRefuse(Refuse::kControlCharsAndCommas);
    wait.SetColor(Color::kWindow);
    wait.SetHint(kWaitHint);
    SetDialSendTime[port] = &wait;
    // The edit has no caption of its own, so it is named after the label above it.
    NameInColumn(wait, LabelSetDialSendTime[port]->Caption(), port);

    // Created at the factory wait, as the edit shows, so no click ever starts
    // from elsewhere.
    UpDown& arrows = page.Add<UpDown>("DialSendTime" + p + "UD");
    // The arrows sit right after the 32-pixel edit: left + 8 + 32 = left + 40.
    arrows.SetBounds(left + 40, 184, 16, 20);
    arrows.SetRange(kDialSendTimeMin, kDialSendTimeMax);
    arrows.SetPosition(kDialSendTimeFactory);
    arrows.SetHint(kWaitHint);
    DialSendTimeUD[port] = &arrows;

    LabelDialSendTimeUnit[port] =
        &MakeLabel(page, "LabelDialSendTimeUnit" + p, "秒 (3～50)", left + 62, 187, 80);
    LabelDialSendTimeUnit[port]->SetHint(kWaitHint);
  }
}

// Page 2 holds one function-button choice per port, each named with its port.
void AnalogPages::BuildPage2(TabSheet& page) {
  for (int port = 0; port < kPorts; ++port) {
    const std::string p = std::to_string(port + 1);
    const int left = ColumnLeft(port);
    LabelFunctionButtonPort[port] =
        &MakeLabel(page, "LabelFunctionButtonPort" + p, kPortCaptions[port], left, 8, 120);
    SetFunctionButton[port] = &MakeRadio(page, "SetFunctionButton" + p, "機能ﾎﾞﾀﾝの設定",
                                         FunctionButtonItems(), "@F", left, 28, kColumnWidth);
    NameInColumn(*SetFunctionButton[port], SetFunctionButton[port]->Caption(), port);
  }
}

// Page 3 stacks three radio groups per column at y = 28, 110 and 242.
void AnalogPages::BuildPage3(TabSheet& page) {
  // Item 4, "do not notify", is the choice SetSendMyNumberClick tests to disable the notice
  // setting below.
  const Items sendMyNumber = {"契約者番号を通知する (工場出荷時)",
                              "ﾀﾞｲﾔﾙｲﾝ番号1を通知する",
                              "ﾀﾞｲﾔﾙｲﾝ番号2を通知する",
                              "ﾀﾞｲﾔﾙｲﾝ番号3を通知する",
                              "通知しない (2.30 未満)",
                              "ﾀﾞｲﾔﾙｲﾝ番号0を通知する (1.20以降)"};
  // Three notice choices, with item 0 marked as the factory choice.
  const Items numberNotice = {"回線事業者との契約に従う (工場出荷時)", "通常通知", "通常非通知"};
  // Port 1's second ring text has two blanks before "(*)", port 2's one.
  const std::string secondRing[] = {"呼び出し音2 (ﾘﾝﾘﾝ・ﾘﾝﾘﾝ～)  (*)",
                                    "呼び出し音2 (ﾘﾝﾘﾝ・ﾘﾝﾘﾝ～) (*)"};
  for (int port = 0; port < kPorts; ++port) {
    const std::string p = std::to_string(port + 1);
    const int left = ColumnLeft(port);
    LabelCallerPort[port] =
        &MakeLabel(page, "LabelCallerPort" + p, kPortCaptions[port], left, 8, 120);
    SetLocalCall[port] =
        &MakeRadio(page, "SetLocalCall" + p, "内線呼び出し音の選択",
                   {"呼び出し音1 (ﾘｰﾝ・ﾘｰﾝ～)", secondRing[port], "呼び出し音3 (ﾘﾝﾘﾝﾘﾝ・ﾘﾝﾘﾝﾘﾝ～)"},
                   "@H", left, 28, kColumnWidth);
    SetSendMyNumber[port] = &MakeRadio(page, "SetSendMyNumber" + p, "発信者番号通知の設定",
                                       sendMyNumber, "@T", left, 110, kColumnWidth);
    SetNumberNotice[port] =
        &MakeRadio(page, "SetNumberNotice" + p, "発信者番号通知の設定 (2.30 以降)", numberNotice,
                   "@Y", left, 242, kColumnWidth);
    // All three radio groups get their column's port in their accessible name.
    for (const RadioGroup* radio :
         {SetLocalCall[port], SetSendMyNumber[port], SetNumberNotice[port]})
      NameInColumn(*radio, radio->Caption(), port);
  }
}

}  // namespace tarnwick::settings
