#pragma once

namespace tarnwick::settings {

// The three ways of handling a received BAP request are one device setting: a
// number with 1 for an automatic answer to a channel-add request, 4 for one to
// a call-back request and 16 for one to a channel-delete request. All three
// automatic (index 0 each) is 21, the factory value.
inline constexpr int kBapFactoryNumber = 21;

struct BapChoices {
  int channelAdd = 0;  // item index: 0 automatic answer, 1 refuse
  int callBack = 0;
  int channelDelete = 0;
};

int BapNumber(const BapChoices& choices);

// The choices a number read from a settings file stands for. Numbers the
// device never uses still decode to something, by the same decision steps.
BapChoices DecodeBapNumber(int number);

}  // namespace tarnwick::settings
