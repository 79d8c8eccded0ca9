#include "qt/pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace tarnwick::qt {

QPixmap Picture(const std::string& name, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  const QColor ink(40, 60, 110);
  p.setPen(QPen(ink, std::max(1.0, s / 16)));
  if (name == "new" || name == "open" || name == "save") {
    // A sheet of paper, with a folder or a disk in front where it fits.
    QPainterPath sheet;
    sheet.moveTo(s * 0.22, s * 0.08);
    sheet.lineTo(s * 0.62, s * 0.08);
    sheet.lineTo(s * 0.80, s * 0.26);
    sheet.lineTo(s * 0.80, s * 0.92);
    sheet.lineTo(s * 0.22, s * 0.92);
    sheet.closeSubpath();
    p.setBrush(Qt::white);
    if (name == "new") p.drawPath(sheet);
    if (name == "open") {
      p.setBrush(QColor(240, 200, 90));
      p.drawRect(QRectF(s * 0.08, s * 0.30, s * 0.62, s * 0.55));
      p.setBrush(QColor(250, 220, 120));
      QPolygonF flap({QPointF(s * 0.18, s * 0.45), QPointF(s * 0.92, s * 0.45),
                      QPointF(s * 0.78, s * 0.85), QPointF(s * 0.08, s * 0.85)});
      p.drawPolygon(flap);
    }
    if (name == "save") {
      p.setBrush(QColor(70, 100, 170));
      p.drawRect(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(s * 0.28, s * 0.12, s * 0.44, s * 0.28));
      p.drawRect(QRectF(s * 0.24, s * 0.56, s * 0.52, s * 0.32));
    }
  } else if (name == "send") {
    // The device with an arrow pointing into it.
    p.setBrush(QColor(200, 210, 225));
    p.drawRoundedRect(QRectF(s * 0.40, s * 0.25, s * 0.52, s * 0.50), s * 0.06, s * 0.06);
    p.setBrush(QColor(60, 170, 80));
    p.drawEllipse(QPointF(s * 0.80, s * 0.38), s * 0.05, s * 0.05);
    p.setBrush(QColor(220, 80, 40));
    QPolygonF arrow({QPointF(s * 0.04, s * 0.42), QPointF(s * 0.22, s * 0.42),
                     QPointF(s * 0.22, s * 0.30), QPointF(s * 0.40, s * 0.50),
                     QPointF(s * 0.22, s * 0.70), QPointF(s * 0.22, s * 0.58),
                     QPointF(s * 0.04, s * 0.58)});
    p.drawPolygon(arrow);
  } else {
    // The program's picture: a terminal adapter with two telephone jacks.
    p.setBrush(QColor(225, 230, 240));
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.24, s * 0.88, s * 0.52), s * 0.08, s * 0.08);
    p.setBrush(QColor(60, 170, 80));
    p.drawEllipse(QPointF(s * 0.20, s * 0.40), s * 0.05, s * 0.05);
    p.setBrush(QColor(240, 180, 40));
    p.drawEllipse(QPointF(s * 0.34, s * 0.40), s * 0.05, s * 0.05);
    p.setBrush(QColor(50, 50, 60));
    p.drawRect(QRectF(s * 0.56, s * 0.50, s * 0.12, s * 0.14));
    p.drawRect(QRectF(s * 0.74, s * 0.50, s * 0.12, s * 0.14));
  }
  return pixmap;
}

QIcon PictureIcon(const std::string& name, int size) {
  QIcon icon;
  icon.addPixmap(Picture(name, size), QIcon::Normal);
  return icon;  // Qt derives the disabled look from the normal one
}

}  // namespace tarnwick::qt
