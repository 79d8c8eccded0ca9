// Line speeds without a Bnnn constant (14400, 56000, ...) need the kernel's
// termios2 interface, whose header cannot share a file with <termios.h>.
#pragma once

namespace tarnwick::comm {

// Sets input and output speed of the terminal `fd` to `rate` bit/s, keeping
// the rest of its settings. Returns 0, or the errno of the failure.
int SetCustomLineSpeed(int fd, int rate);

// The output speed the terminal `fd` runs at in bit/s, or -1.
int CurrentLineSpeed(int fd);

}  // namespace tarnwick::comm
