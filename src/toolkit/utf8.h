#pragma once

#include <string>

namespace tarnwick::toolkit {

// Counts characters, not bytes, of UTF-8 text.
size_t Utf8Length(const std::string& text);
// The first count characters of UTF-8 text.
std::string Utf8Prefix(const std::string& text, size_t count);

}  // namespace tarnwick::toolkit
