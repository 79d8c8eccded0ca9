#pragma once

#include <string_view>

namespace tarnwick::settings {

// The wait between the end of dialling and the call, in seconds.
inline constexpr int kDialSendTimeMin = 3;
inline constexpr int kDialSendTimeMax = 50;
inline constexpr int kDialSendTimeFactory = 5;

// The wait an edit's text stands for: leading blanks skipped, then decimal
// digits up to the first other character; no digits read as 0. Very long
// digit runs saturate instead of overflowing.
int ReadDialSendTime(std::string_view text);

// Within the range the device takes.
int LimitDialSendTime(int seconds);

}  // namespace tarnwick::settings
