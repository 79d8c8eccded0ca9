#pragma once

#include <string>

#include "settings/composer_outputs.h"

namespace tarnwick::transfer {

// Puts every data-port setting back to the factory state in one line.
inline constexpr const char* kDataPortInitLine =
    "ATE1Q0V1X0Y1&C1&D2&E0&Q0&S0&Y0\\Q0\\T0%B14$C$E$S0!B1!C0!E1!F0!H0!I0!J0!K0!L0!P0!Q21!S4\r";
// Empties the stored dial-in numbers, then the stored destinations.
inline constexpr const char* kDataPortClear2Line = "AT&Z0=&Z1=&Z2=&Z3=&Z4=&Z5=&Z6=&Z7=&Z8=&Z9=\r";
inline constexpr const char* kDataPortClear3Line = "AT!D0=!D1=!D2=!D3=!D4=!D5=!D6=!D7=!D8=!D9=\r";
inline constexpr const char* kAnalogPortInitPrefix = "AT@A1";

// What the analog field starts with: the sub-address pieces, highest dial-in
// number first, then the composed analog text.
std::string AnalogFieldText(const settings::ComposerOutputs& composed);

}  // namespace tarnwick::transfer
