// Environment variables as UTF-8. Windows keeps them as wide text and would
// hand a narrow getenv() its ANSI code page, which cannot hold every path.
#pragma once

#include <optional>
#include <string>

namespace tarnwick::toolkit {

// The variable's value; nullopt when it is not set.
std::optional<std::string> GetEnvironment(const std::string& name);
// Sets the variable for this process and the programs it starts.
void SetEnvironment(const std::string& name, const std::string& value);
// Takes the variable away. Windows cannot hold an empty one, so there an
// empty value does this too.
void UnsetEnvironment(const std::string& name);

}  // namespace tarnwick::toolkit
