// Commands on settings files: export, show and normalize. Each opens the file
// with the window's own Open, so they read exactly what the window reads.
#include <iostream>

#include "app/setting_titles.h"
#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/document_session.h"
#include "cli/headless_session.h"
#include "cli/setting_differences.h"
#include "files/at_command_file.h"
#include "files/cp932.h"

namespace tarnwick::cli {

namespace {

// A full disk or a closed pipe must not pass for a listing that was written.
int StandardOutputWritten() {
  if (std::cout.flush()) return kSuccess;
  std::cerr << "cannot write to standard output\n";
  return kFileError;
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
  } catch (const files::EEncodingError& error) {
    const files::EEncodingError named(error.Character(),
                                      app::SettingHolding(session.Main(), error.Character()));
    std::cerr << named.what() << "\n";
    return kFileError;
  }
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return StandardOutputWritten();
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
  HeadlessSession opened;
  if (!OpenDocument(opened, file)) return kFileError;
  for (const auto& line : SettingDifferences(opened.Main())) {
    std::cout << line << "\n";
  }
  return StandardOutputWritten();
}

}  // namespace tarnwick::cli
