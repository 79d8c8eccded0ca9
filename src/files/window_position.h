#pragma once

#include <string>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/screens.h"
#include "toolkit/text_buffer.h"

namespace tarnwick::files {

// Moves the window to the left and top edges kept in the position file. A
// missing file is the normal first start and changes nothing; an unreadable
// file or a line that is not an integer raises, and the window stays where it
// is (it moves only when both lines convert). Extra lines are ignored.
// A position that would leave the title bar on none of the screen areas (a
// file from another monitor layout) is dropped without a word, so the window
// stays where it is; with no areas known every position is taken.
void LoadWindowPosition(toolkit::TextBuffer& buffer, const std::string& path, toolkit::Form& form,
                        const std::vector<toolkit::ScreenRect>& screenAreas = {});

// Writes the window's left and top edges, one per line, making the file's
// folder first when it is missing (the per-user configuration folder is made
// only once there is something to keep in it).
void SaveWindowPosition(toolkit::TextBuffer& buffer, const std::string& path,
                        const toolkit::Form& form);

}  // namespace tarnwick::files
