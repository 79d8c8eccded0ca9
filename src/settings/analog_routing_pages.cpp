// Pages 4 to 8 of the analog settings: dial-in numbers and port
// sub-addresses, the receiving port per route, ring patterns and busy
// receiving per route and port, and the supplementary services with their
// forwarding numbers. Each control starts in the state the interlocks give the
// factory values, so the factory defaults at start-up change nothing.
#include "settings/analog_pages.h"
#include "settings/page_builders.h"

namespace tarnwick::settings {

using namespace toolkit;
using namespace layout;

namespace {

// Dial-in and forwarding numbers take up to 31 characters, sub-addresses up to 19.
constexpr int kNumberLength = 31;
constexpr int kSubAddressLength = 19;

// Page 4 is a grid: dial-in numbers on the left, the two ports' sub-addresses
// of the same route beside them.
constexpr int kNumberLeft = 8;
constexpr int kNumberWidth = 200;
// Left edge of each port's sub-address column, indexed by port.
constexpr int kSubAddressLeft[] = {220, 380};
constexpr int kSubAddressWidth = 150;

// Rows of page 4 from top to bottom, which is also the tab order: global
// receiving's sub-addresses, numbers 1 to 3 with theirs, and number 0
// (registered since firmware 1.20) last.
constexpr int kRowTops[] = {50, 104, 160, 216};
// Number 0 gets its own row below the grid rather than the route-0 row.
constexpr int kNumberZeroTop = 272;

// Indexed by route digit; used as radio captions on page 5 and as forwarding-number labels on page
// 8.
const char* kRouteNames[] = {"ｸﾞﾛｰﾊﾞﾙ着信", "ﾀﾞｲﾔﾙｲﾝ番号1", "ﾀﾞｲﾔﾙｲﾝ番号2", "ﾀﾞｲﾔﾙｲﾝ番号3"};

}  // namespace

// Controls are created top to bottom, so creation order sets the tab order and number 0 is created
// last.
void AnalogPages::BuildPage4(TabSheet& page) {
  MultiAnswer = &MakeCheck(page, "MultiAnswer", "ﾏﾙﾁｱﾝｻｰを設定しない", "@O", 8, 6, 250);
  LabelGlobalSubAddress = &MakeLabel(page, "LabelGlobalSubAddress", "ｸﾞﾛｰﾊﾞﾙ着信のｻﾌﾞｱﾄﾞﾚｽ",
                                     kSubAddressLeft[0], 34, 300);
  // Makes one dial-in number's check box with its edit indented 12 pixels and 20 below it.
  const auto number = [&](int route, int top) {
    const std::string n = std::to_string(route);
    const std::string caption =
        route == 0 ? "ﾀﾞｲﾔﾙｲﾝ番号0の登録 (1.20以降)" : "ﾀﾞｲﾔﾙｲﾝ番号" + n + "の登録";
    ADialinNumber[route] =
        &MakeCheck(page, "ADialinNumber" + n, caption, "@I", kNumberLeft, top, kNumberWidth);
    // The edit is narrowed by the same 12 pixels it is indented, so its right edge lines up with
    // the check box.
    SetADialinNumber[route] = &MakeNumberEdit(page, "SetADialinNumber" + n, kNumberLength, true,
                                              "@I", kNumberLeft + 12, top + 20, kNumberWidth - 12);
  };
  for (int route = 0; route < kRoutes; ++route) {
    const int top = kRowTops[route];
    // Row 0 holds only global receiving's sub-addresses; its number is built after the loop at
    // kNumberZeroTop.
    if (route > 0) number(route, top);
    // Each row of sub-addresses is found under the heading of its row.
    const std::string heading =
        route == 0 ? LabelGlobalSubAddress->Caption() : ADialinNumber[route]->Caption();
    for (int port = 0; port < kPorts; ++port) {
      const std::string np = std::to_string(route) + "_" + std::to_string(port + 1);
      const int left = kSubAddressLeft[port];
      CheckBox& box =
          MakeCheck(page, "ASubAddress" + np, "ﾎﾟｰﾄ" + std::to_string(port + 1) + "のｻﾌﾞｱﾄﾞﾚｽ",
                    "@J", left, top, kSubAddressWidth);
      kit_.Name(box, heading + " " + box.Caption());
      // A dial-in number's sub-addresses wait for the number.
      box.SetEnabled(route == 0);
      ASubAddress[route][port] = &box;
      SetASubAddress[route][port] =
          &MakeNumberEdit(page, "SetASubAddress" + np, kSubAddressLength, true, "@J", left + 12,
                          top + 20, kSubAddressWidth - 12);
    }
  }
  // Number 0 is built last, at the bottom, so it ends the tab order.
  number(0, kNumberZeroTop);
}

void AnalogPages::BuildPage5(TabSheet& page) {
  LabelReceivePort = &MakeLabel(page, "LabelReceivePort", "着信ﾎﾟｰﾄの設定", 8, 6, 200);
  AGrovalReceived =
      &MakeCheck(page, "AGrovalReceived", "ｸﾞﾛｰﾊﾞﾙ着信をする (ｱﾅﾛｸﾞ通信)", "@R", 8, 24, 300);
  // The interlocks read the indices of these seven items: 0 no port, 1 port 1, 2 port 2, 6
  // forwarding elsewhere.
  const Items ports = {"どのﾎﾟｰﾄにも着信しない",
                       "ﾎﾟｰﾄ1に着信",
                       "ﾎﾟｰﾄ2に着信",
                       "両ﾎﾟｰﾄに着信  (工場出荷時)",
                       "空いているﾎﾟｰﾄに着信 (ﾎﾟｰﾄ1優先)",
                       "空いているﾎﾟｰﾄに着信 (ﾎﾟｰﾄ2優先)",
                       "相手先へ着信転送"};
  for (int route = 0; route < kRoutes; ++route) {
    // A two-by-two grid: route 0 top left, 1 top right, 2 and 3 below; route 3 sits at x = 276, y
    // = 50 + RadioHeight(7) + 8.
    const int left = 8 + (route % 2) * 268;
    const int top = 50 + (route / 2) * (RadioHeight(7) + 8);
    SetAReceivePort[route] = &MakeRadio(page, "SetAReceivePort" + std::to_string(route),
                                        kRouteNames[route], ports, "@K", left, top, 258);
    // Only global receiving's choice starts enabled; AGrovalReceivedClick and ADialinNumberClick
    // switch the routes later.
    SetAReceivePort[route]->SetEnabled(route == 0);
  }
}

// Builds the groups of routes firstRoute and firstRoute + 1 and hands the page heading back
// through label.
void AnalogPages::BuildOutsideCallPage(TabSheet& page, int firstRoute, Label*& label,
                                       const std::string& name, const std::string& caption) {
  // Indexed by the route digit, so both pages use the same table.
  const char* groupCaptions[] = {"ｸﾞﾛｰﾊﾞﾙ着信", "ﾀﾞｲﾔﾙｲﾝ1", "ﾀﾞｲﾔﾙｲﾝ2", "ﾀﾞｲﾔﾙｲﾝ3"};
  const Items rings = {"呼び出し音1 (ﾘｰﾝ･ﾘｰﾝ～) (*)", "呼び出し音2 (ﾘﾝﾘﾝ・ﾘﾝﾘﾝ～)",
                       "呼び出し音3 (ﾘﾝﾘﾝﾘﾝ・ﾘﾝﾘﾝﾘﾝ～)"};
  label = &MakeLabel(page, name, caption, 8, 6, 400);
  for (int route = firstRoute; route < firstRoute + 2; ++route) {
    const std::string n = std::to_string(route);
    // Groups are 124 tall and placed 136 apart, leaving 12 pixels between them.
    const int top = 26 + (route - firstRoute) * 136;
    GroupBox& group =
        MakeGroup(page, "GroupOutsideCall" + n, groupCaptions[route], "", 8, top, 522, 124);
    // Only route 0's group starts usable, as on page 5; the click handlers switch the others.
    SetGroupUsable(group, route == 0);
    GroupOutsideCall[route] = &group;
    for (int port = 0; port < kPorts; ++port) {
      const std::string np = n + "_" + std::to_string(port + 1);
      const int left = 10 + port * 256;
      SetOutsideCall[route][port] =
          &MakeRadio(group, "SetOutsideCall" + np, "ﾎﾟｰﾄ" + std::to_string(port + 1), rings, "@M",
                     left, 18, 246);
      // The busy check sits 6 pixels below a three-item radio group: y = 18 + RadioHeight(3) + 6.
      BusyReceived[route][port] = &MakeCheck(group, "BusyReceived" + np, "話中着信をしない", "@N",
                                             left + 8, 18 + RadioHeight(3) + 6, 200);
      kit_.Name(*BusyReceived[route][port],
                BusyReceived[route][port]->Caption() + " (ﾎﾟｰﾄ" + std::to_string(port + 1) + ")");
    }
  }
}

void AnalogPages::BuildPage8(TabSheet& page) {
  InsideCall = &MakeCheck(page, "InsideCall", "内線の直接発信をする", "@S", 8, 6, 250);

  GroupFlexPhone = &MakeGroup(page, "GroupFlexPhone", "ﾌﾚｯｸｽﾎﾝの設定", "@P", 8, 30, 522, 46);
  const char* services[] = {"FPCallWaiting", "FPTalkForward", "FPThreeTalk", "FPReceiveForward"};
  const char* serviceCaptions[] = {"ｺｰﾙｳｴｲﾃｨﾝｸﾞ", "通話中転送", "三者通話", "着信転送"};
  // Pointers to the four fields let one loop fill them; boxes are placed 126 pixels apart.
  CheckBox** serviceBoxes[] = {&FPCallWaiting, &FPTalkForward, &FPThreeTalk, &FPReceiveForward};
  for (int i = 0; i < 4; ++i) {
    *serviceBoxes[i] = &MakeCheck(*GroupFlexPhone, services[i], serviceCaptions[i],
                                  GroupFlexPhone->Hint(), 12 + i * 126, 20, 120);
  }

  GroupForwardNumber =
      &MakeGroup(page, "GroupForwardNumber", "着信転送番号の登録", "@Q", 8, 86, 522, 124);
  for (int route = 0; route < kRoutes; ++route) {
    const std::string n = std::to_string(route);
    const int top = 20 + route * 25;
    LabelForwardNumber[route] = &MakeLabel(*GroupForwardNumber, "LabelForwardNumber" + n,
                                           kRouteNames[route], 12, top + 3, 110);
    LabelForwardNumber[route]->SetHint(GroupForwardNumber->Hint());
    // Forwarding rows start disabled; UpdateForwardNumbers enables a route only when call
    // forwarding is checked, its receiving port is item 6, and, for routes 1 to 3, its dial-in
    // number is checked.
    LabelForwardNumber[route]->SetEnabled(false);
    SetForwardNumber[route] =
        &MakeNumberEdit(*GroupForwardNumber, "SetForwardNumber" + n, kNumberLength, true,
                        GroupForwardNumber->Hint(), 126, top, 384);
    kit_.Name(*SetForwardNumber[route], LabelForwardNumber[route]->Caption());
  }

  LabelSetAResourceBOD =
      &MakeLabel(page, "LabelSetAResourceBOD",
                 "Resource BOD機能によるｱﾅﾛｸﾞ機器優先使用の設定 (2.10以降)", 8, 222, 500);
  LabelSetAResourceBOD->SetHint("@U");
  // Four choices, with the last marked as the factory choice.
  SetAResourceBOD =
      &MakeList(page, "SetAResourceBOD",
                {"Bﾁｬﾝﾈﾙを割り当てない (Resource BOD機能不使用)",
                 "発信の時のみ、Bﾁｬﾝﾈﾙを割り当てる (Resource BOD機能使用)",
                 "着信の時のみ、Bﾁｬﾝﾈﾙを割り当てる (Resource BOD機能使用)",
                 "発着信ががあった時、Bﾁｬﾝﾈﾙを割り当てる (Resource BOD機能使用) (工場出荷時)"},
                "@U", 8, 238, 522);
  kit_.Name(*SetAResourceBOD, LabelSetAResourceBOD->Caption());

  // Its click handler, set in WireHandlers, only marks the settings as changed.
  AllAnalogSaved =
      &MakeCheck(page, "AllAnalogSaved", "ｱﾅﾛｸﾞ機器の設定を保存する", "@B", 8, 274, 300);
}

}  // namespace tarnwick::settings
