#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/edit.h"

namespace tarnwick::toolkit {

// A radio group: one of its items is chosen (or none, index -1).
class RadioGroup : public Control {
 public:
  RadioGroup(Control* parent, std::string name, std::string caption = {},
             std::vector<std::string> items = {});
  const char* Kind() const override { return "radiogroup"; }
  std::string ValueText() const override { return std::to_string(itemIndex_); }
  std::vector<std::string> ItemTexts() const override { return items_; }

  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  int Columns() const { return columns_; }
  void SetColumns(int columns);
  int ItemIndex() const { return itemIndex_; }
  // From code: runs OnClick when the index changes.
  void SetItemIndex(int index);
  // A user's click on item index: selects it and runs OnClick when it is
  // another item than the chosen one; refused while disabled.
  bool UserSelect(int index);

  std::function<void()> OnClick;

 private:
  std::vector<std::string> items_;
  int columns_ = 1;
  int itemIndex_ = -1;
};

// A drop-down list with fixed items and no typing.
class ComboBox : public Control {
 public:
  ComboBox(Control* parent, std::string name, std::vector<std::string> items = {});
  const char* Kind() const override { return "combobox"; }
  std::string ValueText() const override { return std::to_string(itemIndex_); }
  std::vector<std::string> ItemTexts() const override { return items_; }

  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  // Width of the open list when the items are longer than the box.
  int DropDownWidth() const { return dropDownWidth_; }
  void SetDropDownWidth(int pixels);
  // Per-item tooltip (the serial-port selector names each item's device path).
  const std::vector<std::string>& ItemHints() const { return itemHints_; }
  void SetItemHints(std::vector<std::string> hints);
  int ItemIndex() const { return itemIndex_; }
  // From code: runs nothing; the caller keeps its last-index integer itself.
  void SetItemIndex(int index);
  // A user's choice: selects and runs OnChange, also when the same item is
  // chosen again; refused while disabled.
  bool UserSelect(int index);

  std::function<void()> OnChange;

 private:
  std::vector<std::string> items_;
  std::vector<std::string> itemHints_;
  int dropDownWidth_ = 0;
  int itemIndex_ = -1;
};

// A drop-down whose box also takes typing: its text is its value, whether
// typed or put there by choosing an item. An item may stand for a text other
// than its own (a long description standing for the path it names).
class EditableComboBox : public Control {
 public:
  EditableComboBox(Control* parent, std::string name);
  const char* Kind() const override { return "editcombo"; }
  std::string ValueText() const override { return text_; }
  std::vector<std::string> ItemTexts() const override { return items_; }

  const std::vector<std::string>& Items() const { return items_; }
  // values[i] is what choosing item i puts in the box; without values, or
  // past their end, an item puts its own text.
  void SetItems(std::vector<std::string> items, std::vector<std::string> values = {});
  const std::string& ItemValue(int index) const;
  // The first item whose value is the text, or -1.
  int ItemIndex() const;

  const std::string& Text() const { return text_; }
  // From code: runs nothing. Refused characters are dropped.
  void SetText(const std::string& text);
  Refuse Refused() const { return refuse_; }
  void SetRefuse(Refuse refuse);

  // A user's choice of item index: puts its value in the box and runs
  // OnChange, also when the text was that already; refused while disabled.
  bool UserSelect(int index);
  // The user's edit turned the text into typed (refused characters dropped);
  // runs OnChange when the text changed; refused while disabled.
  bool UserType(const std::string& typed);

  std::function<void()> OnChange;

 private:
  std::string Kept(std::string text) const;
  // The user's text: shown as kept, with OnChange when it changed (always,
  // for a choice).
  void Accept(const std::string& text, bool always);

  std::vector<std::string> items_;
  std::vector<std::string> values_;
  std::string text_;
  Refuse refuse_ = Refuse::kNothing;
};

}  // namespace tarnwick::toolkit
