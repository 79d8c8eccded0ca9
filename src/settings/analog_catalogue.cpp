// The analog-communication catalogue: every analog setting once, in the order
// the composer writes them. The composer, the analog-list reader and the
// factory defaults all walk this table.
#include <algorithm>

#include "settings/analog_pages.h"
#include "settings/dial_send_time.h"

namespace tarnwick::settings {

using namespace toolkit;

namespace {

// The device numbers the function-button schemes 0..8 this way; 3 and 7 are
// not used.
const std::vector<int> kFunctionButtonValues = {0, 1, 2, 4, 5, 6, 8, 9, 10};
// "Do not notify" is 9 to the device, and dial-in number 0 came later as 4.
const std::vector<int> kSendMyNumberValues = {0, 1, 2, 3, 9, 4};

// Item characters run "1".."9", then "A" onwards.
std::string Code(char group, int item) {
  static constexpr const char* kItems = "123456789ABCDEFGHIJK";
  return {group, kItems[item - 1]};
}

std::function<bool()> IsEnabled(const Control& control) {
  return [&control] { return control.Enabled(); };
}

// The factory defaults reset page 4 in the order of the route digit (number
// 0 first, each number followed by its sub-addresses), not in the order the
// composer writes it.
constexpr const char* kPage4FactoryOrder[] = {"41", "4D", "45", "46", "42", "47", "48",
                                              "43", "49", "4A", "44", "4B", "4C"};

}  // namespace

std::vector<CatalogueRow> AnalogPages::BuildCatalogue() {
  std::vector<CatalogueRow> rows;
  // Page 1.
  for (int port = 0; port < kPorts; ++port) {
    rows.push_back(Choice(Code('1', 2 * port + 1), *SetPortHW[port], 0)
                       .Addressed(std::to_string(port + 1) + "="));
    rows.push_back(DialSendTimeRow(Code('1', 2 * port + 2), port));
  }
  // Page 2.
  for (int port = 0; port < kPorts; ++port) {
    rows.push_back(Choice(Code('2', port + 1), *SetFunctionButton[port], 7)
                       .Addressed(std::to_string(port + 1) + "=")
                       .Mapped(kFunctionButtonValues));
  }
  // Page 3: each port's three settings together, though the notice codes
  // were added after the others.
  for (int port = 0; port < kPorts; ++port) {
    const std::string p = std::to_string(port + 1) + "=";
    rows.push_back(Choice(Code('3', 2 * port + 1), *SetLocalCall[port], 1).Addressed(p));
    rows.push_back(Choice(Code('3', 2 * port + 2), *SetSendMyNumber[port], 0)
                       .Addressed(p)
                       .Mapped(kSendMyNumberValues));
    // Composed even while disabled: the notice stays as the user left it.
    rows.push_back(Choice(Code('3', port + 5), *SetNumberNotice[port], 0).Addressed(p));
  }
  // Page 4. The reader needs no "," after a one-character value, and the
  // multiple-answer item was always written without one.
  rows.push_back(Flag("41", *MultiAnswer, true, "1").Unterminated());
  for (int route = 1; route < kRoutes; ++route) {
    rows.push_back(EnabledText(Code('4', route + 1), ADialinNumber[route], *SetADialinNumber[route])
                       .Addressed(std::to_string(route) + "="));
  }
  // The port sub-addresses travel in pieces of their own, apart from the
  // command text; their code items go into the list like any other.
  for (int route = 0; route < kRoutes; ++route) {
    for (int port = 0; port < kPorts; ++port) {
      rows.push_back(EnabledText(Code('4', 5 + 2 * route + port), ASubAddress[route][port],
                                 *SetASubAddress[route][port])
                         .Addressed(std::to_string(route) + std::to_string(port + 1) + "=")
                         .IntoPiece(route * kPorts + port));
    }
  }
  rows.push_back(EnabledText("4D", ADialinNumber[0], *SetADialinNumber[0]).Addressed("0="));
  // Page 5. Any receiving port's change has every route compared.
  rows.push_back(Flag("51", *AGrovalReceived, true, "1"));
  for (int route = 0; route < kRoutes; ++route) {
    rows.push_back(Choice(Code('5', route + 2), *SetAReceivePort[route], 3)
                       .Addressed(std::to_string(route) + "=")
                       .ComparedWith("receiving ports")
                       .When(IsEnabled(*SetAReceivePort[route])));
  }
  // Pages 6 and 7: nothing of a ring group is composed while the group is
  // disabled, whatever its controls' own flags say.
  for (int route = 0; route < kRoutes; ++route) {
    const char group = route < 2 ? '6' : '7';
    const auto groupEnabled = IsEnabled(*GroupOutsideCall[route]);
    for (int port = 0; port < kPorts; ++port) {
      const std::string np = std::to_string(route) + std::to_string(port + 1);
      const int item = (route % 2) * 4 + port * 2 + 1;
      rows.push_back(Choice(Code(group, item), *SetOutsideCall[route][port], 0)
                         .Addressed(np + "=")
                         .When(groupEnabled)
                         .When(IsEnabled(*SetOutsideCall[route][port])));
      rows.push_back(Flag(Code(group, item + 1), *BusyReceived[route][port], true, np + "=1")
                         .When(groupEnabled)
                         .When(IsEnabled(*BusyReceived[route][port])));
    }
  }
  // Page 8.
  rows.push_back(Flag("81", *InsideCall, true, "1"));
  rows.push_back(FlexPhoneRow());
  for (int route = 0; route < kRoutes; ++route) {
    rows.push_back(EnabledText(Code('8', route + 3), nullptr, *SetForwardNumber[route])
                       .Addressed(std::to_string(route) + "="));
  }
  rows.push_back(Choice("88", *SetAResourceBOD, 3));
  // Pages 9 and 10, five entries each: numbers, then port 1's sub-addresses,
  // then port 2's.
  for (int first = 0; first < kEntries; first += kEntries / 2) {
    const char group = first == 0 ? '9' : 'A';
    for (int entry = first; entry < first + kEntries / 2; ++entry) {
      rows.push_back(EnabledText(Code(group, entry - first + 1), DiscernmentTelNum[entry],
                                 *SetDiscernmentTelNum[entry])
                         .Addressed(std::to_string(entry) + "="));
    }
    for (int port = 0; port < kPorts; ++port) {
      for (int entry = first; entry < first + kEntries / 2; ++entry) {
        rows.push_back(EnabledText(Code(group, 6 + 5 * port + entry - first),
                                   DiscernmentSubAdr[entry][port],
                                   *SetDiscernmentSubAdr[entry][port])
                           .Addressed(std::to_string(entry) + std::to_string(port + 1) + "="));
      }
    }
  }
  // Page 11: written without "," like the multiple-answer item. A file sets
  // these lists without running anything, so any list's change has all
  // twenty compared.
  for (int port = 0; port < kPorts; ++port) {
    for (int entry = 0; entry < kEntries; ++entry) {
      rows.push_back(Choice(Code('B', 10 * port + entry + 1), *SetDiscernmentAction[entry][port], 1)
                         .Addressed(std::to_string(entry) + std::to_string(port + 1) + "=")
                         .ComparedWith("discernment actions")
                         .Unterminated());
    }
  }
  // Last of all: whether the device keeps what came before.
  rows.push_back(AllAnalogSavedRow("87"));
  return rows;
}

// Before version 1.70 group "9" held the forwarding numbers and the
// analog-saving switch; the discernment registry did not exist yet.
std::vector<CatalogueRow> AnalogPages::BuildEarlierGroup9() {
  std::vector<CatalogueRow> rows;
  for (int route = 0; route < kRoutes; ++route) {
    rows.push_back(EnabledText(Code('9', route + 1), nullptr, *SetForwardNumber[route])
                       .Addressed(std::to_string(route) + "="));
  }
  rows.push_back(AllAnalogSavedRow("95"));
  return rows;
}

std::vector<const CatalogueRow*> AnalogPages::FactoryOrder() const {
  const auto find = [this](std::string_view code) {
    return &*std::find_if(rows_.begin(), rows_.end(),
                          [code](const CatalogueRow& row) { return row.code == code; });
  };
  std::vector<const CatalogueRow*> order;
  for (const CatalogueRow& row : rows_) {
    if (row.code == "41") {
      for (const char* code : kPage4FactoryOrder)
        order.push_back(find(code));
    }
    if (row.code[0] == '4' || row.code == "87") continue;
    // The analog-saving switch is reset on its page, before the Resource BOD.
    if (row.code == "88") order.push_back(find("87"));
    order.push_back(&row);
  }
  return order;
}

// The dial-end wait: composed within the range the device takes, also while
// its edit still has the focus and has not yet been limited.
CatalogueRow AnalogPages::DialSendTimeRow(std::string code, int port) {
  CustomRow wait;
  wait.shape = ValueShape::kText;
  const std::string command = CommandName(*SetDialSendTime[port]) + std::to_string(port + 1) + "=";
  wait.compose = [this, code, port, command](ComposeTarget& target) {
    const int seconds = LimitDialSendTime(ReadDialSendTime(SetDialSendTime[port]->Text()));
    if (seconds == kDialSendTimeFactory) return;
    target.commandText += command + std::to_string(seconds);
    target.codeList += code + std::to_string(seconds) + ",";
  };
  wait.parse = [](std::string_view raw, const TextDecoder& decode) {
    return ItemValue{0, decode(raw)};
  };
  // The edit takes the text as it stands; what it reads as becomes the wait
  // last seen, so leaving the edit untouched is no change.
  const auto put = [this, port](const std::string& text) {
    SetDialSendTime[port]->SetText(text);
    LastDialSendTime[port] = ReadDialSendTime(text);
  };
  wait.apply = [put](const ItemValue& value) { put(value.text); };
  wait.loadFactoryDefault = [put] { put(std::to_string(kDialSendTimeFactory)); };
  return Custom(std::move(code), std::move(wait)).Showing(*SetDialSendTime[port]);
}

// The four supplementary services, sent as one number: 8, 4, 2 and 1 for the
// boxes in this order.
CatalogueRow AnalogPages::FlexPhoneRow() {
  const auto boxes = [this] {
    return std::array<CheckBox*, 4>{FPCallWaiting, FPTalkForward, FPThreeTalk, FPReceiveForward};
  };
  const std::string code = "82";
  CustomRow services;
  services.shape = ValueShape::kText;
  services.compose = [boxes, code, command = CommandName(*FPCallWaiting)](ComposeTarget& target) {
    int sum = 0;
    for (CheckBox* box : boxes())
      sum = sum * 2 + (box->Checked() ? 1 : 0);
    if (sum == 0) return;
    target.commandText += command + std::to_string(sum);
    target.codeList += code + std::to_string(sum) + ",";
  };
  services.parse = [](std::string_view raw, const TextDecoder& decode) {
    return ItemValue{ReadInteger(raw, decode), {}};
  };
  // Decoded from four unchecked boxes, so a repeated item ends with its last
  // value. From the highest bit down, a box is checked when its quotient is
  // exactly 1; numbers beyond 15 check nothing for their excess.
  services.apply = [boxes](const ItemValue& value) {
    for (CheckBox* box : boxes())
      box->SetChecked(false);
    int rest = value.number;
    int weight = 8;
    for (CheckBox* box : boxes()) {
      if (rest / weight == 1) box->SetChecked(true);
      rest %= weight;
      weight /= 2;
    }
  };
  services.loadFactoryDefault = [boxes] {
    for (CheckBox* box : boxes())
      box->SetChecked(false);
  };
  return Custom(code, std::move(services))
      .Showing(*FPCallWaiting)
      .Showing(*FPTalkForward)
      .Showing(*FPThreeTalk)
      .Showing(*FPReceiveForward);
}

// Whether the device stores the analog settings: the one setting written in
// both states, "@B" when checked and the item when not.
CatalogueRow AnalogPages::AllAnalogSavedRow(std::string code) {
  CustomRow saved;
  saved.shape = ValueShape::kOneChar;
  saved.compose = [this, code, command = CommandName(*AllAnalogSaved)](ComposeTarget& target) {
    if (AllAnalogSaved->Checked()) {
      target.commandText += command;
    } else {
      target.codeList += code + "0,";
    }
  };
  saved.parse = [](std::string_view raw, const TextDecoder&) {
    return ItemValue{raw == "0" ? 0 : 1, {}};
  };
  saved.apply = [this](const ItemValue& value) { AllAnalogSaved->SetChecked(value.number != 0); };
  saved.loadFactoryDefault = [this] { AllAnalogSaved->SetChecked(true); };
  return Custom(std::move(code), std::move(saved)).Showing(*AllAnalogSaved);
}

}  // namespace tarnwick::settings
