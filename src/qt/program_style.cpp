/*
 * Narrows the tab bar's horizontal tab padding to 6 pixels and leaves every other metric to the
 * base style.
 */
#include "qt/program_style.h"

namespace tarnwick::qt {

int ProgramStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
  if (metric == PM_TabBarTabHSpace) return 6;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace tarnwick::qt
