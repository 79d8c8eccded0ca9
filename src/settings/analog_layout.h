#pragma once

#include <string>
#include <vector>

#include "toolkit/toolkit.h"

// Small builders the analog pages share: each makes one control, places it and
// gives it its hint and starting value.
namespace tarnwick::settings::layout {

using Items = std::vector<std::string>;

// The digit of a port, a route or an entry as it appears in names.
std::string Digit(int n);

toolkit::Label& MakeLabel(toolkit::Control& parent, const std::string& name,
                          const std::string& caption, int left, int top, int width,
                          int height = 14);
toolkit::CheckBox& MakeCheck(toolkit::Control& parent, const std::string& name,
                             const std::string& caption, bool checked, const std::string& hint,
                             int left, int top, int width);
// Radio groups are as tall as their items need.
toolkit::RadioGroup& MakeRadio(toolkit::Control& parent, const std::string& name,
                               const std::string& caption, Items items, int index,
                               const std::string& hint, int left, int top, int width);
int RadioHeight(int items);
toolkit::ComboBox& MakeList(toolkit::Control& parent, const std::string& name, Items items,
                            int index, const std::string& hint, int left, int top, int width);
toolkit::GroupBox& MakeGroup(toolkit::Control& parent, const std::string& name,
                             const std::string& caption, const std::string& hint, int left, int top,
                             int width, int height);
// A number or sub-address edit: input method off, no control characters, and
// disabled in the menu colour until its check box enables it.
toolkit::Edit& MakeNumberEdit(toolkit::Control& parent, const std::string& name, int maxLength,
                              const std::string& hint, int left, int top, int width);

// Enabled edits have the window background, disabled ones the menu colour.
void SetUsable(toolkit::Control& edit, bool usable);
// Ring-pattern group boxes grey their caption while disabled.
void SetGroupUsable(toolkit::GroupBox& group, bool usable);

}  // namespace tarnwick::settings::layout
