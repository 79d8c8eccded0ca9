// The line settings as the Windows driver takes them: one DCB.
#pragma once

#include <windows.h>

#include <cstdint>

#include "comm/line_settings.h"

namespace tarnwick::comm {

// `current` (as GetCommState read it) with the speed, character format, flow
// control and XON/XOFF limits of `line` on a port whose input queue is
// `inQueueSize` bytes long. Nothing else of `current` changes but the
// error handling below.
DCB LineDcb(const DCB& current, const LineSettings& line, std::uint16_t inQueueSize);

}  // namespace tarnwick::comm
