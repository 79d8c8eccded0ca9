#include "settings/analog_pages.h"

namespace tarnwick::settings {

namespace {

constexpr const char* kAnalogGroups = "123456789AB";

}  // namespace

AnalogPages::AnalogPages(SettingsHost& host, const std::array<toolkit::TabSheet*, 11>& pages)
    : host_(host),
      pages_(pages),
      readTable_(std::make_unique<CodeTable>(kAnalogGroups, std::vector<CatalogueRow>{})) {}

void AnalogPages::LoadFactoryDefaults() {}

void AnalogPages::Compose(std::string& commandText, std::array<std::string, 8>& subAddressCommand,
                          std::string& codeList) const {}

const CodeTable& AnalogPages::ReadTable(int fileVersion) const {
  return *readTable_;
}

}  // namespace tarnwick::settings
