// tarnwick-cli: what the window does, from a shell.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/headless_session.h"
#include "cli/platform.h"
#include "toolkit/errors.h"

using namespace tarnwick::cli;

namespace {

const Command kCommands[] = {
    {"export", "write a settings file's AT commands",
     "usage: tarnwick-cli export FILE.TWK [-o FILE.AT|-]\n"
     "Writes the AT command file the window's \"AT ｺﾏﾝﾄﾞとして保存\" writes with\n"
     "FILE.TWK open: to FILE.AT, or to standard output as bytes (without -o, or\n"
     "with -o -; a file named \"-\" is written with -o ./-).\n"
     "Exits 3 when a file cannot be read or written.\n",
     RunExport},
    {"show", "list a settings file's settings that differ from the factory's",
     "usage: tarnwick-cli show FILE.TWK\n"
     "Prints every setting of FILE.TWK that differs from its factory state, one per\n"
     "line as \"page / caption: value\" in the order of the pages; nothing for a\n"
     "file of factory settings. Exits 3 when the file cannot be read.\n",
     RunShow},
    {"normalize", "rewrite a settings file as the window saves it",
     "usage: tarnwick-cli normalize FILE.TWK -o OUT.TWK|-\n"
     "Opens FILE.TWK and saves it as OUT.TWK, exactly as the window's Open and\n"
     "Save As would; -o - writes the same bytes to standard output instead (a file\n"
     "named \"-\" is written with -o ./-).\n"
     "Exits 3 when a file cannot be read or written.\n",
     RunNormalize},
    {"send", "send a settings file to the device",
     "usage: tarnwick-cli send FILE.TWK --port N|COMN|PATH [--no-data-init]\n"
     "                    [--no-analog-init] [--timeout S]\n"
     "Identifies the device on the port, checks the settings as the window's send\n"
     "button does, and runs the transfer with the texts the send dialog would show:\n"
     "the stage texts go to standard error, the two result lines to standard output.\n"
     "--no-data-init / --no-analog-init leave the data / analog port as it is\n"
     "instead of resetting it to the factory state first. A line that gets no\n"
     "answer within S seconds (default 10) fails its side.\n"
     "Exits 0 when both sides were set, 1 when a side failed or the device refused.\n",
     RunSend},
    {"identify", "identify the device on a port",
     "usage: tarnwick-cli identify --port N|COMN|PATH [--timeout S]\n"
     "Asks the device on COM N (or the device at PATH) to identify itself and\n"
     "prints its version line and firmware number (x.yz as x*100+y*10+z).\n"
     "Exits 1 when no DA128 answers within S seconds (default 10).\n",
     RunIdentify},
    {"selftest", "run one of the device's self-tests",
     "usage: tarnwick-cli selftest led|ram|firmware|stpoint --port N|COMN|PATH\n"
     "                    [--timeout S]\n"
     "Identifies the device, runs the test and prints its result text.\n"
     "Exits 0 when the test passed, 1 when it failed or the device did not answer.\n",
     RunSelfTest},
    {"ports", "list the serial ports and what COM1 to COM4 stand for",
     "usage: tarnwick-cli ports\n"
     "Lists the serial ports found on this machine (device, its stable name under\n"
     "/dev/serial/by-id on Linux, maker and product or, on Windows, the driver),\n"
     "then the device each of COM1 to COM4 stands for and where that comes from:\n"
     "the environment (TARNWICK_COM<N>), ports.conf (as the editor's\n"
     "\"シリアルポートの割り当て\" dialog keeps it) or the default.\n"
     "Fields are separated by tabs; a missing one is \"-\".\n"
     "Exits 3 when ports.conf is there but cannot be read.\n",
     RunPorts},
};

// "--help" or "-h" among a command's options; after "--" it is a file's name.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

// Something after "--" that looks like an option: in a command line that
// does not fit, most likely an option put after the end of the options.
bool OptionLikeAfterTheEnd(const std::vector<std::string>& args) {
  const auto end = std::find(args.begin(), args.end(), "--");
  return end != args.end() && std::any_of(end + 1, args.end(), [](const std::string& arg) {
           return arg.size() > 1 && arg[0] == '-';
         });
}

void Usage(std::ostream& out) {
  // "Usage:" and two spaces after each name are what help2man needs to make
  // the manual page's synopsis and command list.
  out << "Usage: tarnwick-cli COMMAND [ARGS]   (tarnwick-cli COMMAND --help for more)\n\n";
  for (const Command& command : kCommands) {
    out << "  " << command.name << std::string(11 - std::string(command.name).size(), ' ')
        << command.summary << "\n";
  }
  out << "\nOptions may come before or after the other arguments; after -- every\n"
         "argument is a file or a name, so a file whose name begins with \"-\" is given\n"
         "as in \"tarnwick-cli show -- -lead.TWK\" (options before the --).\n"
         "-o - writes to standard output.\n"
         "\nExit status: 0 success; 1 the device failed, refused or could not be reached;\n"
         "2 usage; 3 a file could not be read or written (standard output too).\n"
         "--port N (or COMN) means COM N: $TARNWICK_COM<N> when set, else the device\n"
         "the editor assigned to it (ports.conf in "
      << kConfigFolderText << "), else " << kDefaultPortText << ".\n";
}

}  // namespace

int main(int argc, char** argv) {
  PrepareStandardStreams();
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  if (args.empty()) {
    Usage(std::cerr);
    return kUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    Usage(std::cout);
    return StandardOutputWritten();
  }
  for (const Command& command : kCommands) {
    if (args[0] != command.name) continue;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (AsksForHelp(rest)) {
      std::cout << command.usage;
      return StandardOutputWritten();
    }
    try {
      return command.run(rest);
    } catch (const UsageError& error) {
      std::cerr << error.what() << "\n";
      if (OptionLikeAfterTheEnd(rest)) {
        std::cerr << "(every argument after -- is taken as a file or name: options go before it)\n";
      }
      std::cerr << command.usage;
      return kUsage;
    } catch (const std::exception& error) {
      std::cerr << tarnwick::toolkit::UserText(error) << "\n";
      return kDeviceFailed;
    }
  }
  std::cerr << "unknown command '" << args[0] << "'\n";
  Usage(std::cerr);
  return kUsage;
}
