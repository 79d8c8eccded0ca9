#include <gtest/gtest.h>

#include "files/cp932.h"

using namespace tarnwick::files;

TEST(Cp932, EncodesTheCharactersOfOurTextsAndDecodesThemBack) {
  const std::pair<const char*, const char*> cases[] = {
      {"0312345678,*#", "0312345678,*#"},
      {"ﾀﾞｲﾔﾙ", "\xC0\xDE\xB2\xD4\xD9"},
      {"電話", "\x93\x64\x98\x62"},
      {"\\~", "\\~"},
      {"", ""},
  };
  for (const auto& [utf8, bytes] : cases) {
    EXPECT_EQ(EncodeCp932(utf8), bytes) << utf8;
    EXPECT_EQ(DecodeCp932(bytes), utf8) << utf8;
  }
}

TEST(Cp932, RefusesACharacterItCannotHoldAndSaysWhich) {
  try {
    EncodeCp932("03😀12");
    FAIL() << "no error";
  } catch (const EEncodingError& error) {
    EXPECT_STREQ(
        error.what(),
        "文字 '😀' (U+1F600) はファイルの文字コード (Shift-JIS) で表せないため保存できません");
  }
}

TEST(Cp932, BytesThatFormNoCharacterBecomeReplacementCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x82", "\xEF\xBF\xBD"},        // a lone lead byte at the end
      {"a\x82 b", "a\xEF\xBF\xBD b"},  // a lead byte before a byte no pair ends in
      {std::string("\0\x01", 2), std::string("\0\x01", 2)},  // control bytes stay
      {"\xFF\xFF\x93\x64", "\xEF\xBF\xBD\xEF\xBF\xBD電"},
  };
  for (const auto& [bytes, utf8] : cases)
    EXPECT_EQ(DecodeCp932(bytes), utf8);
}
