#include "qt/form_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "qt/pictures.h"
#include "qt/widget_support.h"
#include "toolkit/toolkit.h"

namespace tarnwick::qt {

using namespace toolkit;

FormWindow::FormWindow(Form& form) : QMainWindow(nullptr), form_(form) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (form.Icons().systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (form.Icons().minimize) flags |= Qt::WindowMinimizeButtonHint;
  setWindowFlags(flags);
  setWindowIcon(PictureIcon("program", 32));
  if (form.FontSize() > 0) {
    QFont font = QApplication::font();
    font.setPixelSize(form.FontSize());
    setFont(font);
  }

  int dockHeight = 0;
  int statusHeight = 0;
  for (const auto& child : form.Children()) {
    if (dynamic_cast<Dock*>(child.get())) {
      dockHeight = child->Bounds().height;
      for (const auto& bar : child->Children())
        BuildToolBar(*bar);
    } else if (auto* status = dynamic_cast<StatusBar*>(child.get())) {
      statusHeight = status->Bounds().height;
      auto* label = new QLabel(this);
      statusBar()->addWidget(label, 1);
      statusBar()->setSizeGripEnabled(false);
      statusBar()->setFixedHeight(statusHeight);
      widgets_.emplace_back(status, statusBar());
      Bind(*status, [status, label, this] {
        ApplyCommon(label, *status, 0, QPalette::WindowText);
        label->setText(ToQString(status->SimpleText()));
        statusBar()->setToolTip(ToQString(status->Hint()));
      });
    } else if (dynamic_cast<MainMenu*>(child.get())) {
      BuildMenuBar(*child);
    }
  }

  // The controls sit in a fixed area at the bottom of the central widget: when
  // the tool bar floats away, the central widget grows into the dock's strip
  // and the strip stays empty, so nothing on the pages moves.
  auto* central = new QWidget(this);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);
  centralLayout->addStretch(1);
  auto* client = new QWidget(central);
  client->setFixedSize(form.ClientWidth(), form.ClientHeight() - dockHeight - statusHeight);
  centralLayout->addWidget(client);
  setCentralWidget(central);
  BuildChildren(form, client, dockHeight);

  const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  form.SetMenuHeight(menuHeight);
  setFixedSize(form.ClientWidth(), form.ClientHeight() + menuHeight);

  observations_.emplace_back(&form, form.Observe([this] { SyncForm(); }));
  SyncForm();
}

FormWindow::~FormWindow() {
  for (auto& [control, id] : observations_)
    control->StopObserving(id);
}

QWidget* FormWindow::WidgetFor(const Control& control) const {
  for (const auto& [c, widget] : widgets_) {
    if (c == &control) return widget;
  }
  return nullptr;
}

void FormWindow::Bind(Control& control, std::function<void()> sync) {
  sync();
  observations_.emplace_back(&control, control.Observe(std::move(sync)));
}

void FormWindow::SyncForm() {
  setWindowTitle(ToQString(form_.Caption()));
  setEnabled(form_.Enabled());
  movingFromModel_ = true;
  if (pos() != QPoint(form_.Left(), form_.Top())) move(form_.Left(), form_.Top());
  movingFromModel_ = false;
  if (form_.Visible() != isVisible()) {
    // Tied before it is mapped: a window manager reads it then.
    if (form_.Visible()) StayAbove(*this, WindowOfForm(form_.PopupParent()));
    setVisible(form_.Visible());
  }
}

QWidget* FormWindow::WindowOfForm(const Form* form) {
  if (!form) return nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = dynamic_cast<FormWindow*>(widget);
    if (window && &window->Model() == form) return window;
  }
  return nullptr;
}

void FormWindow::ReportFrame() {
  const QRect frame = frameGeometry();
  const QRect inner = geometry();
  form_.SetFrameMargins({inner.left() - frame.left(), inner.top() - frame.top(),
                         frame.right() - inner.right(), frame.bottom() - inner.bottom()});
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The form decides; it hides itself or ends the program through the model.
  event->ignore();
  form_.App().Guard([this] { form_.Close(); });
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (!movingFromModel_ && isVisible()) form_.MovedTo(pos().x(), pos().y());
}

QPushButton* FormWindow::DefaultButton() const {
  Button* button = form_.DefaultButton();
  return button ? qobject_cast<QPushButton*>(WidgetFor(*button)) : nullptr;
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  // Dialogs have no title-bar buttons to rely on: Escape is their cancel.
  if (event->key() == Qt::Key_Escape && form_.App().MainForm() != &form_) {
    form_.App().Guard([this] { form_.Close(); });
    return;
  }
  // Our forms are main windows, not QDialogs, so nothing in Qt presses the
  // default button for an Enter that no widget took. Enter on another button
  // that has the focus must not press the default one behind the user's back.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    QPushButton* button = DefaultButton();
    if (button && button->isEnabled() && !qobject_cast<QPushButton*>(focusWidget())) {
      button->click();
      return;
    }
  }
  QMainWindow::keyPressEvent(event);
}

void FormWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  ReportFrame();
  if (QPushButton* button = DefaultButton()) button->setFocus(Qt::ActiveWindowFocusReason);
}

void FormWindow::BuildChildren(Control& parent, QWidget* into, int topOffset) {
  for (const auto& child : parent.Children()) {
    Control& c = *child;
    if (dynamic_cast<Dock*>(&c) || dynamic_cast<StatusBar*>(&c) || dynamic_cast<MainMenu*>(&c) ||
        dynamic_cast<PopupMenu*>(&c)) {
      continue;  // built with the window's frame, or shown on demand
    }
    QWidget* widget = BuildControl(c, into, topOffset);
    if (!widget) continue;
    widgets_.emplace_back(&c, widget);
    if (PopupMenu* popup = c.Popup()) {
      widget->setContextMenuPolicy(Qt::CustomContextMenu);
      QObject::connect(widget, &QWidget::customContextMenuRequested,
                       [widget, popup](const QPoint& at) {
                         QMenu* menu = BuildPopup(widget, *popup);
                         menu->exec(widget->mapToGlobal(at));
                         menu->deleteLater();
                       });
    }
  }
}

}  // namespace tarnwick::qt
