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
#include "toolkit/toolkit.h"

namespace tarnwick::qt {

using namespace toolkit;

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}
std::string S(const QString& text) {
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

// What every control shares: place, enabled flag, hint, font size and colours.
void ApplyCommon(QWidget* widget, Control& control, int topOffset, QPalette::ColorRole textRole) {
  const Rect& r = control.Bounds();
  // In a tool bar or the status bar the parent's layout places the widget;
  // the control's own bounds do not count its handle and frame, so setting
  // them here would push the widget over its neighbours until the next layout.
  const bool laidOut = widget->parentWidget() && widget->parentWidget()->layout();
  if (!laidOut && r.width > 0 && r.height > 0)
    widget->setGeometry(r.left, r.top - topOffset, r.width, r.height);
  widget->setEnabled(control.Enabled());
  widget->setToolTip(Q(control.Hint()));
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

// Japanese text may wrap between any two characters; a remark in brackets
// such as "(工場出荷時 5秒)" reads badly split, so its characters are joined.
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
    QAction* action = menu->addAction(Q(item->Caption()));
    QObject::connect(action, &QAction::triggered, [item] { item->UserClick(); });
  }
  return menu;
}

}  // namespace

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
        label->setText(Q(status->SimpleText()));
        statusBar()->setToolTip(Q(status->Hint()));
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
  setWindowTitle(Q(form_.Caption()));
  setEnabled(form_.Enabled());
  movingFromModel_ = true;
  if (pos() != QPoint(form_.Left(), form_.Top())) move(form_.Left(), form_.Top());
  movingFromModel_ = false;
  if (form_.Visible() != isVisible()) setVisible(form_.Visible());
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

QWidget* FormWindow::BuildControl(Control& c, QWidget* into, int topOffset) {
  if (auto* check = dynamic_cast<CheckBox*>(&c)) {
    auto* w = new QCheckBox(into);
    QObject::connect(w, &QCheckBox::clicked, [check] { check->UserClick(); });
    Bind(c, [w, check, topOffset] {
      ApplyCommon(w, *check, topOffset, QPalette::WindowText);
      w->setText(Q(check->Caption()));
      w->setChecked(check->Checked());
    });
    return w;
  }
  if (auto* radio = dynamic_cast<RadioGroup*>(&c)) {
    auto* w = new QGroupBox(into);
    auto* layout = new QGridLayout(w);
    layout->setContentsMargins(8, 2, 4, 2);
    layout->setVerticalSpacing(0);
    auto* group = new QButtonGroup(w);
    auto built = std::make_shared<std::vector<std::string>>();
    Bind(c, [w, radio, group, layout, built, topOffset] {
      ApplyCommon(w, *radio, topOffset, QPalette::WindowText);
      w->setTitle(Q(radio->Caption()));
      if (*built != radio->Items()) {
        for (QAbstractButton* b : group->buttons())
          delete b;
        const int columns = std::max(1, radio->Columns());
        const int count = static_cast<int>(radio->Items().size());
        const int rows = (count + columns - 1) / columns;
        for (int i = 0; i < count; ++i) {
          auto* b = new QRadioButton(Q(radio->Items()[i]), w);
          group->addButton(b, i);
          layout->addWidget(b, i % rows, i / rows);
          QObject::connect(b, &QRadioButton::clicked, [radio, i] { radio->UserSelect(i); });
        }
        *built = radio->Items();
      }
      const int index = radio->ItemIndex();
      group->setExclusive(false);
      for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == index);
      group->setExclusive(true);
    });
    return w;
  }
  if (auto* combo = dynamic_cast<ComboBox*>(&c)) {
    auto* w = new QComboBox(into);
    w->setEditable(false);
    QObject::connect(w, &QComboBox::activated, [combo](int i) { combo->UserSelect(i); });
    auto built = std::make_shared<std::vector<std::string>>();
    Bind(c, [w, combo, built, topOffset] {
      ApplyCommon(w, *combo, topOffset, QPalette::Text);
      if (*built != combo->Items()) {
        w->clear();
        for (const auto& item : combo->Items())
          w->addItem(Q(item));
        *built = combo->Items();
        // The open list is as wide as its longest item, so nothing is cut.
        const int wanted = std::max(combo->DropDownWidth(), w->view()->sizeHintForColumn(0) + 24);
        w->view()->setMinimumWidth(wanted);
      }
      for (size_t i = 0; i < combo->ItemHints().size() && i < combo->Items().size(); ++i) {
        w->setItemData(static_cast<int>(i), Q(combo->ItemHints()[i]), Qt::ToolTipRole);
      }
      if (w->currentIndex() != combo->ItemIndex()) w->setCurrentIndex(combo->ItemIndex());
    });
    return w;
  }
  if (auto* combo = dynamic_cast<EditableComboBox*>(&c)) {
    auto* w = new QComboBox(into);
    w->setEditable(true);
    // The model holds the text and the items; Qt must not add typed texts to
    // the list nor complete them from item texts that are not values.
    w->setInsertPolicy(QComboBox::NoInsert);
    w->setCompleter(nullptr);
    QObject::connect(w, &QComboBox::activated, [combo](int i) { combo->UserSelect(i); });
    QObject::connect(w->lineEdit(), &QLineEdit::textEdited,
                     [combo](const QString& text) { combo->UserType(S(text)); });
    auto built = std::make_shared<std::vector<std::string>>();
    Bind(c, [w, combo, built, topOffset] {
      ApplyCommon(w, *combo, topOffset, QPalette::Text);
      if (*built != combo->Items()) {
        w->clear();
        for (const auto& item : combo->Items())
          w->addItem(Q(item));
        *built = combo->Items();
        w->view()->setMinimumWidth(w->view()->sizeHintForColumn(0) + 24);
      }
      // A text that is an item's value marks that item in the list; typed
      // text leaves the mark where it was, as Qt does (moving it would put
      // the item's text in the box). Setting the index puts the item's text
      // in the box, so the model's text comes after it.
      QLineEdit* line = w->lineEdit();
      const int cursor = line->cursorPosition();
      const int index = combo->ItemIndex();
      if (index >= 0 && w->currentIndex() != index) w->setCurrentIndex(index);
      const QString text = Q(combo->Text());
      if (line->text() != text) {
        line->setText(text);
        line->setCursorPosition(std::min<int>(cursor, text.size()));
      }
    });
    return w;
  }
  if (auto* edit = dynamic_cast<Edit*>(&c)) {
    auto* w = new QLineEdit(into);
    QObject::connect(w, &QLineEdit::textEdited,
                     [edit](const QString& text) { edit->UserType(S(text)); });
    new EventHook(w, QEvent::FocusOut, [edit](QEvent*) { edit->UserLeave(); });
    if (edit->ImeOff()) w->setAttribute(Qt::WA_InputMethodEnabled, false);
    Bind(c, [w, edit, topOffset] {
      ApplyCommon(w, *edit, topOffset, QPalette::Text);
      w->setReadOnly(edit->ReadOnly());
      const QString text = Q(edit->Text());
      if (w->text() != text) {
        const int cursor = w->cursorPosition();
        w->setText(text);
        w->setCursorPosition(std::min<int>(cursor, text.size()));
      }
    });
    return w;
  }
  if (auto* updown = dynamic_cast<UpDown*>(&c)) {
    auto* w = new QWidget(into);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(w);
    auto* down = new QToolButton(w);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      b->setAutoRepeat(true);
      layout->addWidget(b);
    }
    QObject::connect(up, &QToolButton::clicked, [updown] { updown->UserArrowUp(); });
    QObject::connect(down, &QToolButton::clicked, [updown] { updown->UserArrowDown(); });
    Bind(c, [w, updown, topOffset] { ApplyCommon(w, *updown, topOffset, QPalette::WindowText); });
    return w;
  }
  if (auto* group = dynamic_cast<GroupBox*>(&c)) {
    auto* w = new QGroupBox(into);
    new EventHook(w, QEvent::MouseButtonRelease, [group](QEvent* e) {
      if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) group->UserClick();
    });
    Bind(c, [w, group, topOffset] {
      ApplyCommon(w, *group, topOffset, QPalette::WindowText);
      w->setTitle(Q(group->Caption()));
    });
    BuildChildren(c, w, 0);
    return w;
  }
  if (auto* label = dynamic_cast<Label*>(&c)) {
    auto* w = new QLabel(into);
    Bind(c, [w, label, topOffset] {
      ApplyCommon(w, *label, topOffset, QPalette::WindowText);
      // A label given room for more than one line wraps its caption there.
      const bool wraps = 2 * label->Bounds().height >= 3 * w->fontMetrics().height();
      w->setWordWrap(wraps);
      w->setText(wraps ? KeepBracketsWhole(Q(label->Caption())) : Q(label->Caption()));
      if (label->Bounds().width == 0) w->adjustSize();
    });
    return w;
  }
  if (auto* button = dynamic_cast<Button*>(&c)) {
    auto* w = new QPushButton(into);
    w->setAutoDefault(false);
    QObject::connect(w, &QPushButton::clicked, [button] { button->UserClick(); });
    Bind(c, [w, button, topOffset] {
      ApplyCommon(w, *button, topOffset, QPalette::ButtonText);
      w->setText(Q(button->Caption()));
      w->setDefault(button->OwnerForm() && button->OwnerForm()->DefaultButton() == button);
    });
    return w;
  }
  if (auto* image = dynamic_cast<Image*>(&c)) {
    auto* w = new QLabel(into);
    Bind(c, [w, image, topOffset] {
      ApplyCommon(w, *image, topOffset, QPalette::WindowText);
      w->setPixmap(
          Picture(image->Picture(), std::min(image->Bounds().width, image->Bounds().height)));
    });
    return w;
  }
  if (auto* pages = dynamic_cast<PageControl*>(&c)) {
    auto* w = new QTabWidget(into);
    for (int i = 0; i < pages->PageCount(); ++i) {
      TabSheet& sheet = pages->Page(i);
      auto* page = new QWidget;
      w->addTab(page, Q(sheet.Caption()));
      widgets_.emplace_back(&sheet, page);
    }
    // A page's widgets are made when the page is first shown: the first paint
    // needs one page of the sixteen, and start-up should not wait for the rest.
    auto built = std::make_shared<std::vector<bool>>(pages->PageCount(), false);
    auto buildPage = [this, pages, w, built](int i) {
      if (i < 0 || i >= pages->PageCount() || (*built)[i]) return;
      (*built)[i] = true;
      QWidget* page = w->widget(i);
      BuildChildren(pages->Page(i), page, 0);
      for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->show();
      }
    };
    buildPage(pages->ActivePageIndex());
    QObject::connect(w, &QTabWidget::currentChanged, [pages, w, buildPage](int i) {
      buildPage(i);
      if (!pages->UserSelectPage(i)) w->setCurrentIndex(pages->ActivePageIndex());
    });
    Bind(c, [w, pages, topOffset] {
      ApplyCommon(w, *pages, topOffset, QPalette::WindowText);
      if (w->currentIndex() != pages->ActivePageIndex())
        w->setCurrentIndex(pages->ActivePageIndex());
    });
    return w;
  }
  return nullptr;
}

void FormWindow::BuildToolBar(Control& bar) {
  auto* toolBar = new QToolBar(Q(bar.Caption()), this);
  toolBar->setObjectName(Q(bar.Name()));
  toolBar->setToolTip(Q(bar.Hint()));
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
        action->setToolTip(Q(button->Hint()));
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
    QMenu* sub = bar->addMenu(Q(child->Caption()));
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
    QAction* action = menu->addAction(Q(item->Caption()));
    if (!item->ShortCut().empty()) action->setShortcut(QKeySequence(Q(item->ShortCut())));
    QObject::connect(action, &QAction::triggered, [item] { item->UserClick(); });
    Bind(*item, [action, item] { action->setEnabled(item->Enabled()); });
  }
}

}  // namespace tarnwick::qt
