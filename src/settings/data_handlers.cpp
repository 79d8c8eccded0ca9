// The handlers of the five data pages: change tracking and the enabling rules
// that follow the check boxes.
#include <algorithm>

#include "settings/data_pages.h"
#include "settings/number_text.h"

namespace tarnwick::settings {

using namespace toolkit;

namespace {

constexpr int kTimerMin = 1;
constexpr int kTimerMax = 255;

void SetUsable(Control& control, bool usable) {
  control.SetEnabled(usable);
  control.SetColor(usable ? Color::kWindow : Color::kMenu);
}

}  // namespace

void DataPages::SetTimerPosition(int value) {
  NonCommTimerUD->SetPosition(std::clamp(value, kTimerMin, kTimerMax));
}

void DataPages::ChoiceChanged(int index, int& last) {
  if (index == last) return;
  host_.MarkSettingsChanged();
  last = index;
}

void DataPages::FollowCheckBox(const CheckBox& box, Edit& edit) {
  SetUsable(edit, box.Checked());
}

// The edit itself keeps "," and control characters out (see the builders).
void DataPages::TextSettingChange(Edit&) {
  EditCheckChange();
}

void DataPages::EditCheckChange() {
  host_.MarkSettingsChanged();
}

void DataPages::PrintReturnCodeClick() {
  host_.MarkSettingsChanged();
  const bool printed = PrintReturnCode->Checked();
  SetReturnCodeType->SetEnabled(printed);
  LabelSetReturnCodeMode->SetEnabled(printed);
  SetReturnCodeMode->SetEnabled(printed);
}

void DataPages::SetReturnCodeTypeChange() {
  ChoiceChanged(SetReturnCodeType->ItemIndex(), LastReturnCodeType);
}
void DataPages::SetReturnCodeModeChange() {
  ChoiceChanged(SetReturnCodeMode->ItemIndex(), LastReturnCodeMode);
}
void DataPages::SetDTRSignalOffClick() {
  ChoiceChanged(SetDTRSignalOff->ItemIndex(), LastDTRSignalOff);
}
void DataPages::SetBreakSignalClick() {
  ChoiceChanged(SetBreakSignal->ItemIndex(), LastBreakSignal);
}
void DataPages::SetCommunicationModeClick() {
  ChoiceChanged(SetCommunicationMode->ItemIndex(), LastCommunicationMode);
}
void DataPages::SetFlowControlChange() {
  ChoiceChanged(SetFlowControl->ItemIndex(), LastFlowControl);
}
void DataPages::SetDCDSignalClick() {
  ChoiceChanged(SetDCDSignal->ItemIndex(), LastDCDSignal);
}
void DataPages::SetShowSpeedClick() {
  ChoiceChanged(SetShowSpeed->ItemIndex(), LastShowSpeed);
}
void DataPages::SetDSRSignalClick() {
  ChoiceChanged(SetDSRSignal->ItemIndex(), LastDSRSignal);
}
void DataPages::SetReceiveMaxLineSpeedChange() {
  ChoiceChanged(SetReceiveMaxLineSpeed->ItemIndex(), LastReceiveMaxLineSpeed);
}
void DataPages::SetSendLineSpeedChange() {
  ChoiceChanged(SetSendLineSpeed->ItemIndex(), LastSendLineSpeed);
}
void DataPages::SetDSendMyNumberChange() {
  ChoiceChanged(SetDSendMyNumber->ItemIndex(), LastDSendMyNumber);
}
void DataPages::SetCommunicationFormatClick() {
  ChoiceChanged(SetCommunicationFormat->ItemIndex(), LastCommunicationFormat);
}
void DataPages::SetAutoMPChange() {
  ChoiceChanged(SetAutoMP->ItemIndex(), LastAutoMP);
}
void DataPages::SetBODFirstBChannelClick() {
  ChoiceChanged(SetBODFirstBChannel->ItemIndex(), LastBODFirstBChannel);
}
void DataPages::SetBChannelForBODChange() {
  ChoiceChanged(SetBChannelForBOD->ItemIndex(), LastBChannelForBOD);
}
void DataPages::SetBODBChannelAddChange() {
  ChoiceChanged(SetBODBChannelAdd->ItemIndex(), LastBODBChannelAdd);
}
void DataPages::SetBODBChannelDeleteChange() {
  ChoiceChanged(SetBODBChannelDelete->ItemIndex(), LastBODBChannelDelete);
}
void DataPages::SetBAPBChannelAddChange() {
  ChoiceChanged(SetBAPBChannelAdd->ItemIndex(), LastBAPBChannelAdd);
}
void DataPages::SetBAPCallBackChange() {
  ChoiceChanged(SetBAPCallBack->ItemIndex(), LastBAPCallBack);
}
void DataPages::SetBAPBChannelDeleteChange() {
  ChoiceChanged(SetBAPBChannelDelete->ItemIndex(), LastBAPBChannelDelete);
}
void DataPages::SetDResourceBODChange() {
  ChoiceChanged(SetDResourceBOD->ItemIndex(), LastDResourceBOD);
}

void DataPages::DDialinNumberClick() {
  host_.MarkSettingsChanged();
  FollowCheckBox(*DDialinNumber, *SetDDialinNumber);
}

void DataPages::DSubAddressClick() {
  host_.MarkSettingsChanged();
  FollowCheckBox(*DSubAddress, *SetDSubAddress);
}

void DataPages::DLineNumberClick() {
  host_.MarkSettingsChanged();
  for (int n = 0; n < 10; ++n)
    FollowCheckBox(*DLineNumber[n], *SetDLineNumber[n]);
}

void DataPages::NonCommTimerClick() {
  host_.MarkSettingsChanged();
  const bool timed = NonCommTimer->Checked();
  SetUsable(*SetNonCommTimer, timed);
  NonCommTimerUD->SetEnabled(timed);
  LabelNonCommTimer->SetEnabled(timed);
}

void DataPages::SetNonCommTimerChange() {
  host_.MarkSettingsChanged();
  SetTimerPosition(ReadLeadingInteger(SetNonCommTimer->Text()));
}

void DataPages::SetNonCommTimerExit() {
  int value = ReadLeadingInteger(SetNonCommTimer->Text());
  if (value < kTimerMin) {
    SetNonCommTimer->SetText(std::to_string(kTimerMin));
    value = kTimerMin;
  }
  if (value > kTimerMax) {
    SetNonCommTimer->SetText(std::to_string(kTimerMax));
    value = kTimerMax;
  }
  SetTimerPosition(value);
}

void DataPages::NonCommTimerUDClick() {
  host_.MarkSettingsChanged();
  SetNonCommTimer->SetText(std::to_string(NonCommTimerUD->Position()));
}

void DataPages::AllSignalReceivedClick() {
  host_.MarkSettingsChanged();
  const bool everyone = AllSignalReceived->Checked();
  GroupDiscernmentReceive->SetFontColor(everyone ? Color::kGray : Color::kBlack);
  GroupDiscernmentReceive->SetEnabled(!everyone);
}

void DataPages::DiscernmentReceiveClick() {
  host_.MarkSettingsChanged();
  for (int n = 0; n < 10; ++n)
    FollowCheckBox(*DiscernmentReceive[n], *SetDiscernmentReceive[n]);
}

}  // namespace tarnwick::settings
