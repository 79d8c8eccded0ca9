/*
 * Reads a dial-send wait from an edit's text and clamps it to 3 to 50 seconds.
 */
#include "settings/dial_send_time.h"

#include <algorithm>
#include <climits>

namespace tarnwick::settings {

int ReadDialSendTime(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Capping at INT_MAX each step keeps value * 10 + 9 far inside long long.
    value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
  }
  return static_cast<int>(value);
}

int LimitDialSendTime(int seconds) {
  return std::clamp(seconds, kDialSendTimeMin, kDialSendTimeMax);
}

}  // namespace tarnwick::settings
