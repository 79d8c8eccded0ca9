/*
 * Ties Qt to the core: installs Qt's Japanese texts and, while a ScreenAreasFromQt lives, lets the
 * core read each screen's available area through QtScreenAreas.
 */
#include "qt/program_setup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>

namespace tarnwick::qt {

bool LoadJapaneseQtTexts(QTranslator& translator) {
  if (!translator.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  return QCoreApplication::installTranslator(&translator);
}

std::vector<toolkit::ScreenRect> QtScreenAreas() {
  std::vector<toolkit::ScreenRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    areas.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  return areas;
}

ScreenAreasFromQt::ScreenAreasFromQt() {
  toolkit::SetScreenAreaSource(QtScreenAreas);
}

ScreenAreasFromQt::~ScreenAreasFromQt() {
  // An empty function replaces the source on destruction, so the core is not left holding
  // QtScreenAreas after the object is gone.
  toolkit::SetScreenAreaSource({});
}

}  // namespace tarnwick::qt
