#include "toolkit/screens.h"

#include <algorithm>

namespace tarnwick::toolkit {

namespace {

ScreenAreaSource& Source() {
  static ScreenAreaSource source;
  return source;
}

// How much of the title bar must show: enough to grab it, not so much that a
// window pushed half off the edge on purpose comes back.
constexpr long long kGripWidth = 40;
constexpr long long kGripHeight = 8;
constexpr int kUsualTitleHeight = 24;

}  // namespace

void SetScreenAreaSource(ScreenAreaSource source) {
  Source() = std::move(source);
}

std::vector<ScreenRect> AvailableScreenAreas() {
  return Source() ? Source()() : std::vector<ScreenRect>{};
}

bool TitleBarReachable(const std::vector<ScreenRect>& areas, int left, int top, int width,
                       int titleHeight) {
  // In long long: a position file may hold any int, and the right edge of a
  // window at INT_MAX is past it.
  const long long barLeft = left;
  const long long barTop = top;
  const long long barRight = barLeft + std::max(width, 1);
  const long long barBottom = barTop + (titleHeight > 0 ? titleHeight : kUsualTitleHeight);
  for (const ScreenRect& area : areas) {
    const long long areaRight = static_cast<long long>(area.left) + area.width;
    const long long areaBottom = static_cast<long long>(area.top) + area.height;
    const long long shownWidth = std::min(barRight, areaRight) - std::max(barLeft, 0LL + area.left);
    const long long shownHeight =
        std::min(barBottom, areaBottom) - std::max(barTop, 0LL + area.top);
    if (shownWidth >= std::min(kGripWidth, barRight - barLeft) &&
        shownHeight >= std::min(kGripHeight, barBottom - barTop) && shownWidth > 0 &&
        shownHeight > 0)
      return true;
  }
  return false;
}

}  // namespace tarnwick::toolkit
