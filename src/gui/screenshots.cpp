/*
 * Writes PNG snapshots of the program's windows into `folder`, creating it if needed. The main
 * window is shown, and each inner page of the data and analog page sets is grabbed after the outer
 * set is switched to the sheet holding it. Then the pages go back to the first data page, the port
 * assignment form loads its ports, and each other window is grabbed under its form's name. A
 * non-empty `sheet` limits both loops to that name. The first file that cannot be written ends the
 * run with -1.
 */
#include "gui/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <iostream>

#include "app/program.h"
#include "qt/form_window.h"

namespace tarnwick::qt {

static bool Save(FormWindow* window, const QString& path) {
  // Pending events, such as the repaint and layout requests from a page switch, are handled before
  // the grab.
  QApplication::processEvents();
  if (!window->grab().save(path, "PNG")) {
    std::cerr << "cannot write " << path.toStdString() << "\n";
    return false;
  }
  return true;
}

int WriteScreenshots(app::Program& program, const std::vector<FormWindow*>& windows,
                     const QString& folder, const QString& sheet) {
  QDir().mkpath(folder);
  app::TFormSetDA128& main = program.MainForm();
  // The main window must come first in `windows`, and the vector must not be empty.
  FormWindow* mainWindow = windows.front();
  mainWindow->show();
  int written = 0;
  const auto shoot = [&](toolkit::PageControl& pages, toolkit::TabSheet& top) -> bool {
    for (int i = 0; i < pages.PageCount(); ++i) {
      toolkit::TabSheet& page = pages.Page(i);
      const QString name = QString::fromStdString(page.Name());
      if (!sheet.isEmpty() && sheet != name) continue;
      // The outer tab is set before the inner page, so the grabbed page belongs to the sheet on
      // view.
      main.PageSetDA128->SetActivePage(top);
      pages.SetActivePageIndex(i);
      if (!Save(mainWindow, folder + "/" + name + ".png")) return false;
      ++written;
    }
    return true;
  };
  // The second call is skipped if the first one fails.
  if (!shoot(*main.PageSetData, *main.TabSetData) ||
      !shoot(*main.PageSetAnalog, *main.TabSetAnalog)) {
    return -1;
  }
  main.PageSetDA128->SetActivePage(*main.TabSetData);
  main.PageSetData->SetActivePageIndex(0);
  main.PageSetAnalog->SetActivePageIndex(0);
  // The port assignment dialog is filled when it opens; show it filled.
  program.App().Guard([&] { program.PortAssignmentForm().LoadPorts(); });
  for (FormWindow* window : windows) {
    if (window == mainWindow) continue;
    const QString name = QString::fromStdString(window->Model().Name());
    if (!sheet.isEmpty() && sheet != name) continue;
    if (!Save(window, folder + "/" + name + ".png")) return -1;
    ++written;
  }
  return written;
}

}  // namespace tarnwick::qt
