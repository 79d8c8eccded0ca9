// The enable rules of the data pages and the non-communication timer, whose
// edit and up-down are kept in step. Change tracking and the edits that
// follow their check boxes come with the catalogue rows.
#include <algorithm>

#include "settings/data_pages.h"
#include "settings/number_text.h"
#include "settings/page_builders.h"

namespace tarnwick::settings {

using namespace toolkit;
using layout::SetGroupUsable;
using layout::SetUsable;

void DataPages::WireHandlers() {
  Also(PrintReturnCode->OnClick, [this] { PrintReturnCodeClick(); });
  Also(AllSignalReceived->OnClick, [this] { AllSignalReceivedClick(); });
  NonCommTimer->OnClick = [this] { NonCommTimerClick(); };
  SetNonCommTimer->OnChange = [this] { SetNonCommTimerChange(); };
  SetNonCommTimer->OnExit = [this] { SetNonCommTimerExit(); };
  NonCommTimerUD->OnClick = [this](UpDownButton) { NonCommTimerUDClick(); };
}

void DataPages::SetTimerPosition(int value) {
  NonCommTimerUD->SetPosition(std::clamp(value, kTimerMin, kTimerMax));
}

void DataPages::PrintReturnCodeClick() {
  const bool printed = PrintReturnCode->Checked();
  SetReturnCodeType->SetEnabled(printed);
  LabelSetReturnCodeMode->SetEnabled(printed);
  SetReturnCodeMode->SetEnabled(printed);
}

void DataPages::NonCommTimerClick() {
  kit_.Host().MarkSettingsChanged();
  const bool timed = NonCommTimer->Checked();
  SetUsable(*SetNonCommTimer, timed);
  NonCommTimerUD->SetEnabled(timed);
  LabelNonCommTimer->SetEnabled(timed);
}

void DataPages::SetNonCommTimerChange() {
  kit_.Host().MarkSettingsChanged();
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
  kit_.Host().MarkSettingsChanged();
  SetNonCommTimer->SetText(std::to_string(NonCommTimerUD->Position()));
}

void DataPages::AllSignalReceivedClick() {
  // Every connection is answered, so the numbers to tell callers apart wait.
  SetGroupUsable(*GroupDiscernmentReceive, !AllSignalReceived->Checked());
}

}  // namespace tarnwick::settings
