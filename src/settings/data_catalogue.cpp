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

constexpr int kTimerFactory = 1;

}  // namespace

std::vector<CatalogueRow> DataPages::BuildCatalogue() {
  const auto printingCodes = [this] { return PrintReturnCode->Checked(); };
  const auto tellingCallersApart = [this] { return !AllSignalReceived->Checked(); };

  std::vector<CatalogueRow> rows;
  rows.push_back(Flag("11", *EchoBack, true, "0"));
  rows.push_back(Choice("13", *SetReturnCodeType, 1).When(printingCodes));
  rows.push_back(Choice("14", *SetReturnCodeMode, 0).When(printingCodes));
  rows.push_back(Flag("12", *PrintReturnCode, true, "1"));
  rows.push_back(Choice("15", *SetDTRSignalOff, 2));
  rows.push_back(Choice("16", *SetBreakSignal, 1));
  rows.push_back(Choice("17", *SetDCDSignal, 1));
  rows.push_back(Choice("18", *SetShowSpeed, 1).Fixed("1"));
  rows.push_back(Choice("19", *SetCommunicationMode, 0).Mapped(kCommunicationModeValues));
  rows.push_back(Choice("1A", *SetDSRSignal, 1).Fixed("2"));
  rows.push_back(Choice("1B", *SetFlowControl, 0).Mapped(kFlowControlValues));
  rows.push_back(Text("21", *DDialinNumber, *SetDDialinNumber));
  for (int n = 0; n < 10; ++n) {
    rows.push_back(Text(std::string("2") + kLineNumberItems[n], *DLineNumber[n], *SetDLineNumber[n])
                       .Addressed(std::to_string(n) + "="));
  }
  rows.push_back(Choice("2D", *SetReceiveMaxLineSpeed, 6).Mapped(kLineSpeedValues));
  rows.push_back(Choice("2E", *SetSendLineSpeed, 0).Mapped(kLineSpeedValues));
  rows.push_back(NonCommTimerRow());
  rows.push_back(Choice("32", *SetDSendMyNumber, 1));
  rows.push_back(Flag("33", *DGrovalReceived, true, "1"));
  rows.push_back(Choice("34", *SetCommunicationFormat, 0));
  rows.push_back(Flag("35", *AllSignalReceived, true, "1"));
  for (int n = 0; n < 10; ++n) {
    rows.push_back(Text(std::string("3") + kDiscernmentItems[n], *DiscernmentReceive[n],
                        *SetDiscernmentReceive[n])
                       .Addressed(std::to_string(n) + "=")
                       .When(tellingCallersApart));
  }
  rows.push_back(Choice("41", *SetAutoMP, 0));
  rows.push_back(Choice("42", *SetBODFirstBChannel, 0));
  rows.push_back(Choice("43", *SetBChannelForBOD, 0));
  rows.push_back(Choice("44", *SetBODBChannelAdd, 0));
  rows.push_back(Choice("45", *SetBODBChannelDelete, 0));
  rows.push_back(Flag("51", *AutoBACP, true, "1"));
  rows.push_back(BapCombinationRow());
  rows.push_back(Choice("53", *SetDResourceBOD, 4));
  // The sub-address was added after the rest, so it comes last although its
  // code sorts earlier; the reader does not care about the order.
  rows.push_back(Text("22", *DSubAddress, *SetDSubAddress));
  return rows;
}

// The non-communication timer: written whenever its check box is checked,
// with the up-down's position (never the edit's text) as its value.
CatalogueRow DataPages::NonCommTimerRow() {
  const std::string code = "31";
  CustomRow timer;
  timer.shape = ValueShape::kText;
  timer.compose = [this, code, command = CommandName(*SetNonCommTimer)](ComposeTarget& target) {
    if (!NonCommTimer->Checked()) return;
    const std::string value = std::to_string(NonCommTimerUD->Position());
    target.commandText += command + value;
    target.codeList += code + value + ",";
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
    SetNonCommTimer->SetText(std::to_string(kTimerFactory));
    SetTimerPosition(kTimerFactory);
  };
  return Custom(code, std::move(timer))
      .Showing(*NonCommTimer)
      .Showing(*SetNonCommTimer, *NonCommTimer);
}

// The three answers to BAP requests, sent as one number.
CatalogueRow DataPages::BapCombinationRow() {
  const auto put = [this](const BapChoices& choices) {
    SetBAPBChannelAdd->SetItemIndex(choices.channelAdd);
    SetBAPCallBack->SetItemIndex(choices.callBack);
    SetBAPBChannelDelete->SetItemIndex(choices.channelDelete);
  };

  const std::string code = "52";
  CustomRow bap;
  bap.shape = ValueShape::kText;
  bap.compose = [this, code, command = CommandName(*SetBAPBChannelAdd)](ComposeTarget& target) {
    const int number = BapNumber({SetBAPBChannelAdd->ItemIndex(), SetBAPCallBack->ItemIndex(),
                                  SetBAPBChannelDelete->ItemIndex()});
    if (number == kBapFactoryNumber) return;
    target.commandText += command + std::to_string(number);
    target.codeList += code + std::to_string(number) + ",";
  };
  bap.parse = [](std::string_view raw, const TextDecoder& decode) {
    return ItemValue{ReadInteger(raw, decode), {}};
  };
  // A repeated item decodes from the factory choices again, so the last wins.
  bap.apply = [put](const ItemValue& value) { put(DecodeBapNumber(value.number)); };
  bap.loadFactoryDefault = [put] { put(BapChoices{}); };
  return Custom(code, std::move(bap))
      .Showing(*SetBAPBChannelAdd)
      .Showing(*SetBAPCallBack)
      .Showing(*SetBAPBChannelDelete);
}

}  // namespace tarnwick::settings
