#include "settings/data_pages.h"

namespace tarnwick::settings {

DataPages::DataPages(SettingsHost& host, const std::array<toolkit::TabSheet*, 5>& pages)
    : host_(host), pages_(pages) {}

void DataPages::LoadFactoryDefaults() {}

void DataPages::Compose(std::string& commandText, std::string& codeList) const {}

}  // namespace tarnwick::settings
