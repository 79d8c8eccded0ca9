#pragma once

#include <string_view>

namespace tarnwick::settings {

// Reads a number the lenient way a number edit is read while it is being
// typed: leading blanks skipped, an optional sign, then decimal digits, or
// hexadecimal digits after a "$". Reading stops at the first character that
// does not fit and keeps what was read so far; text with no digits reads as 0.
// Values beyond int saturate at its limits.
int ReadLeadingInteger(std::string_view text);

}  // namespace tarnwick::settings
