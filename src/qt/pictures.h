#pragma once

#include <QIcon>
#include <QPixmap>
#include <string>

namespace tarnwick::qt {

// The program's picture, "program": the SVG the desktop entry names too, built
// into the program so that a build-tree run shows the same one.
inline constexpr char kProgramIconResource[] = ":/tarnwick/org.tarnwick.Tarnwick.svg";

// The program's own small pictures. The tool bar's are drawn in code rather
// than shipped as bitmaps, at whatever size and pixel ratio they are shown
// at, so they stay sharp on a scaled screen. size is in logical pixels; the
// pixmap is drawn for the densest screen.
QPixmap Picture(const std::string& name, int size);
// size is the picture's natural size; the icon draws at any other on request.
QIcon PictureIcon(const std::string& name, int size);

}  // namespace tarnwick::qt
