// The controls that choose among items: the radio group and the two kinds of
// drop-down, which share their list and how a choice reaches the model.
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "qt/form_window.h"
#include "qt/widget_support.h"
#include "toolkit/toolkit.h"

namespace tarnwick::qt {

using namespace toolkit;

namespace {

// A drop-down whose choices go to the model's UserSelect.
template <class DropDown>
QComboBox* NewDropDown(DropDown& model, QWidget* into, bool editable) {
  auto* w = new QComboBox(into);
  w->setEditable(editable);
  QObject::connect(w, &QComboBox::activated, [&model](int i) { model.UserSelect(i); });
  return w;
}

// Fills the list anew when the model's items are no longer those `shown`.
// The open list is at least `listWidth` wide and as wide as its longest
// item, so nothing is cut.
void ShowItems(QComboBox* w, const std::vector<std::string>& items, std::vector<std::string>& shown,
               int listWidth) {
  if (shown == items) return;
  w->clear();
  for (const auto& item : items)
    w->addItem(ToQString(item));
  shown = items;
  w->view()->setMinimumWidth(std::max(listWidth, w->view()->sizeHintForColumn(0) + 24));
}

}  // namespace

QWidget* FormWindow::BuildRadioGroup(RadioGroup& radio, QWidget* into, int topOffset) {
  auto* w = new QGroupBox(into);
  auto* layout = new QGridLayout(w);
  layout->setContentsMargins(8, 2, 4, 2);
  layout->setVerticalSpacing(0);
  auto* group = new QButtonGroup(w);
  auto built = std::make_shared<std::vector<std::string>>();
  Bind(radio, [w, &radio, group, layout, built, topOffset] {
    ApplyCommon(w, radio, topOffset, QPalette::WindowText);
    w->setTitle(ToQString(radio.Caption()));
    if (*built != radio.Items()) {
      for (QAbstractButton* b : group->buttons())
        delete b;
      const int columns = std::max(1, radio.Columns());
      const int count = static_cast<int>(radio.Items().size());
      const int rows = (count + columns - 1) / columns;
      for (int i = 0; i < count; ++i) {
        auto* b = new QRadioButton(ToQString(radio.Items()[i]), w);
        group->addButton(b, i);
        layout->addWidget(b, i % rows, i / rows);
        QObject::connect(b, &QRadioButton::clicked, [&radio, i] { radio.UserSelect(i); });
      }
      *built = radio.Items();
    }
    const int index = radio.ItemIndex();
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
      b->setChecked(group->id(b) == index);
    group->setExclusive(true);
  });
  return w;
}

QWidget* FormWindow::BuildComboBox(ComboBox& combo, QWidget* into, int topOffset) {
  QComboBox* w = NewDropDown(combo, into, false);
  auto shown = std::make_shared<std::vector<std::string>>();
  Bind(combo, [w, &combo, shown, topOffset] {
    ApplyCommon(w, combo, topOffset, QPalette::Text);
    ShowItems(w, combo.Items(), *shown, combo.DropDownWidth());
    for (size_t i = 0; i < combo.ItemHints().size() && i < combo.Items().size(); ++i) {
      w->setItemData(static_cast<int>(i), ToQString(combo.ItemHints()[i]), Qt::ToolTipRole);
    }
    if (w->currentIndex() != combo.ItemIndex()) w->setCurrentIndex(combo.ItemIndex());
  });
  return w;
}

QWidget* FormWindow::BuildEditableComboBox(EditableComboBox& combo, QWidget* into, int topOffset) {
  QComboBox* w = NewDropDown(combo, into, true);
  // The model holds the text and the items; Qt must not add typed texts to
  // the list nor complete them from item texts that are not values.
  w->setInsertPolicy(QComboBox::NoInsert);
  w->setCompleter(nullptr);
  QObject::connect(w->lineEdit(), &QLineEdit::textEdited,
                   [&combo](const QString& text) { combo.UserType(ToStdString(text)); });
  auto shown = std::make_shared<std::vector<std::string>>();
  Bind(combo, [w, &combo, shown, topOffset] {
    ApplyCommon(w, combo, topOffset, QPalette::Text);
    ShowItems(w, combo.Items(), *shown, 0);
    // A text that is an item's value marks that item in the list; typed
    // text leaves the mark where it was, as Qt does (moving it would put
    // the item's text in the box). Setting the index puts the item's text
    // in the box, so the model's text comes after it.
    QLineEdit* line = w->lineEdit();
    const int cursor = line->cursorPosition();
    const int index = combo.ItemIndex();
    if (index >= 0 && w->currentIndex() != index) w->setCurrentIndex(index);
    const QString text = ToQString(combo.Text());
    if (line->text() != text) {
      line->setText(text);
      line->setCursorPosition(std::min<int>(cursor, text.size()));
    }
  });
  return w;
}

}  // namespace tarnwick::qt
