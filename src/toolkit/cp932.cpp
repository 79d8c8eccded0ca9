#include "toolkit/cp932.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/cp932_system.h"

namespace tarnwick::toolkit {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Characters on which the systems' own tables disagree, and what every system makes of them.
// glibc's answer stands where users' files and habits already rest on it.
struct EncodingFix {
  char32_t first;
  char32_t last;
  const char* bytes;  // null: the character is refused
};
constexpr EncodingFix kEncodingFixes[] = {
    // JIS X 0208 spellings (as EUC-JP text and many input methods write them) of characters the
    // code page holds under other code points: the user sees the same character either way.
    {0x00A2, 0x00A2, "\x81\x91"},  // ¢ as ￠
    {0x00A3, 0x00A3, "\x81\x92"},  // £ as ￡
    {0x00AC, 0x00AC, "\x81\xCA"},  // ¬ as ￢
    {0x2014, 0x2014, "\x81\x5C"},  // — as ―
    {0x2016, 0x2016, "\x81\x61"},  // ‖ as ∥
    {0x2212, 0x2212, "\x81\x7C"},  // − as －
    {0x301C, 0x301C, "\x81\x60"},  // 〜 as ～
    // JIS X 0201 puts the yen sign and the overline where ASCII has \ and ~, and that is how the
    // device and a Japanese font show those bytes.
    {0x00A5, 0x00A5, "\x5C"},
    {0x203E, 0x203E, "\x7E"},
    // Windows writes these as bytes the code page leaves unassigned (0x80, 0xA0, 0xFD..0xFF) and
    // that nothing, Windows included, reads back as them.
    {0x0080, 0x0080, nullptr},
    {0xF8F0, 0xF8F3, nullptr},
    // glibc drops the tag characters without a word, which would change the setting unseen.
    {0xE0000, 0xE007F, nullptr},
};

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The length of the UTF-8 sequence that starts with lead (1 for a stray byte).
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The character that starts at text[at], or as much of it as there is, for an error text.
std::string CharacterAt(std::string_view text, size_t at) {
  const size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[at]));
  return std::string(text.substr(at, std::min(length, text.size() - at)));
}

// The well-formed UTF-8 character at the start of text: its length, or 0 for an overlong form,
// a surrogate, a code point past U+10FFFF or a sequence cut short.
size_t NextCharacter(std::string_view text, char32_t& codePoint) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  const size_t length = Utf8SequenceLength(lead);
  if (length == 1 || lead > 0xF4 || text.size() < length) return 0;
  codePoint = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < kSmallest[length] || surrogate || codePoint > 0x10FFFF) return 0;
  return length;
}

const EncodingFix* FixFor(char32_t codePoint) {
  for (const EncodingFix& fix : kEncodingFixes) {
    if (codePoint >= fix.first && codePoint <= fix.last) return &fix;
  }
  return nullptr;
}

std::string CodePointText(std::string_view sequence) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(sequence[i]); };
  unsigned long cp = byte(0);
  if (sequence.size() == 2) cp = ((cp & 0x1F) << 6) | (byte(1) & 0x3F);
  if (sequence.size() == 3) cp = ((cp & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  if (sequence.size() == 4) {
    cp =
        ((cp & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
  char text[16];
  std::snprintf(text, sizeof text, "U+%04lX", cp);
  return text;
}

}  // namespace

std::string DescribeCharacter(std::string_view character) {
  std::string text = "'";
  text += character;
  text += "' (" + CodePointText(character) + ")";
  return text;
}

Cp932Encoding TryEncodeCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return {std::string(utf8), {}};
  Cp932Encoding result;
  // The system converts the stretches between the characters the table answers for.
  size_t stretch = 0;
  const auto convertUpTo = [&](size_t end) {
    const size_t taken = SystemEncodeCp932(utf8.substr(stretch, end - stretch), result.bytes);
    if (stretch + taken == end) return true;
    result.unmappable = CharacterAt(utf8, stretch + taken);
    return false;
  };
  for (size_t at = 0; at < utf8.size();) {
    char32_t codePoint = 0;
    const size_t length = NextCharacter(utf8.substr(at), codePoint);
    const EncodingFix* fix = length ? FixFor(codePoint) : nullptr;
    if (length && !fix) {
      at += length;
      continue;
    }
    if (!convertUpTo(at)) return result;
    if (!fix || !fix->bytes) {
      result.unmappable = CharacterAt(utf8, at);
      return result;
    }
    result.bytes += fix->bytes;
    at += length;
    stretch = at;
  }
  convertUpTo(utf8.size());
  return result;
}

std::string DecodeCp932(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  while (!bytes.empty()) {
    bytes.remove_prefix(SystemDecodeCp932(bytes, out));
    if (bytes.empty()) break;
    out += kReplacement;
    bytes.remove_prefix(1);
  }
  return out;
}

}  // namespace tarnwick::toolkit
