#include "files/at_command_file.h"

#include "files/cp932.h"

namespace tarnwick::files {

std::vector<std::string> AtCommandLines(const settings::ComposerOutputs& composed) {
  std::string analog = "AT" + composed.AnalogCommandText;
  for (const auto& piece : composed.SubAddressCommand)
    analog += piece;
  return {"AT" + composed.DataCommandText, analog};
}

namespace {

std::vector<std::string> EncodedLines(const settings::ComposerOutputs& composed) {
  std::vector<std::string> encoded;
  for (const auto& line : AtCommandLines(composed))
    encoded.push_back(EncodeCp932(line));
  return encoded;
}

}  // namespace

std::string AtCommandFileBytes(const settings::ComposerOutputs& composed) {
  return toolkit::WithCrLf(EncodedLines(composed));
}

void WriteAtCommandFile(toolkit::TextBuffer& buffer, const std::string& path,
                        const settings::ComposerOutputs& composed) {
  buffer.WriteLines(EncodedLines(composed), path);
}

}  // namespace tarnwick::files
