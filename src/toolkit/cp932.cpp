#include "toolkit/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace tarnwick::toolkit {

namespace {

constexpr const char* kCodePage = "CP932";
constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// One conversion descriptor per direction and thread, reset before each use:
// opening one per call would dominate reading a file with many short texts.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can; returns the number of input bytes taken, which
  // is less than the input's size where a sequence cannot be converted.
  size_t Convert(std::string_view in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char buffer[4096];
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      const size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      if (result == static_cast<size_t>(-1) && errno != E2BIG) break;
    }
    return in.size() - inLeft;
  }

 private:
  iconv_t cd_;
};

// The length of the UTF-8 sequence that starts with lead (1 for a stray byte).
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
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
  return "'" + std::string(character) + "' (" + CodePointText(character) + ")";
}

Cp932Encoding TryEncodeCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return {std::string(utf8), {}};
  thread_local Converter converter(kCodePage, "UTF-8");
  Cp932Encoding result;
  const size_t taken = converter.Convert(utf8, result.bytes);
  if (taken < utf8.size()) {
    const size_t length =
        std::min(Utf8SequenceLength(static_cast<unsigned char>(utf8[taken])), utf8.size() - taken);
    result.unmappable = std::string(utf8.substr(taken, length));
  }
  return result;
}

std::string DecodeCp932(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  thread_local Converter converter("UTF-8", kCodePage);
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  while (!bytes.empty()) {
    const size_t taken = converter.Convert(bytes, out);
    bytes.remove_prefix(taken);
    if (bytes.empty()) break;
    out += kReplacement;
    bytes.remove_prefix(1);
  }
  return out;
}

}  // namespace tarnwick::toolkit
