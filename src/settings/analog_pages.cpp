#include "settings/analog_pages.h"

namespace tarnwick::settings {

AnalogPages::AnalogPages(SettingsHost& host, const std::array<toolkit::TabSheet*, 11>& pages)
    : host_(host), pages_(pages) {}

void AnalogPages::LoadFactoryDefaults() {}

void AnalogPages::Compose(std::string& commandText, std::array<std::string, 8>& subAddressCommand,
                          std::string& codeList) const {}

}  // namespace tarnwick::settings
