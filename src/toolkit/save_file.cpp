#include "toolkit/save_file_system.h"

namespace tarnwick::toolkit {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Unlike any name a user gives a file, since a stale one is removed by its name.
constexpr std::string_view kPrefix = ".tarnwick-";
constexpr std::string_view kSuffix = ".tmp";
constexpr size_t kRandomLength = 10;

}  // namespace

std::string TemporaryFileName() {
  unsigned char random[kRandomLength];
  RandomBytes(random, sizeof random);
  std::string name(kPrefix);
  for (const unsigned char byte : random)
    name += kAlphabet[byte % kAlphabet.size()];
  return name + std::string(kSuffix);
}

bool IsTemporaryFileName(std::string_view name) {
  if (name.size() != kPrefix.size() + kRandomLength + kSuffix.size() ||
      !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
    return false;
  }
  const std::string_view random = name.substr(kPrefix.size(), kRandomLength);
  return random.find_first_not_of(kAlphabet) == std::string_view::npos;
}

}  // namespace tarnwick::toolkit
