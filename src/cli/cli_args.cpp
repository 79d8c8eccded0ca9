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
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.positionals.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (withValue.count(arg)) {
      if (i + 1 >= args.size() || args[i + 1] == "--") throw UsageError(arg + " needs a value");
      // Taking the last of two would quietly drop what the user also asked for.
      if (parsed.values.count(arg)) throw UsageError(arg + " is given more than once");
      parsed.values[arg] = args[++i];
    } else if (flags.count(arg)) {
      parsed.flags.insert(arg);
    } else if (arg[1] != '-') {
      throw UsageError("unknown option " + arg +
                       " (a file whose name begins with \"-\" goes after --)");
    } else {
      throw UsageError("unknown option " + arg);
    }
  }
  return parsed;
}

}  // namespace tarnwick::cli
