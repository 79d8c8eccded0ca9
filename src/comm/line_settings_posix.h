// What TComm sets on a terminal itself: raw termios with the line's
// character format, speed and flow control, the DTR line, and the output
// queue's last bytes before the line drops.
#pragma once

#include <chrono>

#include "comm/line_settings.h"

namespace tarnwick::comm {

// Pseudo-terminals and some adapters have no modem lines: an ioctl that fails
// with this error is not a failure of the port.
bool NotSupported(int error);

// Sets the terminal `fd` raw with `line` and reads the result back. Returns 0
// or an errno value (ENOTSUP when the driver did not take it). Only a port
// with `modemLines` is held to the character format and speed it reports.
int ApplyLine(int fd, const LineSettings& line, bool modemLines);

// Raises or drops DTR; returns 0 or an errno value.
int SetDtr(int fd, bool raised);

// Waits up to `timeout` for the output queue to empty; false when it did not.
bool DrainOutput(int fd, std::chrono::milliseconds timeout);

}  // namespace tarnwick::comm
