#include "transfer/send_lines.h"

#include <array>

namespace tarnwick::transfer {

std::string AnalogFieldText(const settings::ComposerOutputs& composed) {
  // Indexes into the composer's order "@J01=", "@J02=", "@J11=" ... "@J32=".
  constexpr std::array<int, 8> kFieldOrder = {6, 7, 4, 5, 2, 3, 0, 1};
  std::string text;
  for (int piece : kFieldOrder)
    text += composed.SubAddressCommand[piece];
  return text + composed.AnalogCommandText;
}

}  // namespace tarnwick::transfer
