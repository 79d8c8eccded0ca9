#pragma once

#include <string>

#include "toolkit/form.h"
#include "toolkit/text_buffer.h"

namespace tarnwick::files {

// Moves the window to the left and top edges kept in the position file. A
// missing file is the normal first start and changes nothing; an unreadable
// file or a line that is not an integer raises, and the window stays where it
// is (it moves only when both lines convert). Extra lines are ignored.
void LoadWindowPosition(toolkit::TextBuffer& buffer, const std::string& path, toolkit::Form& form);

// Writes the window's left and top edges, one per line.
void SaveWindowPosition(toolkit::TextBuffer& buffer, const std::string& path,
                        const toolkit::Form& form);

}  // namespace tarnwick::files
