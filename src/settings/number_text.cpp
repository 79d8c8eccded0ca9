/*
 * Parses the leading integer of an edit's text: blanks, an optional sign, then decimal digits or,
 * after "$", hexadecimal ones, saturating to int's range.
 */
#include "settings/number_text.h"

#include <climits>

namespace tarnwick::settings {

namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  // Digits at or above the base end the number, so in base 10 "12a" reads as 12.
  return value < base ? value : -1;
}

}  // namespace

int ReadLeadingInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  long long value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) break;
    // Stop growing once past int's range; the sign decides which limit.
    if (value <= INT_MAX) value = value * base + digit;
  }
  // Example: "-$FFFFFFFFF" stops growing past INT_MAX, is negated below INT_MIN and returns
  // INT_MIN.
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace tarnwick::settings
