#pragma once

#include <array>
#include <memory>
#include <string>

#include "settings/code_list.h"
#include "settings/settings_host.h"
#include "toolkit/toolkit.h"

namespace tarnwick::settings {

// The analog-communication settings: the controls of the eleven analog pages,
// their handlers and interlocks, factory values and their half of the composer.
class AnalogPages {
 public:
  AnalogPages(SettingsHost& host, const std::array<toolkit::TabSheet*, 11>& pages);

  void LoadFactoryDefaults();
  void Compose(std::string& commandText, std::array<std::string, 8>& subAddressCommand,
               std::string& codeList) const;
  // The codes of the analog list of a settings file. Group "9" changed its
  // meaning with version 1.70, so the table depends on the file's version.
  const CodeTable& ReadTable(int fileVersion) const;

 private:
  SettingsHost& host_;
  std::array<toolkit::TabSheet*, 11> pages_;
  std::unique_ptr<CodeTable> readTable_;
};

}  // namespace tarnwick::settings
