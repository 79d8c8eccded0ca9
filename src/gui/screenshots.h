#pragma once

#include <QString>
#include <vector>

namespace tarnwick::app {
class Program;
}

namespace tarnwick::qt {

class FormWindow;

// Writes a PNG of the main window for every inner page of both tab sets
// (named after the tab sheet) and one of every dialog; with sheet given, only
// that page. Returns the number of files written, or -1 on a failure.
int WriteScreenshots(app::Program& program, const std::vector<FormWindow*>& windows,
                     const QString& folder, const QString& sheet);

}  // namespace tarnwick::qt
