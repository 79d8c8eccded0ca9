#include <windows.h>

#include <algorithm>
#include <string>

#include "toolkit/cp932_system.h"
#include "toolkit/wide_text.h"

namespace tarnwick::toolkit {

namespace {

constexpr UINT kCodePage = 932;

// Appends the code page's bytes for wide; false, appending nothing, when a character has no
// place of its own there. Best fit would write a look-alike instead without a word.
bool Narrow(std::wstring_view wide, std::string& out) {
  const int count = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), count,
                                         nullptr, 0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return false;
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(length));
  WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), count, out.data() + at, length,
                      nullptr, nullptr);
  return true;
}

size_t Utf8Length(char32_t codePoint) {
  return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// Windows reads the unassigned byte 0x80 as U+0080, and its tables read 0xA0 and 0xFD..0xFF as
// U+F8F0..F8F3 (Wine refuses those already). Those bytes form no character, as for glibc; no
// other byte sequence becomes one of these.
bool Stray(wchar_t c) {
  return c == 0x0080 || (c >= 0xF8F0 && c <= 0xF8F3);
}

bool Decodes(std::string_view bytes, std::wstring& wide) {
  wchar_t buffer[2];
  const int length = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                         static_cast<int>(bytes.size()), buffer, 2);
  if (length <= 0 || Stray(buffer[0])) return false;
  wide.append(buffer, static_cast<size_t>(length));
  return true;
}

}  // namespace

size_t SystemEncodeCp932(std::string_view utf8, std::string& out) {
  const std::wstring wide = WideText(utf8);
  if (Narrow(wide, out)) return utf8.size();
  // Some character has no place: going one at a time finds it.
  size_t taken = 0;
  for (size_t i = 0; i < wide.size();) {
    const bool pair = IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size();
    if (!Narrow(std::wstring_view(wide).substr(i, pair ? 2 : 1), out)) break;
    taken += pair ? 4 : Utf8Length(wide[i]);
    i += pair ? 2 : 1;
  }
  return taken;
}

size_t SystemDecodeCp932(std::string_view bytes, std::string& out) {
  if (bytes.empty()) return 0;
  const int count = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), count, nullptr, 0);
  if (length > 0) {
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), count, wide.data(), length);
    if (std::none_of(wide.begin(), wide.end(), Stray)) {
      out += Utf8Text(wide);
      return bytes.size();
    }
  }
  // Some byte forms no character: going one character at a time finds where, as iconv stops.
  std::wstring wide;
  size_t taken = 0;
  while (taken < bytes.size()) {
    const bool lead =
        IsDBCSLeadByteEx(kCodePage, static_cast<BYTE>(bytes[taken])) && taken + 1 < bytes.size();
    const size_t size = lead ? 2 : 1;
    if (!Decodes(bytes.substr(taken, size), wide)) break;
    taken += size;
  }
  out += Utf8Text(wide);
  return taken;
}

}  // namespace tarnwick::toolkit
