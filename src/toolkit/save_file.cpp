#include "toolkit/save_file_system.h"

namespace tarnwick::toolkit {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kPrefix = ".tw-";
constexpr size_t kRandomLength = 6;

}  // namespace

std::string TemporaryFileName() {
  unsigned char random[kRandomLength];
  RandomBytes(random, sizeof random);
  std::string name(kPrefix);
  for (const unsigned char byte : random)
    name += kAlphabet[byte % kAlphabet.size()];
  return name;
}

bool IsTemporaryFileName(std::string_view name) {
  return name.size() == kPrefix.size() + kRandomLength && name.starts_with(kPrefix) &&
         name.find_first_not_of(kAlphabet, kPrefix.size()) == std::string_view::npos;
}

}  // namespace tarnwick::toolkit
