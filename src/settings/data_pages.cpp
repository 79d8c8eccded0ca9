/*
 * Builds the five data pages in order, then their catalogue rows and read table, and walks the
 * rows in catalogue order to reset them to factory values or compose them.
 */
#include "settings/data_pages.h"

namespace tarnwick::settings {

using namespace toolkit;

DataPages::DataPages(SettingsHost& host, const std::array<TabSheet*, 5>& pages) : kit_(host) {
  BuildPage1(*pages[0]);
  BuildPage2(*pages[1]);
  BuildPage3(*pages[2]);
  BuildPage4(*pages[3]);
  BuildPage5(*pages[4]);
  rows_ = BuildCatalogue();
  kit_.Present(rows_);
  // Comes after Present, because Also appends to the handlers that Present wires.
  WireHandlers();
  readTable_ = std::make_unique<CodeTable>("12345", rows_);
}

void DataPages::LoadFactoryDefaults() {
  for (const auto& row : rows_)
    LoadRowFactoryDefault(row);
}

void DataPages::Compose(std::string& commandText, std::string& codeList) const {
  ComposeTarget target{commandText, codeList};
  for (const auto& row : rows_)
    ComposeRow(row, target);
}

}  // namespace tarnwick::settings
