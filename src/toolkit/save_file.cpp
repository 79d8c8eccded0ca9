#include "toolkit/save_file_system.h"

namespace tarnwick::toolkit {

std::string TemporaryFileName() {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6];
  RandomBytes(random, sizeof random);
  std::string name = ".tw-";
  for (const unsigned char byte : random)
    name += kAlphabet[byte % (sizeof kAlphabet - 1)];
  return name;
}

}  // namespace tarnwick::toolkit
