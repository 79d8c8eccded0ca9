#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "settings/catalogue_row.h"
#include "toolkit/toolkit.h"

namespace tarnwick::testing {

// The index every choice of the rows was last seen at, row by row.
inline std::vector<int> LastIndexes(const std::vector<settings::CatalogueRow>& rows) {
  std::vector<int> all;
  for (const settings::CatalogueRow& row : rows) {
    for (const settings::SeenChoice& seen : row.choices)
      all.push_back(seen.last);
  }
  return all;
}

// The index a row last saw `control` at, as the pages keep it.
inline int& LastIndex(const std::vector<settings::CatalogueRow>& rows,
                      const toolkit::Control& control) {
  for (const settings::CatalogueRow& row : rows) {
    for (const settings::SeenChoice& seen : row.choices) {
      if (&seen.control.AsControl() == &control) return seen.last;
    }
  }
  throw std::runtime_error("no row sees " + control.Name());
}

}  // namespace tarnwick::testing
