// RunCli(args, env): runs the built tarnwick-cli as a user would and returns
// its exit status and the bytes of its standard output and error.
#pragma once

#ifdef _WIN32
#include "cli_runner_win32.h"
#else
#include "cli_runner_posix.h"
#endif
