// UTF-8 text to and from the wide text of the Windows API. Built on Windows
// only (wide_text_win32.cpp): nothing else speaks UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::toolkit {

std::wstring WideText(std::string_view utf8);
std::string Utf8Text(std::wstring_view wide);

}  // namespace tarnwick::toolkit
