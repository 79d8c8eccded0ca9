#pragma once

#include <QIcon>
#include <QPixmap>
#include <string>

namespace tarnwick::qt {

// The program's own small pictures, drawn rather than shipped as files.
QPixmap Picture(const std::string& name, int size);
QIcon PictureIcon(const std::string& name, int size);

}  // namespace tarnwick::qt
