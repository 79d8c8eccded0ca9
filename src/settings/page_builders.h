#pragma once

#include <string>
#include <vector>

#include "toolkit/toolkit.h"

// Small builders both halves share: each makes one control, places it and
// gives it its hint. Values come later, from the catalogue rows.
namespace tarnwick::settings::layout {

using Items = std::vector<std::string>;

toolkit::Label& MakeLabel(toolkit::Control& parent, const std::string& name,
                          const std::string& caption, int left, int top, int width,
                          int height = 14);
toolkit::CheckBox& MakeCheck(toolkit::Control& parent, const std::string& name,
                             const std::string& caption, const std::string& hint, int left, int top,
                             int width);
// Radio groups are as tall as their items need unless told otherwise.
toolkit::RadioGroup& MakeRadio(toolkit::Control& parent, const std::string& name,
                               const std::string& caption, Items items, const std::string& hint,
                               int left, int top, int width, int height = 0);
int RadioHeight(int items);
toolkit::ComboBox& MakeList(toolkit::Control& parent, const std::string& name, Items items,
                            const std::string& hint, int left, int top, int width);
// A drop-down list with its caption above it; the label carries the list's
// hint too.
toolkit::ComboBox& MakeLabelledList(toolkit::Control& parent, toolkit::Label*& label,
                                    const std::string& name, const std::string& caption,
                                    Items items, const std::string& hint, int left, int top,
                                    int width);
toolkit::GroupBox& MakeGroup(toolkit::Control& parent, const std::string& name,
                             const std::string& caption, const std::string& hint, int left, int top,
                             int width, int height);
// A number or sub-address edit: no control characters or commas, and
// disabled in the menu colour until its check box enables it.
toolkit::Edit& MakeNumberEdit(toolkit::Control& parent, const std::string& name, int maxLength,
                              bool imeOff, const std::string& hint, int left, int top, int width);

// Enabled edits have the window background, disabled ones the menu colour.
void SetUsable(toolkit::Control& edit, bool usable);
// Group boxes that wait for another setting grey their caption while
// disabled.
void SetGroupUsable(toolkit::GroupBox& group, bool usable);

}  // namespace tarnwick::settings::layout
