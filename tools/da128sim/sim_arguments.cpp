/*
 * Turns the program's arguments into a SimArguments whose options drive Da128Sim.
 * ParseSimArguments walks the words in order and hands list-valued options to AddNumbers,
 * AddBusyLines and AddScript, which all read their numbers through ParseNumber, while
 * UnescapeBytes turns written escapes into bytes. Any bad word or value throws
 * std::invalid_argument naming the option, and nothing is returned. A single-valued option given
 * again takes its later value, while list options add up.
 */
#include "sim_arguments.h"

#include <regex.h>

#include <cctype>
#include <map>
#include <stdexcept>

namespace tarnwick::sim {

namespace {

// Upper bound for line numbers taken from the command line: 1 << 30 is 1073741824, well inside an
// int.
constexpr int kMaxLine = 1 << 30;

// The whole text must be the number: "12x" makes stoi return 12 with used 2, not 3, so it is
// rejected, while "+5" and " 5" pass because stoi takes a sign and leading blanks.
int ParseNumber(const std::string& option, const std::string& text, int minimum) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    // Non-numbers and values beyond int both land here, so the single check below reports them
    // with one message.
    used = 0;
  }
  if (used == 0 || used != text.size() || value < minimum) {
    throw std::invalid_argument(option + " wants a whole number of at least " +
                                std::to_string(minimum) + ", not '" + text + "'");
  }
  return value;
}

// "2,5" and repeated options both add to the set.
void AddNumbers(const std::string& option, const std::string& text, int minimum, int maximum,
                std::set<int>& numbers) {
  std::size_t start = 0;
  for (;;) {
    // With no comma left, find gives npos and substr takes the rest: "2,5" yields "2", then "5".
    // An empty item, as in "2,,5" or "2,", fails in ParseNumber.
    const std::size_t comma = text.find(',', start);
    const int value = ParseNumber(option, text.substr(start, comma - start), minimum);
    // The maximum is checked only after ParseNumber has enforced the minimum.
    if (value > maximum) {
      throw std::invalid_argument(option + " takes numbers up to " + std::to_string(maximum));
    }
    numbers.insert(value);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// "1:300,4:20" and repeated options add to the map; a line given again takes
// the later time.
void AddBusyLines(const std::string& option, const std::string& text,
                  std::map<int, int>& busyLines) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma - start);
    const std::size_t colon = item.find(':');
    if (colon == std::string::npos) {
      throw std::invalid_argument(option + " wants LINE:MS, for example 2:500, not '" + item + "'");
    }
    const int line = ParseNumber(option, item.substr(0, colon), 1);
    if (line > kMaxLine) {
      throw std::invalid_argument(option + " takes lines up to " + std::to_string(kMaxLine));
    }
    // Zero milliseconds is allowed, and assignment lets a repeated line take the later time.
    busyLines[line] = ParseNumber(option, item.substr(colon + 1), 0);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// "5:wait 300;echo;send \r\nsaved data\r\nOK\r\n;answer" plays that for line 5.
void AddScript(const std::string& option, const std::string& text,
               std::map<int, ReplyScript>& scripts) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    throw std::invalid_argument(option +
                                " wants LINE:STEP;STEP..., for example 2:wait 500;echo;answer");
  }
  const int line = ParseNumber(option, text.substr(0, colon), 1);
  ReplyScript script;
  std::size_t start = colon + 1;
  // Using <= lets a step end at the text's end. "5:" yields one empty step and so an empty script,
  // which for that line plays nothing at all.
  while (start <= text.size()) {
    // find returns npos when no ';' follows, so min clamps the end to the text's size.
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string step = text.substr(start, end - start);
    const std::size_t space = step.find(' ');
    const std::string verb = step.substr(0, space);
    // Only the first space splits verb from argument, so "send a b" sends "a b". A ';' cannot
    // appear here and must be written \x3b.
    const std::string argument = space == std::string::npos ? "" : step.substr(space + 1);
    if (verb == "wait") {
      script.push_back(ReplyStep::Wait(ParseNumber(option, argument, 0)));
    } else if (verb == "echo" && argument.empty()) {
      script.push_back(ReplyStep::Echo());
    } else if (verb == "send") {
      script.push_back(ReplyStep::Send(UnescapeBytes(argument)));
    } else if (verb == "answer" && argument.empty()) {
      script.push_back(ReplyStep::Answer());
    } else if (!step.empty()) {
      throw std::invalid_argument(option + ": unknown step '" + step +
                                  "' (wait MS, echo, send TEXT, answer)");
    }
    start = end + 1;
  }
  // A later --script for the same line replaces the earlier one instead of adding to it.
  scripts[line] = std::move(script);
}

// Returns 0 to 15 for a hex digit of either case, and -1 for anything else.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string UnescapeBytes(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    const char kind = text[++i];
    if (kind == 'r') {
      bytes += '\r';
    } else if (kind == 'n') {
      bytes += '\n';
    } else if (kind == 't') {
      bytes += '\t';
    } else if (kind == '\\') {
      bytes += '\\';
    } else if (kind == 'x' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
               HexDigit(text[i + 2]) >= 0) {
      bytes += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      // This skips the two digits, and the loop's ++i then moves past the second.
      i += 2;
    } else {
      throw std::invalid_argument("unknown escape '\\" + std::string(1, kind) + "' in '" + text +
                                  "'");
    }
  }
  return bytes;
}

SimArguments ParseSimArguments(const std::vector<std::string>& args) {
  SimArguments parsed;
  Da128SimOptions& o = parsed.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // value() advances i so the value is not read again as an option; an option at the end with no
    // value throws.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(option + " needs a value");
      return args[++i];
    };
    if (option == "--help" || option == "-h") {
      parsed.help = true;
    } else if (option == "--link") {
      o.linkPath = value();
    } else if (option == "--model") {
      o.modelLine = value();
    } else if (option == "--firmware") {
      o.firmware = value();
      const std::string& v = o.firmware;
      const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
      // The firmware must be exactly digit, dot, digit, digit: "2.30" passes, while "10.1" and
      // "2.3" fail.
      if (v.size() != 4 || !digit(v[0]) || v[1] != '.' || !digit(v[2]) || !digit(v[3])) {
        throw std::invalid_argument("--firmware wants x.yz, for example 2.30, not '" + o.firmware +
                                    "'");
      }
    } else if (option == "--version-line") {
      o.versionLine = value();
    } else if (option == "--no-echo") {
      o.echo = false;
    } else if (option == "--fail-test") {
      std::set<int> tests;
      // A set makes "1,1" harmless, and the bounds 0 to 3 keep the index within the four
      // self-tests.
      AddNumbers(option, value(), 0, 3, tests);
      for (int test : tests)
        o.selfTestPasses[static_cast<std::size_t>(test)] = false;
    } else if (option == "--error-line") {
      AddNumbers(option, value(), 1, kMaxLine, o.errorLines);
    } else if (option == "--error-match") {
      o.errorPattern = value();
      // The pattern is compiled only to reject a bad one here. Da128Sim compiles it again with the
      // same flags, so regfree frees this check at once.
      regex_t check;
      if (regcomp(&check, o.errorPattern.c_str(), REG_EXTENDED | REG_NOSUB) != 0) {
        throw std::invalid_argument("--error-match: '" + o.errorPattern + "' is no valid pattern");
      }
      regfree(&check);
    } else if (option == "--silent") {
      o.silent = true;
    } else if (option == "--silent-line") {
      AddNumbers(option, value(), 1, kMaxLine, o.silentLines);
    } else if (option == "--split") {
      // The minimum is 1 because 0 in splitBytes means an answer written whole.
      o.splitBytes = static_cast<std::size_t>(ParseNumber(option, value(), 1));
    } else if (option == "--pause") {
      o.pauseMs = ParseNumber(option, value(), 0);
    } else if (option == "--noise") {
      o.noise = UnescapeBytes(value());
    } else if (option == "--hangup-line") {
      // Lines count from 1, so the default of 0 never matches a line and no hang-up happens.
      o.hangupLine = ParseNumber(option, value(), 1);
    } else if (option == "--hangup-after") {
      // Zero hangs up before any of the answer is sent; leaving the option out keeps -1, which
      // means half.
      o.hangupAfterBytes = ParseNumber(option, value(), 0);
    } else if (option == "--busy-line") {
      AddBusyLines(option, value(), o.busyLines);
    } else if (option == "--answer-twice") {
      AddNumbers(option, value(), 1, kMaxLine, o.twiceLines);
    } else if (option == "--script") {
      AddScript(option, value(), o.scripts);
    } else if (option == "--record") {
      o.recordPath = value();
    } else {
      throw std::invalid_argument("unknown option '" + option + "'");
    }
  }
  return parsed;
}

// A raw string, so the backslashes in the text print as typed.
std::string SimUsage() {
  return R"(Usage: da128sim [OPTION]...
Stands in for a DA128 on a pseudo-terminal. Prints the terminal's path, then
answers until SIGINT or SIGTERM. After a hang-up it opens a new terminal and
prints its path too.

  --link PATH          make PATH a symlink to the terminal (kept pointing at the
                       current one; removed on exit). PATH must not be a file.
  --model LINE         model line of the ATI2 answer
                       (default "DA128 Terminal Adapter")
  --firmware X.YZ      firmware version (default 2.30)
  --version-line LINE  whole ATI3 answer line
                       (default "DA128 Firmware Version X.YZ")
  --no-echo            start with echo off, as after ATE0 (ATE1 turns it on)
  --fail-test N[,N]    self-test N answers ERROR: 0 LED (AT&T0), 1 RAM (AT&T1),
                       2 firmware (AT&T2), 3 S/T point (AT&T3)
  --record FILE        append every line received to FILE, one per line

Faults (line numbers count the non-empty lines received since the start,
from 1, hang-ups included):
  --error-line N[,N]   answer ERROR to line N
  --error-match REGEX  answer ERROR to lines in which REGEX (POSIX extended)
                       is found
  --silent             never echo or answer anything
  --silent-line N[,N]  echo line N but never answer it
  --split N            write each answer in pieces of N bytes
  --pause MS           pause between pieces, before a hang-up and between the
                       two copies of --answer-twice (default 100)
  --noise TEXT         send TEXT before every answer; \r \n \t \\ \xHH allowed
  --hangup-line N      while answering line N, hang up: send part of the answer,
                       pause, close the terminal
  --hangup-after K     bytes of that answer sent first (default half of it)
  --busy-line N:MS[,N:MS]
                       after echoing line N stay busy for MS ms, reading
                       nothing (what arrives meanwhile is handled afterwards),
                       then answer it as usual
  --answer-twice N[,N]
                       write the whole answer to line N (noise, text, final
                       line) twice: with --pause 0 in one write, otherwise
                       the copy follows after the pause, reading nothing
  --script N:STEP[;STEP]...
                       for line N do these steps instead of its echo and
                       answer: "wait MS" (busy, reading nothing), "echo" (the
                       line as received), "send TEXT" (escapes as --noise; a
                       ';' is \x3b), "answer" (the usual answer, with
                       --noise, ERROR lines and so on)

  --help               show this text
Options taking numbers may be repeated.
)";
}

}  // namespace tarnwick::sim
