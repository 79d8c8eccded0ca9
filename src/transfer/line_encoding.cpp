#include "transfer/line_encoding.h"

#include <stdexcept>

#include "toolkit/cp932.h"
#include "toolkit/errors.h"

namespace tarnwick::transfer {

namespace {

[[noreturn]] void Refuse(const std::string& fieldName, const std::string& what) {
  throw toolkit::Exception("[" + fieldName + "] に DA128 へ送れない文字 " + what +
                           " があります。\r\n\r\nこの文字を消してから送信して下さい。");
}

std::string Describe(const std::string& character) {
  if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x20) {
    static const char* const kHex = "0123456789ABCDEF";
    const unsigned char c = static_cast<unsigned char>(character[0]);
    return std::string("(制御文字 0x") + kHex[c >> 4] + kHex[c & 15] + ")";
  }
  return "\"" + character + "\"";
}

}  // namespace

std::string LineBytes(const std::string& utf8, const std::string& fieldName) {
  // A control character, CR above all, would cut the line the device reads.
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (static_cast<unsigned char>(utf8[i]) < 0x20) Refuse(fieldName, Describe(utf8.substr(i, 1)));
  }
  const toolkit::Cp932Encoding encoded = toolkit::TryEncodeCp932(utf8);
  if (!encoded.unmappable.empty()) Refuse(fieldName, Describe(encoded.unmappable));
  return encoded.bytes;
}

}  // namespace tarnwick::transfer
