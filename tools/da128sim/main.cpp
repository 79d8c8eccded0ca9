// da128sim: the DA128 stand-in as a program, for trying the editor without
// the device (TARNWICK_COM1=PATH with --link PATH).
#include <signal.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "da128sim.h"
#include "sim_arguments.h"

int main(int argc, char** argv) {
  using tarnwick::sim::Da128Sim;
  tarnwick::sim::SimArguments arguments;
  try {
    arguments = tarnwick::sim::ParseSimArguments(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "da128sim: %s\nTry 'da128sim --help'.\n", e.what());
    return 2;
  }
  if (arguments.help) {
    std::fputs(tarnwick::sim::SimUsage().c_str(), stdout);
    return 0;
  }

  // Blocked before the stand-in's thread starts, so only sigwait sees them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  Da128Sim sim(arguments.options);
  sim.OnNewTerminal = [](const std::string& path) {
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
  };
  try {
    sim.Start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "da128sim: %s\n", e.what());
    return 1;
  }
  std::printf("%s\n", sim.SlavePath().c_str());
  std::fflush(stdout);

  int received = 0;
  sigwait(&signals, &received);
  sim.Stop();
  return 0;
}
