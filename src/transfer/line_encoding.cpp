#include "transfer/line_encoding.h"

#include <errno.h>
#include <iconv.h>

#include <memory>
#include <stdexcept>

namespace tarnwick::transfer {

namespace {

// The UTF-8 character that starts at `at`, whole even when it is malformed.
std::string CharacterAt(const std::string& text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    ++end;
  return text.substr(at, end - at);
}

[[noreturn]] void Refuse(const std::string& fieldName, const std::string& what) {
  throw std::runtime_error("[" + fieldName + "] に DA128 へ送れない文字 " + what +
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
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("CP932 への変換ができません。");
  std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* to = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<size_t>(-1)) continue;
    // Every character takes at most two bytes, so the room never runs out.
    Refuse(fieldName, Describe(CharacterAt(utf8, static_cast<size_t>(in - utf8.data()))));
  }
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace tarnwick::transfer
