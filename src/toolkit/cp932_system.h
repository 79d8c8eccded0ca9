// The system's own CP932 conversion, which cp932.cpp corrects where the systems part ways.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick::toolkit {

// Both append whole characters to out up to the first one the system cannot convert, and return
// the input bytes taken: all of them when nothing stopped the conversion.

// utf8 is well-formed.
size_t SystemEncodeCp932(std::string_view utf8, std::string& out);
size_t SystemDecodeCp932(std::string_view bytes, std::string& out);

}  // namespace tarnwick::toolkit
