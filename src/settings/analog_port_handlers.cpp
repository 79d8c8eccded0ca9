// The handlers of analog pages 1 to 3: change detection of the per-port
// choices, caller-number notice following the notification choice, and the
// dial-end wait kept in step between its edit and its up-down.
#include <algorithm>

#include "settings/analog_pages.h"
#include "settings/dial_send_time.h"

namespace tarnwick::settings {

using namespace toolkit;

namespace {

// "Do not notify" is the one notification choice the notice setting does not
// apply to.
constexpr int kNoNotification = 4;

}  // namespace

void AnalogPages::ChoiceChanged(int index, int& last) {
  if (index == last) return;
  host_.MarkSettingsChanged();
  last = index;
}

void AnalogPages::EditCheckChange() {
  host_.MarkSettingsChanged();
}

// The edit itself keeps "," and control characters out (see the builders).
void AnalogPages::TextSettingChange(Edit&) {
  EditCheckChange();
}

void AnalogPages::SetPortHWClick(int port) {
  ChoiceChanged(SetPortHW[port]->ItemIndex(), LastPortHW[port]);
}

void AnalogPages::SetFunctionButtonClick(int port) {
  ChoiceChanged(SetFunctionButton[port]->ItemIndex(), LastFunctionButton[port]);
}

void AnalogPages::SetLocalCallClick(int port) {
  ChoiceChanged(SetLocalCall[port]->ItemIndex(), LastLocalCall[port]);
}

void AnalogPages::SetSendMyNumberClick(int port) {
  const int index = SetSendMyNumber[port]->ItemIndex();
  ChoiceChanged(index, LastSendMyNumber[port]);
  SetNumberNotice[port]->SetEnabled(index != kNoNotification);
}

void AnalogPages::SetNumberNoticeClick(int port) {
  ChoiceChanged(SetNumberNotice[port]->ItemIndex(), LastNumberNotice[port]);
}

void AnalogPages::FollowDialSendTime(int port) {
  DialSendTimeUD[port]->SetPosition(
      LimitDialSendTime(ReadDialSendTime(SetDialSendTime[port]->Text())));
}

void AnalogPages::SetDialSendTimeChange(int port) {
  host_.MarkSettingsChanged();
  FollowDialSendTime(port);
}

void AnalogPages::SetDialSendTimeExit(int port) {
  Edit& edit = *SetDialSendTime[port];
  const int typed = ReadDialSendTime(edit.Text());
  const int value = LimitDialSendTime(typed);
  if (value != typed) edit.SetText(std::to_string(value));
  if (value != LastDialSendTime[port]) {
    // Leaving the edit records the change but leaves the title alone.
    shell_.SettingsChanged = 1;
    LastDialSendTime[port] = value;
  }
  DialSendTimeUD[port]->SetPosition(value);
}

void AnalogPages::DialSendTimeUDChanging(int port) {
  // Every click moves from the wait the edit shows: 5 at start-up, and
  // whatever a file or the user put there since.
  FollowDialSendTime(port);
  *shell_.DialSendTimeUDFirst[port] = 0;
}

void AnalogPages::DialSendTimeUDClick(int port) {
  const int position = DialSendTimeUD[port]->Position();
  if (position != LastDialSendTime[port]) {
    host_.MarkSettingsChanged();
    LastDialSendTime[port] = position;
  }
  SetDialSendTime[port]->SetText(std::to_string(position));
}

}  // namespace tarnwick::settings
