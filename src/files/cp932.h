#pragma once

#include <string>
#include <string_view>

#include "toolkit/errors.h"

namespace tarnwick::files {

// A text holds a character the files' code page cannot hold.
// `where` names the setting that holds it, when known.
class EEncodingError : public toolkit::Exception {
 public:
  explicit EEncodingError(std::string character, const std::string& where = {});
  // The character itself (UTF-8).
  const std::string& Character() const { return character_; }

 private:
  std::string character_;
};

// Our UTF-8 text as the Japanese code page's bytes. A character the code page
// cannot hold (an emoji, say) raises EEncodingError naming it: dropping or
// replacing it would change the user's setting without a word.
std::string EncodeCp932(std::string_view utf8);

// The code page's bytes as UTF-8. Bytes that form no character (a lone lead
// byte, a file that is not text at all) each become U+FFFD, so the damage is
// visible and saving it back is refused rather than written on.
std::string DecodeCp932(std::string_view bytes);

}  // namespace tarnwick::files
