// Holds the code page conversion to one answer for every input, so that a file written on one
// system reads the same on the other and a text refused on one is refused on both.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/cp932.h"

using namespace tarnwick::toolkit;

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::string Utf8(char32_t cp) {
  std::string text;
  if (cp < 0x80) {
    text += static_cast<char>(cp);
  } else if (cp < 0x800) {
    text += static_cast<char>(0xC0 | (cp >> 6));
    text += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    text += static_cast<char>(0xE0 | (cp >> 12));
    text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (cp >> 18));
    text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return text;
}

// FNV-1a over a run of results, each led by its length, so that two different runs of results
// never hash the same bytes.
class Digest {
 public:
  void Add(std::string_view result) {
    Byte(static_cast<unsigned char>(result.size()));
    for (const char c : result)
      Byte(static_cast<unsigned char>(c));
  }
  uint64_t Value() const { return value_; }

 private:
  void Byte(unsigned char byte) { value_ = (value_ ^ byte) * 0x100000001B3ULL; }
  uint64_t value_ = 0xCBF29CE484222325ULL;
};

// Encoded with a JIS spelling, these come back as the code page's own character of that shape.
constexpr char32_t kOneWay[] = {0x00A2, 0x00A3, 0x00A5, 0x00AC, 0x2014,
                                0x2016, 0x203E, 0x2212, 0x301C};

bool IsOneWay(char32_t cp) {
  for (const char32_t oneWay : kOneWay) {
    if (cp == oneWay) return true;
  }
  return false;
}

}  // namespace

// Where glibc's and Windows' tables part ways, spelled out; the digests below cover the rest.
TEST(Cp932EveryCharacter, WhereTheSystemsTablesPartBothGiveOneAnswer) {
  struct Encoding {
    char32_t cp;
    const char* bytes;  // null: refused
  };
  const Encoding encodings[] = {
      {0x00A2, "\x81\x91"}, {0x00A3, "\x81\x92"}, {0x00A5, "\x5C"},     {0x00AC, "\x81\xCA"},
      {0x2014, "\x81\x5C"}, {0x2016, "\x81\x61"}, {0x203E, "\x7E"},     {0x2212, "\x81\x7C"},
      {0x301C, "\x81\x60"}, {0x0080, nullptr},    {0xF8F0, nullptr},    {0xF8F1, nullptr},
      {0xF8F2, nullptr},    {0xF8F3, nullptr},    {0xE0000, nullptr},   {0xE0001, nullptr},
      {0xE007F, nullptr},   {0xFF5E, "\x81\x60"}, {0xE000, "\xF0\x40"}, {0xE0080, nullptr},
  };
  for (const auto& [cp, bytes] : encodings) {
    const Cp932Encoding encoded = TryEncodeCp932(Utf8(cp));
    if (bytes) {
      EXPECT_EQ(encoded.bytes, bytes) << std::hex << static_cast<uint32_t>(cp);
      EXPECT_EQ(encoded.unmappable, "") << std::hex << static_cast<uint32_t>(cp);
    } else {
      EXPECT_EQ(encoded.unmappable, Utf8(cp)) << std::hex << static_cast<uint32_t>(cp);
    }
  }

  // Mixed with characters the system converts, the table's answers keep their place.
  EXPECT_EQ(TryEncodeCp932("電話¥100〜").bytes,
            "\x93\x64\x98\x62\x5C"
            "100\x81\x60");
  EXPECT_EQ(TryEncodeCp932("電\xC0\x80話").unmappable, "\xC0\x80") << "an overlong form";
  for (const std::string text : {"¥電€〜", "〜€", "€\uF8F0"}) {
    EXPECT_EQ(TryEncodeCp932(text).unmappable, "€") << text;
  }
  EXPECT_EQ(TryEncodeCp932("電\uF8F0€").unmappable, "\uF8F0");

  const std::pair<std::string, std::string> decodings[] = {
      {"\x80", std::string(kReplacement)},
      {"\xA0\xFD\xFE\xFF", std::string(kReplacement) + std::string(kReplacement) +
                               std::string(kReplacement) + std::string(kReplacement)},
      // As a trail byte 0x80 is part of a character, also after a pair that is none.
      {"\x81\x80", "÷"},
      {"\x85\x80", std::string(kReplacement) + std::string(kReplacement)},
      {"\x85\x81\x80", std::string(kReplacement) + "÷"},
      {"a\x80"
       "b",
       "a" + std::string(kReplacement) + "b"},
  };
  for (const auto& [bytes, utf8] : decodings)
    EXPECT_EQ(DecodeCp932(bytes), utf8) << bytes;
}

TEST(Cp932EveryCharacter, EveryCodePointEncodesAlike) {
  Digest digest;
  size_t held = 0;
  std::vector<std::string> notBack;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp == 0xD800) cp = 0xE000;
    const std::string text = Utf8(cp);
    const Cp932Encoding encoded = TryEncodeCp932(text);
    digest.Add(encoded.bytes);
    digest.Add(encoded.unmappable);
    if (!encoded.unmappable.empty()) {
      if (encoded.unmappable != text) notBack.push_back(text + " named as " + encoded.unmappable);
      continue;
    }
    ++held;
    if (!IsOneWay(cp) && DecodeCp932(encoded.bytes) != text) notBack.push_back(text);
  }
  EXPECT_EQ(held, 9406u);
  EXPECT_EQ(digest.Value(), 0x7128A8F14F9C9D2FULL);
  EXPECT_TRUE(notBack.empty()) << "not read back as themselves: "
                               << ::testing::PrintToString(notBack);
}

TEST(Cp932EveryCharacter, EveryByteAndPairDecodesAlike) {
  Digest digest;
  size_t whole = 0;  // inputs in which every byte is part of a character
  for (unsigned byte = 0; byte < 0x100; ++byte) {
    const std::string decoded = DecodeCp932(std::string(1, static_cast<char>(byte)));
    digest.Add(decoded);
    whole += decoded != kReplacement;
  }
  for (unsigned pair = 0; pair < 0x10000; ++pair) {
    const char bytes[] = {static_cast<char>(pair >> 8), static_cast<char>(pair & 0xFF)};
    const std::string decoded = DecodeCp932(std::string_view(bytes, 2));
    digest.Add(decoded);
    whole += decoded.find(kReplacement) == std::string::npos;
  }
  EXPECT_EQ(whole, 46276u);
  EXPECT_EQ(digest.Value(), 0x82D89D91EC5008EULL);
}
