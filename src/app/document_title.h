#pragma once

#include <string>

namespace tarnwick::app {

// The name a document that was never saved goes by.
inline constexpr char kUntitled[] = "(無題)";

// The main window's and the task bar's title for a document shown as name.
inline std::string DocumentTitle(const std::string& name) {
  return name + " - Tarnwick";
}

}  // namespace tarnwick::app
