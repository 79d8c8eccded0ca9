// Builds the Qt widget for each kind of control and keeps it in step with its
// model both ways.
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

}  // namespace tarnwick::qt
