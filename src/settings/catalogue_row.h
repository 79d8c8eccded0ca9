#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "toolkit/toolkit.h"

namespace tarnwick::settings {

// Where one half of the composer writes: its AT command text and its code
// list, and for the analog half the sub-address pieces, which travel apart
// from the command text.
struct ComposeTarget {
  std::string& commandText;
  std::string& codeList;
  std::array<std::string, 8>* subAddressCommand = nullptr;
};

// Turns a text value's bytes, as a settings file holds them, into our text.
using TextDecoder = std::function<std::string(std::string_view bytes)>;

// A value read from a code list, converted and checked but not yet applied.
struct ItemValue {
  int number = 0;    // index, flag (0 or 1) or integer
  std::string text;  // text values only
};

// How a value follows its code in a code list.
enum class ValueShape { kOneChar, kText };

// A radio group or a drop-down list: both hold an item index.
class ChoiceControl {
 public:
  ChoiceControl(toolkit::RadioGroup& radio) : radio_(&radio) {}
  ChoiceControl(toolkit::ComboBox& combo) : combo_(&combo) {}
  // The control as a choice, if it is a radio group or a drop-down list.
  static std::optional<ChoiceControl> Of(toolkit::Control& control);

  int Index() const { return radio_ ? radio_->ItemIndex() : combo_->ItemIndex(); }
  int Count() const;
  toolkit::Control& AsControl() const;
  // What runs when the index changes: a radio group's OnClick, a drop-down
  // list's OnChange.
  std::function<void()>& Handler() const;
  // A radio group runs its click handler when the index changes; a drop-down
  // list runs nothing.
  void Select(int index) const;
  bool IsDropDown() const { return combo_ != nullptr; }

 private:
  toolkit::RadioGroup* radio_ = nullptr;
  toolkit::ComboBox* combo_ = nullptr;
};

// A check box whose non-factory state writes a fixed fragment (its command and
// an argument) and the item code + the box's state, "1" checked or "0" not.
struct FlagRow {
  toolkit::CheckBox* box;
  bool factoryChecked;
  std::string fragment;
};

// An item index, written as command + value when the value differs from the
// factory one. The value is the index itself, or atValues[index] where the
// device numbers its choices differently; a few choices write one fixed
// fragment instead.
struct ChoiceRow {
  ChoiceControl control;
  std::string command;
  int factoryIndex;
  std::vector<int> atValues;
  std::string fixedFragment;
};

// An edit whose text is written whole, whatever it holds, while the setting is
// in use. Its check box (if any) is checked by the reader before the text, and
// the edit is usable exactly while the box is checked.
struct TextRow {
  toolkit::CheckBox* box;
  toolkit::Edit* edit;
  std::string command;
  std::function<bool()> inUse;
  // The sub-address piece the text goes to instead of the command text; -1
  // for none.
  int piece = -1;
};

// A setting that fits none of the above (a number with two controls, several
// controls forming one number): it brings its own steps.
struct CustomRow {
  ValueShape shape;
  std::function<void(ComposeTarget&)> compose;
  // Converts the raw value; raises EConvertError when it does not convert.
  std::function<ItemValue(std::string_view raw, const TextDecoder&)> parse;
  std::function<void(const ItemValue&)> apply;
  std::function<void()> loadFactoryDefault;
};

// A control that shows a row's value, or a share of it, as the user finds it.
struct ShownControl {
  toolkit::Control* control;
  const toolkit::Control* namedBy;  // the control whose caption names it
  // Both filled when the pages present their rows.
  std::string caption;      // as the page shows it, without the boxes around it
  std::string factoryText;  // the control's value text at the factory values
};

// A radio group or drop-down list a row shows, and the index the document last
// saw it at: the user has changed the setting when the index differs. Owned by
// its row alone; a copy would be a second record that nothing keeps in step.
struct SeenChoice {
  explicit SeenChoice(ChoiceControl seen) : control(seen), last(seen.Index()) {}
  SeenChoice(const SeenChoice&) = delete;
  SeenChoice& operator=(const SeenChoice&) = delete;
  SeenChoice(SeenChoice&&) = default;
  SeenChoice& operator=(SeenChoice&&) = default;

  ChoiceControl control;
  // Moves with the user's choices and the reader, while the row stays const.
  mutable int last;
};

// One setting of a catalogue. A half's rows are kept in emission order; the
// composer, the code-list reader and the factory defaults all walk them.
//
// A row's AT command is the hint its control shows (its own, else that of the
// nearest box around it), followed where needed by the port, route or entry
// it addresses: the user reads in the hint exactly what is sent.
struct CatalogueRow {
  std::string code;            // group character + item character
  bool terminated = true;      // the item ends with ","
  std::function<bool()> when;  // a further condition for composing; empty: none
  std::variant<FlagRow, ChoiceRow, TextRow, CustomRow> setting;
  std::vector<ShownControl> shown;
  // Every radio group and drop-down list among `shown`: PageKit marks the
  // document when one of them leaves the index last seen.
  std::vector<SeenChoice> choices;
  // Rows of one family have their choices compared all together whenever one
  // of them changes; empty: the row's choices alone.
  std::string family;

  // Adds a condition for composing (ANDed with any given before).
  CatalogueRow When(std::function<bool()> condition) &&;
  // Choice and text rows: what follows the command's name, such as "1=" for
  // port 1.
  CatalogueRow Addressed(const std::string& address) &&;
  // Choice rows: the device's value of each item index.
  CatalogueRow Mapped(std::vector<int> atValues) &&;
  // Choice rows: the command is written with this argument instead of the
  // value.
  CatalogueRow Fixed(const std::string& argument) &&;
  // Compared together with every row of the same family.
  CatalogueRow ComparedWith(std::string family) &&;
  // Text rows: the text goes to this sub-address piece.
  CatalogueRow IntoPiece(int piece) &&;
  // The item is written without its ",".
  CatalogueRow Unterminated() &&;
  // Custom rows: a control that shows the value, named by its own caption or
  // by another control's. A radio group or drop-down list shown is also seen
  // (`choices`), so its changes mark the document.
  CatalogueRow Showing(toolkit::Control& control) &&;
  CatalogueRow Showing(toolkit::Control& control, const toolkit::Control& namedBy) &&;
};

// The command a control stands for: the hint it shows, its own or else that of
// the nearest control around it that has one.
std::string CommandName(const toolkit::Control& control);

// Writes its command and `argument` while the box differs from its factory
// state.
CatalogueRow Flag(std::string code, toolkit::CheckBox& box, bool factoryChecked,
                  const std::string& argument);
CatalogueRow Choice(std::string code, ChoiceControl control, int factoryIndex);
// A text in use while its check box is checked.
CatalogueRow Text(std::string code, toolkit::CheckBox& box, toolkit::Edit& edit);
// A text in use while its edit is enabled, whatever its check box (if any)
// says: the enable rules of its page decide.
CatalogueRow EnabledText(std::string code, toolkit::CheckBox* box, toolkit::Edit& edit);
CatalogueRow Custom(std::string code, CustomRow custom);

// A number value of a code list: an optional sign and decimal digits, nothing
// else; raises EConvertError naming the text otherwise.
int ReadInteger(std::string_view raw, const TextDecoder& decode);

void ComposeRow(const CatalogueRow& row, ComposeTarget& target);
// Puts the factory value into the row's controls; its choices are seen there.
void LoadRowFactoryDefault(const CatalogueRow& row);
ValueShape ShapeOf(const CatalogueRow& row);
// Converts a value read for the row; raises EConvertError as the row requires.
ItemValue ParseRowValue(const CatalogueRow& row, std::string_view raw, const TextDecoder& decode);
// Puts a converted value into the row's controls. An index beyond the
// control's items is ignored: a later program version may know more items.
// A drop-down list set from code runs nothing, so what the row puts into its
// lists is seen there; a radio group's handler sees to its own.
void ApplyRowValue(const CatalogueRow& row, const ItemValue& value);

}  // namespace tarnwick::settings
