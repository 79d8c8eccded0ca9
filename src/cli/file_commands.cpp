// Commands on settings files: export, show and normalize. Each opens the file
// with the window's own Open, so they read exactly what the window reads.
#include <iostream>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/headless_session.h"
#include "cli/setting_differences.h"
#include "files/at_command_file.h"

namespace tarnwick::cli {

namespace {

// Opens path as the user would through the open dialog; false (with the
// reason on standard error) when it cannot be read.
bool OpenDocument(HeadlessSession& session, const std::string& path) {
  session.Dialogs().ChooseNext(path);
  session.Main().Open1->UserClick();
  return !session.ReportBoxes() && session.Main().DocumentPath == path;
}

// Saves through the window's save dialog (Save As or the AT export).
bool SaveThrough(HeadlessSession& session, toolkit::MenuItem& item, const std::string& path) {
  session.Dialogs().ChooseNext(path);
  item.UserClick();
  return !session.ReportBoxes();
}

std::string OnlyFile(const ParsedArgs& parsed, const char* command) {
  if (parsed.positionals.size() != 1) {
    throw UsageError(std::string(command) + " needs exactly one settings file");
  }
  return parsed.positionals[0];
}

}  // namespace

int RunExport(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseArgs(args, {"-o"}, {});
  const std::string file = OnlyFile(parsed, "export");
  HeadlessSession session;
  if (!OpenDocument(session, file)) return kFileError;
  if (const auto out = parsed.Value("-o")) {
    return SaveThrough(session, *session.Main().ATSaveAs1, *out) ? kSuccess : kFileError;
  }
  settings::ComposerOutputs composed;
  session.Main().ComposeSettings(composed);
  std::string bytes;
  try {
    bytes = files::AtCommandFileBytes(composed);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return kFileError;
  }
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return std::cout.flush() ? kSuccess : kFileError;
}

int RunNormalize(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseArgs(args, {"-o"}, {});
  const std::string file = OnlyFile(parsed, "normalize");
  const auto out = parsed.Value("-o");
  if (!out) throw UsageError("normalize needs -o OUT.TWK");
  HeadlessSession session;
  if (!OpenDocument(session, file)) return kFileError;
  return SaveThrough(session, *session.Main().SaveAs1, *out) ? kSuccess : kFileError;
}

int RunShow(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseArgs(args, {}, {});
  const std::string file = OnlyFile(parsed, "show");
  HeadlessSession factory;
  HeadlessSession opened;
  if (!OpenDocument(opened, file)) return kFileError;
  for (const auto& line : SettingDifferences(factory.Main(), opened.Main())) {
    std::cout << line << "\n";
  }
  return kSuccess;
}

}  // namespace tarnwick::cli
