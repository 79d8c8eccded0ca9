/*
 * Creates single controls under a parent, sizes and places them and gives them their hints; no
 * control gets a value here. Check boxes are 18 high, lists and edits 20, labels 14 by default,
 * and radio groups size to their items when given no height. Number edits start disabled, and
 * SetUsable and SetGroupUsable pair each enabled state with its colour, so state and look change
 * together.
 */
#include "settings/page_builders.h"

namespace tarnwick::settings::layout {

using namespace toolkit;

namespace {

constexpr int kRowHeight = 17;
// A radio group is a 22-pixel frame plus 17 per item: three items give 22 + 3 × 17 = 73.
constexpr int kRadioFrame = 22;

}  // namespace

Label& MakeLabel(Control& parent, const std::string& name, const std::string& caption, int left,
                 int top, int width, int height) {
  Label& label = parent.Add<Label>(name, caption);
  label.SetBounds(left, top, width, height);
  return label;
}

CheckBox& MakeCheck(Control& parent, const std::string& name, const std::string& caption,
                    const std::string& hint, int left, int top, int width) {
  CheckBox& box = parent.Add<CheckBox>(name, caption);
  box.SetBounds(left, top, width, 18);
  box.SetHint(hint);
  return box;
}

int RadioHeight(int items) {
  return kRadioFrame + items * kRowHeight;
}

RadioGroup& MakeRadio(Control& parent, const std::string& name, const std::string& caption,
                      Items items, const std::string& hint, int left, int top, int width,
                      int height) {
  if (height == 0) height = RadioHeight(static_cast<int>(items.size()));
  RadioGroup& group = parent.Add<RadioGroup>(name, caption, std::move(items));
  group.SetBounds(left, top, width, height);
  group.SetHint(hint);
  return group;
}

ComboBox& MakeList(Control& parent, const std::string& name, Items items, const std::string& hint,
                   int left, int top, int width) {
  ComboBox& list = parent.Add<ComboBox>(name, std::move(items));
  list.SetBounds(left, top, width, 20);
  list.SetHint(hint);
  return list;
}

ComboBox& MakeLabelledList(Control& parent, Label*& label, const std::string& name,
                           const std::string& caption, Items items, const std::string& hint,
                           int left, int top, int width) {
  // The label is named "Label" + name and sits at top; the list goes 16 below, just under the
  // 14-high label, and both carry the hint.
  label = &MakeLabel(parent, "Label" + name, caption, left, top, width);
  label->SetHint(hint);
  return MakeList(parent, name, std::move(items), hint, left, top + 16, width);
}

GroupBox& MakeGroup(Control& parent, const std::string& name, const std::string& caption,
                    const std::string& hint, int left, int top, int width, int height) {
  GroupBox& group = parent.Add<GroupBox>(name, caption);
  group.SetBounds(left, top, width, height);
  group.SetHint(hint);
  return group;
}

Edit& MakeNumberEdit(Control& parent, const std::string& name, int maxLength, bool imeOff,
                     const std::string& hint, int left, int top, int width) {
  Edit& edit = parent.Add<Edit>(name);
  edit.SetBounds(left, top, width, 20);
  edit.SetMaxLength(maxLength);
  edit.SetImeOff(imeOff);
  edit.SetRefuse(Refuse::kControlCharsAndCommas);
  edit.SetHint(hint);
  // Starts disabled in the menu colour until a check box handler, such as the one PageKit wires
  // for a text row, calls SetUsable.
  SetUsable(edit, false);
  return edit;
}

void SetUsable(Control& edit, bool usable) {
  edit.SetEnabled(usable);
  edit.SetColor(usable ? Color::kWindow : Color::kMenu);
}

void SetGroupUsable(GroupBox& group, bool usable) {
  group.SetEnabled(usable);
  group.SetFontColor(usable ? Color::kBlack : Color::kGray);
}

}  // namespace tarnwick::settings::layout
