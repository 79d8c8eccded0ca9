#include "cli/cli_args.h"

namespace tarnwick::cli {

std::optional<std::string> ParsedArgs::Value(const std::string& name) const {
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::set<std::string>& withValue,
                     const std::set<std::string>& flags) {
  ParsedArgs parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() > 1 && arg[0] == '-') {
      if (withValue.count(arg)) {
        if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
        parsed.values[arg] = args[++i];
      } else if (flags.count(arg)) {
        parsed.flags.insert(arg);
      } else {
        throw UsageError("unknown option " + arg);
      }
    } else {
      parsed.positionals.push_back(arg);
    }
  }
  return parsed;
}

}  // namespace tarnwick::cli
