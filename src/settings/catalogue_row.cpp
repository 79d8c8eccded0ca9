/*
 * Builds and runs the rows of a settings catalogue. Flag, Choice, Text, EnabledText and Custom
 * each make a CatalogueRow whose variant holds the setting's controls and its command name, and
 * the rvalue builder methods refine that row in a chain. ComposeRow, LoadRowFactoryDefault,
 * ParseRowValue and ApplyRowValue each dispatch on the variant through std::visit, with one lambda
 * per kind of row. A row's SeenChoice records are brought back in step with their controls after a
 * factory load and after an applied value.
 */
#include "settings/catalogue_row.h"

#include "toolkit/errors.h"

namespace tarnwick::settings {

namespace {

// Overloaded lambdas for std::visit.
template <class... Fs>
struct Steps : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
Steps(Fs...) -> Steps<Fs...>;

// Maps an item index to the device's number for it. An index outside atValues, or any index when
// atValues is empty, stands for itself, so -1 stays -1.
int AtValue(const ChoiceRow& choice, int index) {
  if (index >= 0 && index < static_cast<int>(choice.atValues.size())) return choice.atValues[index];
  return index;
}

// Appends one code-list item: the two-character code, then the value text, then "," unless the row
// is unterminated. For example, code "2E" with value "2" gives "2E2,".
void WriteItem(const CatalogueRow& row, const std::string& value, ComposeTarget& target) {
  target.codeList += row.code;
  target.codeList += value;
  if (row.terminated) target.codeList += ',';
}

// Records the current index of the row's drop-down lists only, because setting a drop-down list
// from code runs no handler, while a radio group's handler keeps its own record.
void SeeLists(const CatalogueRow& row) {
  for (const SeenChoice& seen : row.choices) {
    if (seen.control.IsDropDown()) seen.last = seen.control.Index();
  }
}

}  // namespace

std::optional<ChoiceControl> ChoiceControl::Of(toolkit::Control& control) {
  if (auto* radio = dynamic_cast<toolkit::RadioGroup*>(&control)) return ChoiceControl(*radio);
  if (auto* combo = dynamic_cast<toolkit::ComboBox*>(&control)) return ChoiceControl(*combo);
  return std::nullopt;
}

toolkit::Control& ChoiceControl::AsControl() const {
  if (radio_) return *radio_;
  return *combo_;
}

std::function<void()>& ChoiceControl::Handler() const {
  return radio_ ? radio_->OnClick : combo_->OnChange;
}

int ChoiceControl::Count() const {
  return static_cast<int>(radio_ ? radio_->Items().size() : combo_->Items().size());
}

void ChoiceControl::Select(int index) const {
  if (radio_) {
    radio_->SetItemIndex(index);
  } else {
    combo_->SetItemIndex(index);
  }
}

CatalogueRow CatalogueRow::When(std::function<bool()> condition) && {
  if (when) {
    when = [first = std::move(when), second = std::move(condition)] { return first() && second(); };
  } else {
    when = std::move(condition);
  }
  return std::move(*this);
}

CatalogueRow CatalogueRow::Addressed(const std::string& address) && {
  if (auto* choice = std::get_if<ChoiceRow>(&setting)) {
    choice->command += address;
  } else {
    std::get<TextRow>(setting).command += address;
  }
  return std::move(*this);
}

CatalogueRow CatalogueRow::Mapped(std::vector<int> atValues) && {
  // std::get throws std::bad_variant_access when the row is not a choice row; IntoPiece keeps the
  // same rule for text rows.
  std::get<ChoiceRow>(setting).atValues = std::move(atValues);
  return std::move(*this);
}

CatalogueRow CatalogueRow::Fixed(const std::string& argument) && {
  auto& choice = std::get<ChoiceRow>(setting);
  // The fragment is built from the command as it stands now, so Addressed must come before Fixed
  // if the address is to appear in the fragment.
  choice.fixedFragment = choice.command + argument;
  return std::move(*this);
}

CatalogueRow CatalogueRow::ComparedWith(std::string name) && {
  family = std::move(name);
  return std::move(*this);
}

CatalogueRow CatalogueRow::IntoPiece(int piece) && {
  std::get<TextRow>(setting).piece = piece;
  return std::move(*this);
}

CatalogueRow CatalogueRow::Unterminated() && {
  terminated = false;
  return std::move(*this);
}

CatalogueRow CatalogueRow::Showing(toolkit::Control& control) && {
  return std::move(*this).Showing(control, control);
}

CatalogueRow CatalogueRow::Showing(toolkit::Control& control, const toolkit::Control& namedBy) && {
  shown.push_back({&control, &namedBy, {}, {}});
  if (const auto choice = ChoiceControl::Of(control)) choices.emplace_back(*choice);
  return std::move(*this);
}

std::string CommandName(const toolkit::Control& control) {
  // Walks up the parent chain and stops at the first non-empty hint. A control with no hint
  // anywhere in its chain gives an empty command.
  for (const toolkit::Control* c = &control; c; c = c->Parent()) {
    if (!c->Hint().empty()) return c->Hint();
  }
  return {};
}

namespace {

template <class Setting>
CatalogueRow Row(std::string code, Setting setting) {
  CatalogueRow row;
  row.code = std::move(code);
  row.setting = std::move(setting);
  return row;
}

}  // namespace

CatalogueRow Flag(std::string code, toolkit::CheckBox& box, bool factoryChecked,
                  const std::string& argument) {
  // The fragment is fixed when the row is built: the command name read from the box's hint,
  // followed by the argument.
  return Row(std::move(code), FlagRow{&box, factoryChecked, CommandName(box) + argument})
      .Showing(box);
}

CatalogueRow Choice(std::string code, ChoiceControl control, int factoryIndex) {
  toolkit::Control& shown = control.AsControl();
  return Row(std::move(code), ChoiceRow{control, CommandName(shown), factoryIndex, {}, {}})
      .Showing(shown);
}

namespace {

CatalogueRow TextIn(std::string code, toolkit::CheckBox* box, toolkit::Edit& edit,
                    std::function<bool()> inUse) {
  CatalogueRow row = Row(std::move(code), TextRow{box, &edit, CommandName(edit), std::move(inUse)});
  // The edit is named by the box that switches it on.
  if (!box) return std::move(row).Showing(edit);
  return std::move(row).Showing(*box).Showing(edit, *box);
}

}  // namespace

CatalogueRow Text(std::string code, toolkit::CheckBox& box, toolkit::Edit& edit) {
  toolkit::CheckBox* switchBox = &box;
  return TextIn(std::move(code), switchBox, edit, [switchBox] { return switchBox->Checked(); });
}

CatalogueRow EnabledText(std::string code, toolkit::CheckBox* box, toolkit::Edit& edit) {
  toolkit::Edit* shown = &edit;
  return TextIn(std::move(code), box, edit, [shown] { return shown->Enabled(); });
}

CatalogueRow Custom(std::string code, CustomRow custom) {
  return Row(std::move(code), std::move(custom));
}

int ReadInteger(std::string_view raw, const TextDecoder& decode) {
  try {
    return toolkit::StrToInt(std::string(raw));
  } catch (const toolkit::EConvertError&) {
    // The message shows the text as the user would read it.
    throw toolkit::EConvertError(decode(raw));
  }
}

void ComposeRow(const CatalogueRow& row, ComposeTarget& target) {
  // A row with no condition always composes. A row whose condition fails writes nothing to either
  // text.
  if (row.when && !row.when()) return;
  std::visit(Steps{
                 [&](const FlagRow& flag) {
                   const bool checked = flag.box->Checked();
                   // A flag at its factory state writes nothing. Otherwise the same fragment goes
                   // to the command text whichever way the box differs, and the code list holds
                   // "1" or "0".
                   if (checked == flag.factoryChecked) return;
                   target.commandText += flag.fragment;
                   WriteItem(row, checked ? "1" : "0", target);
                 },
                 [&](const ChoiceRow& choice) {
                   const int index = choice.control.Index();
                   // Compared as the decimal texts the device would receive.
                   const std::string value = std::to_string(AtValue(choice, index));
                   // For the receive speed, factory index 6 maps to 14, so selecting index 6
                   // writes nothing while index 2 writes 7.
                   if (value == std::to_string(AtValue(choice, choice.factoryIndex))) return;
                   // With a fixed fragment, every non-factory index writes the same text; without
                   // one, the command is followed by the device's value.
                   target.commandText +=
                       choice.fixedFragment.empty() ? choice.command + value : choice.fixedFragment;
                   // The code list keeps the item index rather than the device's value, because
                   // the index is what ParseRowValue reads back. Index 2 of a speed choice sends 7
                   // in the command text but writes "2" here.
                   WriteItem(row, std::to_string(index), target);
                 },
                 [&](const TextRow& text) {
                   if (!text.inUse()) return;
                   const std::string fragment = text.command + text.edit->Text();
                   // A row given a piece needs a target whose subAddressCommand is set and a piece
                   // from 0 to 7.
                   if (text.piece < 0) {
                     target.commandText += fragment;
                   } else {
                     // A sub-address travels in a piece of its own, apart
                     // from the command text.
                     (*target.subAddressCommand)[text.piece] = fragment;
                   }
                   WriteItem(row, text.edit->Text(), target);
                 },
                 [&](const CustomRow& custom) { custom.compose(target); },
             },
             row.setting);
}

void LoadRowFactoryDefault(const CatalogueRow& row) {
  std::visit(Steps{
                 [](const FlagRow& flag) { flag.box->SetChecked(flag.factoryChecked); },
                 [&](const ChoiceRow& choice) {
                   // Seen there first: a radio group's handler then finds no change.
                   for (const SeenChoice& seen : row.choices)
                     seen.last = choice.factoryIndex;
                   choice.control.Select(choice.factoryIndex);
                 },
                 [](const TextRow& text) {
                   if (text.box) text.box->SetChecked(false);
                   text.edit->SetText("");
                 },
                 [](const CustomRow& custom) { custom.loadFactoryDefault(); },
             },
             row.setting);
  // Every seen choice is re-read afterwards, so those of flag, text and custom rows, which the
  // choice branch never touches, also match their controls.
  for (const SeenChoice& seen : row.choices)
    seen.last = seen.control.Index();
}

ValueShape ShapeOf(const CatalogueRow& row) {
  // Flag and choice rows take exactly one character after their code, text rows run to the next
  // comma, and a custom row declares its own shape.
  if (std::holds_alternative<TextRow>(row.setting)) return ValueShape::kText;
  if (const auto* custom = std::get_if<CustomRow>(&row.setting)) return custom->shape;
  return ValueShape::kOneChar;
}

ItemValue ParseRowValue(const CatalogueRow& row, std::string_view raw, const TextDecoder& decode) {
  return std::visit(Steps{
                        [&](const FlagRow&) {
                          // Only "0" clears a flag; any other character, digit or not, checks it.
                          return ItemValue{raw == "0" ? 0 : 1, {}};
                        },
                        [&](const ChoiceRow&) {
                          // A choice value is one decimal digit, so a code list can name only
                          // indexes 0 to 9; anything else raises with the decoded text.
                          if (raw.size() != 1 || raw[0] < '0' || raw[0] > '9') {
                            throw toolkit::EConvertError(decode(raw));
                          }
                          return ItemValue{raw[0] - '0', {}};
                        },
                        [&](const TextRow&) {
                          return ItemValue{0, decode(raw)};
                        },
                        [&](const CustomRow& custom) { return custom.parse(raw, decode); },
                    },
                    row.setting);
}

void ApplyRowValue(const CatalogueRow& row, const ItemValue& value) {
  std::visit(Steps{
                 [&](const FlagRow& flag) { flag.box->SetChecked(value.number != 0); },
                 [&](const ChoiceRow& choice) {
                   // An index from ParseRowValue is 0 to 9, so only the upper bound is tested; an
                   // index at or beyond Count leaves the control as it was.
                   if (value.number >= choice.control.Count()) return;
                   choice.control.Select(value.number);
                   SeeLists(row);
                 },
                 [&](const TextRow& text) {
                   // The check box first: its handler enables the edit.
                   if (text.box) text.box->SetChecked(true);
                   text.edit->SetText(value.text);
                 },
                 [&](const CustomRow& custom) {
                   // The custom steps set their controls from code, so the row's drop-down lists
                   // are seen after they run.
                   custom.apply(value);
                   SeeLists(row);
                 },
             },
             row.setting);
}

}  // namespace tarnwick::settings
