#include "qt/widget_support.h"

#include <QApplication>
#include <QWindow>

namespace tarnwick::qt {

using namespace toolkit;

QColor ColorOf(Color color, const QPalette& palette) {
  switch (color) {
    case Color::kWindow:
      return palette.color(QPalette::Active, QPalette::Base);
    case Color::kMenu:
      return palette.color(QPalette::Active, QPalette::Window);
    case Color::kBlack:
      return Qt::black;
    case Color::kGray:
      return QColor(128, 128, 128);
    case Color::kRed:
      return Qt::red;
    case Color::kDefault:
      break;
  }
  return {};
}

void ApplyCommon(QWidget* widget, Control& control, int topOffset, QPalette::ColorRole textRole) {
  const Rect& r = control.Bounds();
  // In a tool bar or the status bar the parent's layout places the widget;
  // the control's own bounds do not count its handle and frame, so setting
  // them here would push the widget over its neighbours until the next layout.
  const bool laidOut = widget->parentWidget() && widget->parentWidget()->layout();
  if (!laidOut && r.width > 0 && r.height > 0)
    widget->setGeometry(r.left, r.top - topOffset, r.width, r.height);
  widget->setEnabled(control.Enabled());
  widget->setToolTip(ToQString(control.Hint()));
  if (control.FontSize() > 0 || control.FontBold()) {
    QFont font = widget->font();
    if (control.FontSize() > 0) font.setPixelSize(control.FontSize());
    font.setBold(control.FontBold());
    widget->setFont(font);
  }
  QPalette palette = QApplication::palette(widget);
  if (control.FontColor() != Color::kDefault) {
    palette.setColor(textRole, ColorOf(control.FontColor(), palette));
  }
  if (control.BackColor() != Color::kDefault) {
    palette.setColor(QPalette::Base, ColorOf(control.BackColor(), QApplication::palette()));
  }
  widget->setPalette(palette);
}

QString KeepBracketsWhole(const QString& text) {
  QString out;
  int depth = 0;
  for (QChar c : text) {
    if (depth > 0 && c != ')' && c != ' ') out += QChar(0x2060);  // word joiner
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) {
      out += QChar(0x2060);
      --depth;
    }
    out += c;
  }
  return out;
}

QMenu* BuildPopup(QWidget* owner, PopupMenu& popup) {
  auto* menu = new QMenu(owner);
  for (const auto& child : popup.Children()) {
    auto* item = static_cast<MenuItem*>(child.get());
    QAction* action = menu->addAction(ToQString(item->Caption()));
    QObject::connect(action, &QAction::triggered, [item] { item->UserClick(); });
  }
  return menu;
}

void StayAbove(QWidget& window, const QWidget* owner) {
  if (!owner) return;
  QWindow* ownerHandle = owner->window()->windowHandle();
  if (!ownerHandle) return;
  window.winId();  // the native window, so there is a handle to tie
  if (QWindow* handle = window.windowHandle()) handle->setTransientParent(ownerHandle);
}

}  // namespace tarnwick::qt
