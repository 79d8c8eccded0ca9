// The data-communication catalogue: every data setting once, in the order the
// composer writes them. The composer, the data-list reader and the factory
// defaults all walk this table.
#include "settings/bap_combination.h"
#include "settings/data_pages.h"

namespace tarnwick::settings {

using namespace toolkit;

namespace {

// The device's numbers for the line-speed items, shared by both speed choices.
const std::vector<int> kLineSpeedValues = {0, 5, 7, 8, 10, 12, 14, 9};
const std::vector<int> kCommunicationModeValues = {0, 2, 5, 6, 7, 3, 4};
const std::vector<int> kFlowControlValues = {0, 1, 3};

// Item characters of the ten short-dial numbers ("23".."2C") and the ten
// discernment numbers ("36".."3F").
constexpr const char* kLineNumberItems = "3456789ABC";
constexpr const char* kDiscernmentItems = "6789ABCDEF";

}  // namespace

std::vector<CatalogueRow> DataPages::BuildCatalogue() {
  const auto printingCodes = [this] { return PrintReturnCode->Checked(); };
  const auto tellingCallersApart = [this] { return !AllSignalReceived->Checked(); };

  std::vector<CatalogueRow> rows;
  rows.push_back(Flag("11", *EchoBack, true, "E0"));
  rows.push_back(Choice("13", *SetReturnCodeType, "V", 1, &LastReturnCodeType).When(printingCodes));
  rows.push_back(Choice("14", *SetReturnCodeMode, "X", 0, &LastReturnCodeMode).When(printingCodes));
  rows.push_back(Flag("12", *PrintReturnCode, true, "Q1"));
  rows.push_back(Choice("15", *SetDTRSignalOff, "&D", 2, &LastDTRSignalOff));
  rows.push_back(Choice("16", *SetBreakSignal, "Y", 1, &LastBreakSignal));
  rows.push_back(Choice("17", *SetDCDSignal, "&C", 1, &LastDCDSignal));
  rows.push_back(Choice("18", *SetShowSpeed, "&E", 1, &LastShowSpeed).Fixed("&E1"));
  rows.push_back(Choice("19", *SetCommunicationMode, "&Q", 0, &LastCommunicationMode)
                     .Mapped(kCommunicationModeValues));
  rows.push_back(Choice("1A", *SetDSRSignal, "&S", 1, &LastDSRSignal).Fixed("&S2"));
  rows.push_back(
      Choice("1B", *SetFlowControl, "\\Q", 0, &LastFlowControl).Mapped(kFlowControlValues));
  rows.push_back(Text("21", *DDialinNumber, *SetDDialinNumber, "$C"));
  for (int n = 0; n < 10; ++n) {
    rows.push_back(Text(std::string("2") + kLineNumberItems[n], *DLineNumber[n], *SetDLineNumber[n],
                        "&Z" + std::to_string(n) + "="));
  }
  rows.push_back(Choice("2D", *SetReceiveMaxLineSpeed, "%B", 6, &LastReceiveMaxLineSpeed)
                     .Mapped(kLineSpeedValues));
  rows.push_back(
      Choice("2E", *SetSendLineSpeed, "$S", 0, &LastSendLineSpeed).Mapped(kLineSpeedValues));
  rows.push_back(NonCommTimerRow());
  rows.push_back(Choice("32", *SetDSendMyNumber, "!B", 1, &LastDSendMyNumber));
  rows.push_back(Flag("33", *DGrovalReceived, true, "!E1"));
  rows.push_back(Choice("34", *SetCommunicationFormat, "!F", 0, &LastCommunicationFormat));
  rows.push_back(Flag("35", *AllSignalReceived, true, "!C1"));
  for (int n = 0; n < 10; ++n) {
    rows.push_back(Text(std::string("3") + kDiscernmentItems[n], *DiscernmentReceive[n],
                        *SetDiscernmentReceive[n], "!D" + std::to_string(n) + "=")
                       .When(tellingCallersApart));
  }
  rows.push_back(Choice("41", *SetAutoMP, "!H", 0, &LastAutoMP));
  rows.push_back(Choice("42", *SetBODFirstBChannel, "!I", 0, &LastBODFirstBChannel));
  rows.push_back(Choice("43", *SetBChannelForBOD, "!J", 0, &LastBChannelForBOD));
  rows.push_back(Choice("44", *SetBODBChannelAdd, "!K", 0, &LastBODBChannelAdd));
  rows.push_back(Choice("45", *SetBODBChannelDelete, "!L", 0, &LastBODBChannelDelete));
  rows.push_back(Flag("51", *AutoBACP, true, "!P1"));
  rows.push_back(BapCombinationRow());
  rows.push_back(Choice("53", *SetDResourceBOD, "!S", 4, &LastDResourceBOD));
  // The sub-address was added after the rest, so it comes last although its
  // code sorts earlier; the reader does not care about the order.
  rows.push_back(Text("22", *DSubAddress, *SetDSubAddress, "$E"));
  return rows;
}

// The non-communication timer: written whenever its check box is checked,
// with the up-down's position (never the edit's text) as its value.
CatalogueRow DataPages::NonCommTimerRow() {
  CustomRow timer;
  timer.shape = ValueShape::kText;
  timer.compose = [this](ComposeTarget& target) {
    if (!NonCommTimer->Checked()) return;
    const std::string value = std::to_string(NonCommTimerUD->Position());
    target.commandText += "\\T" + value;
    target.codeList += "31" + value + ",";
  };
  timer.parse = [](std::string_view raw, const TextDecoder& decode) {
    return ItemValue{ReadInteger(raw, decode), decode(raw)};
  };
  timer.apply = [this](const ItemValue& value) {
    NonCommTimer->SetChecked(true);
    // The edit shows the number that will be sent, as leaving it does.
    SetTimerPosition(value.number);
    SetNonCommTimer->SetText(std::to_string(NonCommTimerUD->Position()));
  };
  timer.loadFactoryDefault = [this] {
    NonCommTimer->SetChecked(false);
    SetNonCommTimer->SetText("1");
    SetTimerPosition(1);
  };
  return Custom("31", std::move(timer));
}

// The three answers to BAP requests, sent as one number.
CatalogueRow DataPages::BapCombinationRow() {
  struct Part {
    ComboBox* list;
    int* last;
  };
  const auto parts = [this] {
    return std::array<Part, 3>{Part{SetBAPBChannelAdd, &LastBAPBChannelAdd},
                               Part{SetBAPCallBack, &LastBAPCallBack},
                               Part{SetBAPBChannelDelete, &LastBAPBChannelDelete}};
  };
  const auto put = [parts](const BapChoices& choices) {
    const std::array<int, 3> indexes = {choices.channelAdd, choices.callBack,
                                        choices.channelDelete};
    for (int i = 0; i < 3; ++i) {
      *parts()[i].last = indexes[i];
      parts()[i].list->SetItemIndex(indexes[i]);
    }
  };

  CustomRow bap;
  bap.shape = ValueShape::kText;
  bap.compose = [this](ComposeTarget& target) {
    const int number = BapNumber({SetBAPBChannelAdd->ItemIndex(), SetBAPCallBack->ItemIndex(),
                                  SetBAPBChannelDelete->ItemIndex()});
    if (number == kBapFactoryNumber) return;
    target.commandText += "!Q" + std::to_string(number);
    target.codeList += "52" + std::to_string(number) + ",";
  };
  bap.parse = [](std::string_view raw, const TextDecoder& decode) {
    return ItemValue{ReadInteger(raw, decode), {}};
  };
  // A repeated item decodes from the factory choices again, so the last wins.
  bap.apply = [put](const ItemValue& value) { put(DecodeBapNumber(value.number)); };
  bap.loadFactoryDefault = [put] { put(BapChoices{}); };
  return Custom("52", std::move(bap));
}

}  // namespace tarnwick::settings
