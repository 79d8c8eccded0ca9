// Commands on settings files: export, show and normalize. Each opens the file
// with the window's own Open, so they read exactly what the window reads.
#include <iostream>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/document_session.h"
#include "cli/headless_session.h"
#include "cli/setting_differences.h"
#include "files/at_command_file.h"

namespace tarnwick::cli {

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
