// The stand-in's command line.
#pragma once

#include <string>
#include <vector>

#include "da128sim.h"

namespace tarnwick::sim {

struct SimArguments {
  Da128SimOptions options;
  bool help = false;
};

// Throws std::invalid_argument with a message fit for the user.
SimArguments ParseSimArguments(const std::vector<std::string>& args);

std::string SimUsage();

// Turns \r, \n, \t, \\ and \xHH into the bytes they stand for.
std::string UnescapeBytes(const std::string& text);

}  // namespace tarnwick::sim
