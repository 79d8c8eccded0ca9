#pragma once

#include <array>
#include <string>

namespace tarnwick::settings {

// The sub-address pieces in the composer's order: global receive, then dial-in
// numbers 1 to 3, port 1 before port 2.
inline constexpr std::array<const char*, 8> kSubAddressCommandNames = {
    "@J01=", "@J02=", "@J11=", "@J12=", "@J21=", "@J22=", "@J31=", "@J32="};

// The twelve texts the composer fills. The AT texts carry no "AT" and no line
// end; whoever sends or exports them adds those.
struct ComposerOutputs {
  std::string DataCommandText;
  std::string AnalogCommandText;
  std::array<std::string, 8> SubAddressCommand;
  std::string DataCodeList;
  std::string AnalogCodeList;
};

}  // namespace tarnwick::settings
