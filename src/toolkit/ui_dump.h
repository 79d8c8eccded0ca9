#pragma once

#include <ostream>

namespace tarnwick::toolkit {

class Control;

// One line per control, tab-separated: path, kind, caption, items joined by
// " | ", hint, enabled (1/0), value. Tools read this format; keep it stable.
void DumpControlTree(const Control& root, std::ostream& out);

}  // namespace tarnwick::toolkit
