// Builds the Qt widget for each kind of control and keeps it in step with its
// model both ways: one function per toolkit control kind, found through the
// kind table in BuildControl.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

#include "qt/form_window.h"
#include "qt/pictures.h"
#include "qt/widget_support.h"
#include "toolkit/toolkit.h"

namespace tarnwick::qt {

using namespace toolkit;

namespace {

// A row of the kind table: renders `control` with `Build` when it is a
// `Kind`, else leaves it to the next row.
template <class Kind, QWidget* (FormWindow::*Build)(Kind&, QWidget*, int)>
QWidget* BuildAs(FormWindow& window, Control& control, QWidget* into, int topOffset) {
  // For a control of another kind the cast gives null, so this row returns null and BuildControl
  // tries the next row.
  auto* ofKind = dynamic_cast<Kind*>(&control);
  return ofKind ? (window.*Build)(*ofKind, into, topOffset) : nullptr;
}

}  // namespace

// Rows are tried in table order and the first non-null widget wins, so a kind listed after a kind
// it derives from never reaches its own builder. A control that matches no row gives null, which
// callers skip.
QWidget* FormWindow::BuildControl(Control& c, QWidget* into, int topOffset) {
  using Builder = QWidget* (*)(FormWindow&, Control&, QWidget*, int);
  // The bars, the menus and the status bar are not here: they belong to the
  // window's frame (the constructor, form_bars.cpp).
  static constexpr Builder kKinds[] = {
      BuildAs<CheckBox, &FormWindow::BuildCheckBox>,
      BuildAs<RadioGroup, &FormWindow::BuildRadioGroup>,
      BuildAs<ComboBox, &FormWindow::BuildComboBox>,
      BuildAs<EditableComboBox, &FormWindow::BuildEditableComboBox>,
      BuildAs<Edit, &FormWindow::BuildEdit>,
      BuildAs<UpDown, &FormWindow::BuildUpDown>,
      BuildAs<GroupBox, &FormWindow::BuildGroupBox>,
      BuildAs<Label, &FormWindow::BuildLabel>,
      BuildAs<Button, &FormWindow::BuildButton>,
      BuildAs<Image, &FormWindow::BuildImage>,
      BuildAs<PageControl, &FormWindow::BuildPageControl>,
  };
  for (Builder build : kKinds) {
    if (QWidget* widget = build(*this, c, into, topOffset)) return widget;
  }
  return nullptr;
}

QWidget* FormWindow::BuildCheckBox(CheckBox& check, QWidget* into, int topOffset) {
  auto* w = new QCheckBox(into);
  // clicked comes only from the user, not from setChecked in the bound sync, so a change from the
  // model is not sent back to it.
  QObject::connect(w, &QCheckBox::clicked, [&check] { check.UserClick(); });
  Bind(check, [w, &check, topOffset] {
    ApplyCommon(w, check, topOffset, QPalette::WindowText);
    w->setText(ToQString(check.Caption()));
    w->setChecked(check.Checked());
  });
  return w;
}

QWidget* FormWindow::BuildEdit(Edit& edit, QWidget* into, int topOffset) {
  auto* w = new QLineEdit(into);
  // textEdited is not emitted by setText, so the sync below does not echo the model's text back as
  // typing.
  QObject::connect(w, &QLineEdit::textEdited,
                   [&edit](const QString& text) { edit.UserType(ToStdString(text)); });
  new EventHook(w, QEvent::FocusOut, [&edit](QEvent*) { edit.UserLeave(); });
  if (edit.ImeOff()) w->setAttribute(Qt::WA_InputMethodEnabled, false);
  Bind(edit, [w, &edit, topOffset] {
    ApplyCommon(w, edit, topOffset, QPalette::Text);
    w->setReadOnly(edit.ReadOnly());
    const QString text = ToQString(edit.Text());
    // The text is only replaced when it differs, so typing that the model keeps unchanged does not
    // move the cursor. The old cursor is clamped to the new length: a cursor at 8 in a text the
    // model shortens to 5 ends at 5.
    if (w->text() != text) {
      const int cursor = w->cursorPosition();
      w->setText(text);
      w->setCursorPosition(std::min<int>(cursor, text.size()));
    }
  });
  return w;
}

QWidget* FormWindow::BuildUpDown(UpDown& updown, QWidget* into, int topOffset) {
  auto* w = new QWidget(into);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = new QToolButton(w);
  auto* down = new QToolButton(w);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  // With auto-repeat, holding an arrow sends repeated clicks, one model step each.
  for (QToolButton* b : {up, down}) {
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setAutoRepeat(true);
    layout->addWidget(b);
  }
  QObject::connect(up, &QToolButton::clicked, [&updown] { updown.UserArrowUp(); });
  QObject::connect(down, &QToolButton::clicked, [&updown] { updown.UserArrowDown(); });
  Bind(updown,
       [w, &updown, topOffset] { ApplyCommon(w, updown, topOffset, QPalette::WindowText); });
  return w;
}

QWidget* FormWindow::BuildGroupBox(GroupBox& group, QWidget* into, int topOffset) {
  auto* w = new QGroupBox(into);
  new EventHook(w, QEvent::MouseButtonRelease, [&group](QEvent* e) {
    // Only a left-button release counts as a click on the box.
    if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) group.UserClick();
  });
  Bind(group, [w, &group, topOffset] {
    ApplyCommon(w, group, topOffset, QPalette::WindowText);
    w->setTitle(ToQString(group.Caption()));
  });
  // Children are placed inside the box with no top offset.
  BuildChildren(group, w, 0);
  return w;
}

QWidget* FormWindow::BuildLabel(Label& label, QWidget* into, int topOffset) {
  auto* w = new QLabel(into);
  Bind(label, [w, &label, topOffset] {
    ApplyCommon(w, label, topOffset, QPalette::WindowText);
    // A label given room for more than one line wraps its caption there.
    const bool wraps = 2 * label.Bounds().height >= 3 * w->fontMetrics().height();
    w->setWordWrap(wraps);
    const QString caption = ToQString(label.Caption());
    w->setText(wraps ? KeepBracketsWhole(caption) : caption);
    // With a zero width the label takes the size of its text.
    if (label.Bounds().width == 0) w->adjustSize();
  });
  return w;
}

QWidget* FormWindow::BuildButton(Button& button, QWidget* into, int topOffset) {
  auto* w = new QPushButton(into);
  // The default button comes only from the model's DefaultButton, not from focus.
  w->setAutoDefault(false);
  QObject::connect(w, &QPushButton::clicked, [&button] { button.UserClick(); });
  Bind(button, [w, &button, topOffset] {
    ApplyCommon(w, button, topOffset, QPalette::ButtonText);
    w->setText(ToQString(button.Caption()));
    w->setDefault(button.OwnerForm() && button.OwnerForm()->DefaultButton() == &button);
  });
  return w;
}

QWidget* FormWindow::BuildImage(Image& image, QWidget* into, int topOffset) {
  auto* w = new QLabel(into);
  Bind(image, [w, &image, topOffset] {
    ApplyCommon(w, image, topOffset, QPalette::WindowText);
    // The picture is drawn square at the smaller side: bounds of 32 by 24 give 24.
    w->setPixmap(Picture(image.Picture(), std::min(image.Bounds().width, image.Bounds().height)));
  });
  return w;
}

QWidget* FormWindow::BuildPageControl(PageControl& pages, QWidget* into, int topOffset) {
  auto* w = new QTabWidget(into);
  for (int i = 0; i < pages.PageCount(); ++i) {
    TabSheet& sheet = pages.Page(i);
    auto* page = new QWidget;
    w->addTab(page, ToQString(sheet.Caption()));
    // Each sheet maps to its page widget at once, so WidgetFor finds a page before its controls
    // are built.
    widgets_.emplace_back(&sheet, page);
  }
  // A page's widgets are made when the page is first shown: the first paint
  // needs one page of the sixteen, and start-up should not wait for the rest.
  auto built = std::make_shared<std::vector<bool>>(pages.PageCount(), false);
  auto buildPage = [this, &pages, w, built](int i) {
    // An index out of range, such as -1 when no tab is current, or a page already built, is
    // ignored.
    if (i < 0 || i >= pages.PageCount() || (*built)[i]) return;
    (*built)[i] = true;
    QWidget* page = w->widget(i);
    BuildChildren(pages.Page(i), page, 0);
    // Widgets added to a parent that is already visible stay hidden until shown, so each new
    // direct child is shown.
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      child->show();
    }
  };
  // The tabs were added before the signal was connected, so the page current at start is built
  // here.
  buildPage(pages.ActivePageIndex());
  QObject::connect(w, &QTabWidget::currentChanged, [&pages, w, buildPage](int i) {
    buildPage(i);
    // When the model refuses the page, the tab goes back to the model's active page.
    if (!pages.UserSelectPage(i)) w->setCurrentIndex(pages.ActivePageIndex());
  });
  Bind(pages, [w, &pages, topOffset] {
    ApplyCommon(w, pages, topOffset, QPalette::WindowText);
    // A page change coming from the model moves the tab, and the currentChanged it fires builds
    // that page when needed.
    if (w->currentIndex() != pages.ActivePageIndex()) w->setCurrentIndex(pages.ActivePageIndex());
  });
  return w;
}

}  // namespace tarnwick::qt
