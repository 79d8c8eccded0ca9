#include "settings/data_pages.h"

namespace tarnwick::settings {

using namespace toolkit;

DataPages::DataPages(SettingsHost& host, const std::array<TabSheet*, 5>& pages) : host_(host) {
  BuildPage1(*pages[0]);
  BuildPage2(*pages[1]);
  BuildPage3(*pages[2]);
  BuildPage4(*pages[3]);
  BuildPage5(*pages[4]);
  WireHandlers();
  rows_ = BuildCatalogue();
  readTable_ = std::make_unique<CodeTable>("12345", rows_);
}

void DataPages::WireHandlers() {
  for (CheckBox* box : {EchoBack, DGrovalReceived, AutoBACP})
    box->OnClick = [this] { EditCheckChange(); };
  PrintReturnCode->OnClick = [this] { PrintReturnCodeClick(); };
  SetReturnCodeType->OnClick = [this] { SetReturnCodeTypeChange(); };
  SetReturnCodeMode->OnChange = [this] { SetReturnCodeModeChange(); };
  SetDTRSignalOff->OnChange = [this] { SetDTRSignalOffClick(); };
  SetBreakSignal->OnClick = [this] { SetBreakSignalClick(); };
  SetCommunicationMode->OnChange = [this] { SetCommunicationModeClick(); };
  SetFlowControl->OnChange = [this] { SetFlowControlChange(); };
  SetDCDSignal->OnClick = [this] { SetDCDSignalClick(); };
  SetShowSpeed->OnClick = [this] { SetShowSpeedClick(); };
  SetDSRSignal->OnClick = [this] { SetDSRSignalClick(); };

  DDialinNumber->OnClick = [this] { DDialinNumberClick(); };
  DSubAddress->OnClick = [this] { DSubAddressClick(); };
  SetReceiveMaxLineSpeed->OnChange = [this] { SetReceiveMaxLineSpeedChange(); };
  SetSendLineSpeed->OnChange = [this] { SetSendLineSpeedChange(); };

  NonCommTimer->OnClick = [this] { NonCommTimerClick(); };
  SetNonCommTimer->OnChange = [this] { SetNonCommTimerChange(); };
  SetNonCommTimer->OnExit = [this] { SetNonCommTimerExit(); };
  NonCommTimerUD->OnClick = [this](UpDownButton) { NonCommTimerUDClick(); };
  SetDSendMyNumber->OnChange = [this] { SetDSendMyNumberChange(); };
  SetCommunicationFormat->OnChange = [this] { SetCommunicationFormatClick(); };
  AllSignalReceived->OnClick = [this] { AllSignalReceivedClick(); };

  std::vector<Edit*> texts = {SetDDialinNumber, SetDSubAddress};
  for (int n = 0; n < 10; ++n) {
    DLineNumber[n]->OnClick = [this] { DLineNumberClick(); };
    DiscernmentReceive[n]->OnClick = [this] { DiscernmentReceiveClick(); };
    texts.push_back(SetDLineNumber[n]);
    texts.push_back(SetDiscernmentReceive[n]);
  }
  for (Edit* edit : texts)
    edit->OnChange = [this, edit] { TextSettingChange(*edit); };

  SetAutoMP->OnChange = [this] { SetAutoMPChange(); };
  SetBODFirstBChannel->OnClick = [this] { SetBODFirstBChannelClick(); };
  SetBChannelForBOD->OnChange = [this] { SetBChannelForBODChange(); };
  SetBODBChannelAdd->OnChange = [this] { SetBODBChannelAddChange(); };
  SetBODBChannelDelete->OnChange = [this] { SetBODBChannelDeleteChange(); };
  SetBAPBChannelAdd->OnChange = [this] { SetBAPBChannelAddChange(); };
  SetBAPCallBack->OnChange = [this] { SetBAPCallBackChange(); };
  SetBAPBChannelDelete->OnChange = [this] { SetBAPBChannelDeleteChange(); };
  SetDResourceBOD->OnChange = [this] { SetDResourceBODChange(); };
}

void DataPages::LoadFactoryDefaults() {
  for (const auto& row : rows_)
    LoadRowFactoryDefault(row);
}

void DataPages::Compose(std::string& commandText, std::string& codeList) const {
  ComposeTarget target{commandText, codeList};
  for (const auto& row : rows_)
    ComposeRow(row, target);
}

}  // namespace tarnwick::settings
