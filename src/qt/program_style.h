#pragma once

#include <QProxyStyle>

namespace tarnwick::qt {

// The desktop style with tabs padded by 6 pixels instead of Fusion's wider
// padding: eleven page tabs fit side by side in the settings window instead of
// hiding behind scroll arrows.
class ProgramStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace tarnwick::qt
