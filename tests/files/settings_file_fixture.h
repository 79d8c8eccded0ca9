#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "files/settings_file.h"
#include "settings/data_pages_fixture.h"
#include "toolkit/native_path.h"

namespace tarnwick::testing {

// The data pages with the file functions' tables, and a fresh folder.
struct SettingsFileFixture : DataPagesFixture {
  toolkit::TextBuffer buffer;
  settings::CodeTable analogTable{"123456789AB", {}};
  files::SettingsFileTables tables{
      data.ReadTable(), [this](int) -> const settings::CodeTable& { return analogTable; }};
  std::filesystem::path folder;

  SettingsFileFixture() {
    static int counter = 0;
    static const unsigned run = std::random_device()();
    folder = std::filesystem::temp_directory_path() /
             ("tw_files_" + std::to_string(run) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  ~SettingsFileFixture() { std::filesystem::remove_all(folder); }

  std::string Path(const std::string& name) const {
    return toolkit::Utf8Path(folder / toolkit::NativePath(name));
  }
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::string ReadBytes(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  void Save(const std::string& name) {
    const Composed composed = Compose();
    files::WriteSettingsFile(buffer, Path(name), composed.codeList, "");
  }
  // Reads as Open does: check the whole file, then defaults and the items.
  void Load(const std::string& name) {
    const files::SettingsFileContent content = files::ReadSettingsFile(buffer, Path(name), tables);
    data.LoadFactoryDefaults();
    files::ApplySettingsFile(content, tables);
  }
};

}  // namespace tarnwick::testing
