#pragma once

#include <functional>
#include <string>

#include "files/altered_texts.h"
#include "settings/code_list.h"
#include "toolkit/text_buffer.h"

namespace tarnwick::files {

// The version every settings file is written with.
inline constexpr const char* kSettingsFileVersion = "1.71";

// The code tables a settings file is read with: the data list's, and the
// analog list's for the file's version.
struct SettingsFileTables {
  const settings::CodeTable& data;
  std::function<const settings::CodeTable&(int fileVersion)> analog;
};

// A settings file read and checked through, not yet applied: applying it can
// no longer fail, so opening a file changes all or nothing.
struct SettingsFileContent {
  std::string dataList;  // the lines as the file holds them (code page bytes)
  std::string analogList;
  int fileVersion = 0;
};

// The file's bytes: the two code lists and the version line, each in the
// files' code page and ended by CR LF, as WriteSettingsFile writes them.
// Raises EEncodingError for a character the code page cannot hold.
std::string SettingsFileBytes(const std::string& dataCodeList, const std::string& analogCodeList);

// Writes the two code lists and the version line, each ended by CR LF, in the
// files' code page. The file is replaced only when written whole. Raises
// EEncodingError for a character the code page cannot hold (before anything
// is written) and EFCreateError when the file cannot be written.
void WriteSettingsFile(toolkit::TextBuffer& buffer, const std::string& path,
                       const std::string& dataCodeList, const std::string& analogCodeList);

// Loads the file and converts every value of both lists without applying any.
// Raises EFOpenError when the file cannot be read and EConvertError at the
// first value that does not convert.
SettingsFileContent ReadSettingsFile(toolkit::TextBuffer& buffer, const std::string& path,
                                     const SettingsFileTables& tables);

// Applies a checked file's items to the settings controls, on top of whatever
// they hold (the caller has put the factory defaults there). Returns the text
// values the settings hold otherwise than the file gave them, for the user to
// be told.
std::vector<AlteredText> ApplySettingsFile(const SettingsFileContent& content,
                                           const SettingsFileTables& tables);

}  // namespace tarnwick::files
