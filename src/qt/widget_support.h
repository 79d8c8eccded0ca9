#pragma once

// What the renderer's pieces share: text conversion, the look every control
// takes from its model, and widgets hooked without subclassing.
#include <QEvent>
#include <QMenu>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "toolkit/toolkit.h"

namespace tarnwick::qt {

// The model's texts are UTF-8; Qt's are UTF-16.
inline QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}
inline std::string ToStdString(const QString& text) {
  return text.toStdString();
}

// Runs a function on chosen events of a widget (focus leaving, a click on a
// group's frame) without subclassing every widget kind.
class EventHook : public QObject {
 public:
  EventHook(QObject* target, QEvent::Type type, std::function<void(QEvent*)> fn)
      : QObject(target), type_(type), fn_(std::move(fn)) {
    target->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) fn_(event);
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void(QEvent*)> fn_;
};

QColor ColorOf(toolkit::Color color, const QPalette& palette);
// What every control shares: place, enabled flag, hint, font size and colours.
void ApplyCommon(QWidget* widget, toolkit::Control& control, int topOffset,
                 QPalette::ColorRole textRole);
// Japanese text may wrap between any two characters; a remark in brackets
// such as "(工場出荷時 5秒)" reads badly split, so its characters are joined.
QString KeepBracketsWhole(const QString& text);
QMenu* BuildPopup(QWidget* owner, toolkit::PopupMenu& popup);
// Keeps a top-level `window` above `owner`'s window (its transient parent)
// without making it a child: a child shares its parent's disabled state, so
// a box over a window that is then disabled could never be answered.
void StayAbove(QWidget& window, const QWidget* owner);

}  // namespace tarnwick::qt
