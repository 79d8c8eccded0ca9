#pragma once

#include <string>
#include <string_view>

namespace tarnwick::toolkit {

// The Japanese code page of files and of the serial line, converted by the
// system (iconv, or Windows' own tables) at those edges only, alike on every
// system; inside, texts are UTF-8.

struct Cp932Encoding {
  std::string bytes;
  // The first character the code page cannot hold (an emoji, say); empty
  // when the whole text converted.
  std::string unmappable;
};

Cp932Encoding TryEncodeCp932(std::string_view utf8);

// The code page's bytes as UTF-8. Bytes that form no character (a lone lead
// byte, a file that is not text at all) each become U+FFFD, so the damage is
// visible and saving it back is refused rather than written on.
std::string DecodeCp932(std::string_view bytes);

// A character for an error text: "'€' (U+20AC)".
std::string DescribeCharacter(std::string_view character);

}  // namespace tarnwick::toolkit
