#pragma once

#include <array>
#include <string>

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

 private:
  SettingsHost& host_;
  std::array<toolkit::TabSheet*, 11> pages_;
};

}  // namespace tarnwick::settings
