// The tool bar and the menu bar of a form window.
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

void FormWindow::BuildToolBar(Control& bar) {
  auto* toolBar = new QToolBar(ToQString(bar.Caption()), this);
  toolBar->setObjectName(ToQString(bar.Name()));
  toolBar->setToolTip(ToQString(bar.Hint()));
  toolBar->setMovable(true);
  toolBar->setFloatable(true);
  // The dock is a strip along the top: the bar docks there or floats. A drag
  // shapes the bar for the nearest area, a side one included, and a bar
  // dropped to float would keep that upright shape, room for one button.
  toolBar->setAllowedAreas(Qt::TopToolBarArea);
  // Floating too, the bar keeps the dock's height, or it would not fit the
  // strip to dock again; its own layout must not raise that minimum.
  toolBar->setFixedHeight(bar.Bounds().height);
  toolBar->layout()->setSizeConstraint(QLayout::SetNoConstraint);
  toolBar->setIconSize(QSize(16, 16));
  // Floating, it is a palette as wide as all its items: nothing goes to the
  // overflow menu, where the port selector, a widget, could not follow.
  QObject::connect(toolBar, &QToolBar::topLevelChanged, toolBar, [toolBar](bool floating) {
    toolBar->setMinimumWidth(floating ? toolBar->layout()->sizeHint().width() : 0);
  });
  addToolBar(Qt::TopToolBarArea, toolBar);
  widgets_.emplace_back(&bar, toolBar);
  for (const auto& child : bar.Children()) {
    Control& c = *child;
    if (auto* button = dynamic_cast<ToolButton*>(&c)) {
      QAction* action = toolBar->addAction(PictureIcon(button->Picture(), 16), QString());
      QObject::connect(action, &QAction::triggered, [button] { button->UserClick(); });
      widgets_.emplace_back(&c, toolBar->widgetForAction(action));
      Bind(c, [action, button] {
        action->setToolTip(ToQString(button->Hint()));
        action->setEnabled(button->Enabled());
      });
    } else if (dynamic_cast<ToolSeparator*>(&c)) {
      toolBar->addSeparator();
    } else if (QWidget* widget = BuildControl(c, toolBar, 0)) {
      widget->setFixedWidth(c.Bounds().width);
      toolBar->addWidget(widget);
      widgets_.emplace_back(&c, widget);
    }
  }
}

void FormWindow::BuildMenuBar(Control& menu) {
  auto* bar = new QMenuBar(this);
  for (const auto& child : menu.Children()) {
    QMenu* sub = bar->addMenu(ToQString(child->Caption()));
    FillMenu(sub, *child);
  }
  setMenuBar(bar);
}

void FormWindow::FillMenu(QMenu* menu, Control& items) {
  for (const auto& child : items.Children()) {
    auto* item = static_cast<MenuItem*>(child.get());
    if (item->IsSeparator()) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(ToQString(item->Caption()));
    if (!item->ShortCut().empty()) action->setShortcut(QKeySequence(ToQString(item->ShortCut())));
    QObject::connect(action, &QAction::triggered, [item] { item->UserClick(); });
    Bind(*item, [action, item] { action->setEnabled(item->Enabled()); });
  }
}

}  // namespace tarnwick::qt
