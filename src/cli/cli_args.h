#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnwick::cli {

// A command line that does not fit a command's usage.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// "-o -": the command's output goes to standard output instead of a file
// (a file named "-" is still written as "-o ./-").
inline constexpr const char* kStandardOutputName = "-";

// Splits a command's arguments into positionals, options with a value and
// flags, refusing anything the command does not know and an option with a
// value given twice. "--" ends the options: every argument after it is a
// positional, so a file whose name begins with "-" can be named.
struct ParsedArgs {
  std::vector<std::string> positionals;
  std::map<std::string, std::string> values;
  std::set<std::string> flags;

  std::optional<std::string> Value(const std::string& name) const;
  bool Flag(const std::string& name) const { return flags.count(name) > 0; }
};

ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::set<std::string>& withValue,
                     const std::set<std::string>& flags);

}  // namespace tarnwick::cli
