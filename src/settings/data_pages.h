#pragma once

#include <array>
#include <string>

#include "settings/settings_host.h"
#include "toolkit/toolkit.h"

namespace tarnwick::settings {

// The data-communication settings: the controls of the five data pages, their
// handlers, factory values and their half of the composer.
class DataPages {
 public:
  DataPages(SettingsHost& host, const std::array<toolkit::TabSheet*, 5>& pages);

  void LoadFactoryDefaults();
  void Compose(std::string& commandText, std::string& codeList) const;

 private:
  SettingsHost& host_;
  std::array<toolkit::TabSheet*, 5> pages_;
};

}  // namespace tarnwick::settings
