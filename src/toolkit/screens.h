#pragma once

#include <functional>
#include <vector>

namespace tarnwick::toolkit {

// A part of the desktop, in the pixels of a form's Left and Top.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Where windows may go: each screen less its panels, as the window system
// sees it now. The core has no window system, so the window program installs
// a source once it has one. Without a source nothing is known and the list is
// empty (the tests and tarnwick-cli never show a window).
using ScreenAreaSource = std::function<std::vector<ScreenRect>()>;
void SetScreenAreaSource(ScreenAreaSource source);  // an empty one removes it
std::vector<ScreenRect> AvailableScreenAreas();

// Whether a window whose frame is width wide with its top left corner at
// (left, top) shows enough of its title bar on one of the areas for a user to
// take it with the mouse. titleHeight is the frame's top margin; 0 when the
// window has not been shown yet, and then a usual title bar's is assumed.
bool TitleBarReachable(const std::vector<ScreenRect>& areas, int left, int top, int width,
                       int titleHeight);

}  // namespace tarnwick::toolkit
