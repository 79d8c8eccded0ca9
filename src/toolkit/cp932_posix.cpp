#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "toolkit/cp932_system.h"

namespace tarnwick::toolkit {

namespace {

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

constexpr const char* kCodePage = "CP932";

}  // namespace

size_t SystemEncodeCp932(std::string_view utf8, std::string& out) {
  thread_local Converter converter(kCodePage, "UTF-8");
  return converter.Convert(utf8, out);
}

size_t SystemDecodeCp932(std::string_view bytes, std::string& out) {
  thread_local Converter converter("UTF-8", kCodePage);
  return converter.Convert(bytes, out);
}

}  // namespace tarnwick::toolkit
