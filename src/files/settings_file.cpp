#include "files/settings_file.h"

#include <new>

#include "files/cp932.h"
#include "toolkit/errors.h"

namespace tarnwick::files {

namespace {

std::string Decode(std::string_view bytes) {
  return DecodeCp932(bytes);
}

// The buffer holds the file only while it is being read or written.
struct BufferClearer {
  toolkit::TextBuffer& buffer;
  ~BufferClearer() { buffer.Clear(); }
};

std::vector<std::string> SettingsFileLines(const std::string& dataCodeList,
                                           const std::string& analogCodeList) {
  return {EncodeCp932(dataCodeList), EncodeCp932(analogCodeList), kSettingsFileVersion};
}

}  // namespace

std::string SettingsFileBytes(const std::string& dataCodeList, const std::string& analogCodeList) {
  return toolkit::WithCrLf(SettingsFileLines(dataCodeList, analogCodeList));
}

void WriteSettingsFile(toolkit::TextBuffer& buffer, const std::string& path,
                       const std::string& dataCodeList, const std::string& analogCodeList) {
  buffer.WriteLines(SettingsFileLines(dataCodeList, analogCodeList), path);
}

SettingsFileContent ReadSettingsFile(toolkit::TextBuffer& buffer, const std::string& path,
                                     const SettingsFileTables& tables) {
  BufferClearer clearer{buffer};
  buffer.Clear();
  buffer.LoadFromFile(path);
  try {
    const int version = settings::FileVersion(buffer.Line(2));
    std::string analogList = buffer.Line(1);
    SettingsFileContent content{buffer.TakeFirstLine(), std::move(analogList), version};
    settings::CheckCodeList(content.dataList, tables.data, Decode);
    settings::CheckCodeList(content.analogList, tables.analog(content.fileVersion), Decode);
    return content;
  } catch (const std::bad_alloc&) {
    throw toolkit::EFOutOfMemoryError(path);
  }
}

std::vector<AlteredText> ApplySettingsFile(const SettingsFileContent& content,
                                           const SettingsFileTables& tables) {
  AlteredTexts altered;
  const auto applied = [&altered](const settings::CatalogueRow& row,
                                  const settings::ItemValue& value) {
    altered.Applied(row, value);
  };
  settings::ApplyCodeList(content.dataList, tables.data, Decode, applied);
  settings::ApplyCodeList(content.analogList, tables.analog(content.fileVersion), Decode, applied);
  return altered.List();
}

}  // namespace tarnwick::files
