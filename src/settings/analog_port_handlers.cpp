// The handlers of analog pages 1 to 3: caller-number notice following the
// notification choice, and the dial-end wait kept in step between its edit
// and its up-down.
#include "settings/analog_pages.h"
#include "settings/dial_send_time.h"

namespace tarnwick::settings {

using namespace toolkit;

namespace {

// "Do not notify" is the one notification choice the notice setting does not
// apply to.
constexpr int kNoNotification = 4;

}  // namespace

void AnalogPages::SetSendMyNumberClick(int port) {
  SetNumberNotice[port]->SetEnabled(SetSendMyNumber[port]->ItemIndex() != kNoNotification);
}

void AnalogPages::FollowDialSendTime(int port) {
  DialSendTimeUD[port]->SetPosition(
      LimitDialSendTime(ReadDialSendTime(SetDialSendTime[port]->Text())));
}

void AnalogPages::SetDialSendTimeChange(int port) {
  kit_.Host().MarkSettingsChanged();
  FollowDialSendTime(port);
}

void AnalogPages::SetDialSendTimeExit(int port) {
  Edit& edit = *SetDialSendTime[port];
  const int typed = ReadDialSendTime(edit.Text());
  const int value = LimitDialSendTime(typed);
  if (value != typed) edit.SetText(std::to_string(value));
  if (value != LastDialSendTime[port]) {
    kit_.Host().MarkSettingsChangedQuietly();
    LastDialSendTime[port] = value;
  }
  DialSendTimeUD[port]->SetPosition(value);
}

void AnalogPages::DialSendTimeUDChanging(int port) {
  // Every click moves from the wait the edit shows: the factory wait at
  // start-up, and whatever a file or the user put there since.
  FollowDialSendTime(port);
  kit_.Host().DialSendTimeArrowsUsed(port);
}

void AnalogPages::DialSendTimeUDClick(int port) {
  const int position = DialSendTimeUD[port]->Position();
  if (position != LastDialSendTime[port]) {
    kit_.Host().MarkSettingsChanged();
    LastDialSendTime[port] = position;
  }
  SetDialSendTime[port]->SetText(std::to_string(position));
}

}  // namespace tarnwick::settings
