/*
 * Converts in both directions between the three BAP answer choices and the single weighted number
 * that the device setting stores.
 */
#include "settings/bap_combination.h"

namespace tarnwick::settings {

int BapNumber(const BapChoices& choices) {
  // A refused answer (index 1) drops its weight, so refusing only channel-add gives 0 + 4 + 16 =
  // 20.
  return (1 - choices.channelAdd) + 4 * (1 - choices.callBack) + 16 * (1 - choices.channelDelete);
}

BapChoices DecodeBapNumber(int number) {
  BapChoices choices;
  if (number == 20) {
    choices.channelAdd = 1;
  } else if (number == 17) {
    choices.callBack = 1;
  } else if (number == 16) {
    choices.channelAdd = 1;
    choices.callBack = 1;
  } else if (number < 16) {
    choices.channelDelete = 1;
    if (number == 4) {
      choices.channelAdd = 1;
    } else if (number < 4) {
      choices.callBack = 1;
      if (number <= 0) choices.channelAdd = 1;
    }
  }
  return choices;
}

}  // namespace tarnwick::settings
