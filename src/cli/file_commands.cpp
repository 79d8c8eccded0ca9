// Commands on settings files: export, show and normalize. Each opens the file
// with the window's own Open, so they read exactly what the window reads.
#include <iostream>
#include <optional>
#include <string>

#include "app/setting_titles.h"
#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/document_session.h"
#include "cli/headless_session.h"
#include "cli/setting_differences.h"
#include "files/at_command_file.h"
#include "files/cp932.h"
#include "files/settings_file.h"
#include "toolkit/errors.h"
#include "toolkit/text_buffer.h"

namespace tarnwick::cli {

namespace {

// The bytes a file of the open document would get, made by `bytes` from the
// composed settings; a character the files' code page cannot hold is refused
// with the setting that holds it named, as the window's save and export do.
template <typename MakeBytes>
std::optional<std::string> ComposedBytes(HeadlessSession& session, MakeBytes bytes) {
  settings::ComposerOutputs composed;
  session.Main().ComposeSettings(composed);
  try {
    return bytes(composed);
  } catch (const files::EEncodingError& error) {
    const files::EEncodingError named(error.Character(),
                                      app::SettingHolding(session.Main(), error.Character()));
    std::cerr << named.what() << "\n";
    return std::nullopt;
  }
}

std::string SettingsFileBytes(const settings::ComposerOutputs& composed) {
  return files::SettingsFileBytes(composed.DataCodeList, composed.AnalogCodeList);
}

int WriteToStandardOutput(const std::optional<std::string>& bytes) {
  if (!bytes) return kFileError;
  // Kept to what a file may hold, as the output is often put in one and read back.
  if (bytes->size() > toolkit::kLargestReadableFile) {
    std::cerr << toolkit::EFTooLargeToSaveError(kStandardOutputName).what() << "\n";
    return kFileError;
  }
  std::cout.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  return StandardOutputWritten();
}

}  // namespace

// A full disk or a closed pipe must not pass for a listing that was written.
int StandardOutputWritten() {
  if (std::cout.flush()) return kSuccess;
  std::cerr << "cannot write to standard output\n";
  return kFileError;
}

int RunExport(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseArgs(args, {"-o"}, {});
  const std::string file = OnlyFile(parsed, "export");
  const auto out = parsed.Value("-o");
  HeadlessSession session;
  if (!OpenDocument(session, file)) return kFileError;
  if (out && *out != kStandardOutputName) {
    return SaveThrough(session, *session.Main().ATSaveAs1, *out) ? kSuccess : kFileError;
  }
  return WriteToStandardOutput(ComposedBytes(session, files::AtCommandFileBytes));
}

int RunNormalize(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseArgs(args, {"-o"}, {});
  const std::string file = OnlyFile(parsed, "normalize");
  const auto out = parsed.Value("-o");
  if (!out) throw UsageError("normalize needs -o OUT.TWK (or -o - for standard output)");
  HeadlessSession session;
  if (!OpenDocument(session, file)) return kFileError;
  if (*out == kStandardOutputName) {
    return WriteToStandardOutput(ComposedBytes(session, SettingsFileBytes));
  }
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
