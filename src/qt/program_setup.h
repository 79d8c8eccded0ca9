#pragma once

#include <QTranslator>
#include <vector>

#include "toolkit/screens.h"

namespace tarnwick::qt {

// Qt's own texts (the file dialogs' labels and buttons, the standard context
// menus) in Japanese whatever the locale, as the program's own texts are.
// False when Qt's Japanese translation is not installed; Qt's English stays.
bool LoadJapaneseQtTexts(QTranslator& translator);

// The available area of every screen Qt knows, in desktop pixels.
std::vector<toolkit::ScreenRect> QtScreenAreas();

// Makes QtScreenAreas the core's source of screen areas for as long as the
// object lives, so a window position from another monitor layout is dropped.
class ScreenAreasFromQt {
 public:
  ScreenAreasFromQt();
  ~ScreenAreasFromQt();
  ScreenAreasFromQt(const ScreenAreasFromQt&) = delete;
  ScreenAreasFromQt& operator=(const ScreenAreasFromQt&) = delete;
};

}  // namespace tarnwick::qt
