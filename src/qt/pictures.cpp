#include "qt/pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace tarnwick::qt {

namespace {

// Draws the picture into a square of side s at the painter's origin.
void Draw(QPainter& p, const std::string& name, qreal s) {
  p.setRenderHint(QPainter::Antialiasing);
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
  }
}

// A pixmap of exactly these device pixels, the picture centred in it.
QPixmap Drawn(const std::string& name, const QSize& pixels) {
  QPixmap pixmap(pixels);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  const int side = std::min(pixels.width(), pixels.height());
  p.translate((pixels.width() - side) / 2, (pixels.height() - side) / 2);
  Draw(p, name, side);
  return pixmap;
}

// Hands Qt a picture drawn for the exact pixels it asks for: Qt asks for the
// logical size times the screen's pixel ratio, so a 16-pixel tool bar picture
// is drawn anew at 32 pixels on a 200 % screen instead of being enlarged.
class DrawnIconEngine : public QIconEngine {
 public:
  DrawnIconEngine(std::string name, int size) : name_(std::move(name)), size_(size) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (size.isEmpty()) return {};
    const QString key = QStringLiteral("tarnwick-picture/%1/%2x%3/%4")
                            .arg(QString::fromStdString(name_))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(mode));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    pixmap = Drawn(name_, size);
    if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
      // The style's own look for the other modes, as any other icon gets.
      QStyleOption option;
      option.palette = QApplication::palette();
      pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap drawn = pixmap(
        QSize(std::lround(rect.width() * ratio), std::lround(rect.height() * ratio)), mode, state);
    drawn.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, drawn);
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(size_, size_)}; }
  QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
  QString key() const override { return QStringLiteral("tarnwick-drawn"); }

 private:
  std::string name_;
  int size_;
};

}  // namespace

QPixmap Picture(const std::string& name, int size) {
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  return PictureIcon(name, size).pixmap(QSize(size, size), ratio);
}

QIcon PictureIcon(const std::string& name, int size) {
  if (name == "program") return QIcon(QString::fromLatin1(kProgramIconResource));
  return QIcon(new DrawnIconEngine(name, size));
}

}  // namespace tarnwick::qt
