#pragma once

#include <filesystem>
#include <string>

#include "files/settings_file.h"
#include "settings/data_pages_fixture.h"
#include "support/scratch_folder.h"

namespace tarnwick::testing {

// The data pages with the file functions' tables, and a fresh folder.
struct SettingsFileFixture : DataPagesFixture {
  toolkit::TextBuffer buffer;
  settings::CodeTable analogTable{"123456789AB", std::vector<settings::CatalogueRow>{}};
  files::SettingsFileTables tables{
      data.ReadTable(), [this](int) -> const settings::CodeTable& { return analogTable; }};
  ScratchFolder scratch{"tw_files_"};
  const std::filesystem::path folder = scratch.dir;

  std::string Path(const std::string& name) const { return scratch.Path(name); }
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    scratch.Write(name, bytes);
  }
  std::string ReadBytes(const std::string& name) const { return scratch.Read(name); }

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
