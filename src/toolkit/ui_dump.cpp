#include "toolkit/ui_dump.h"

#include "toolkit/control.h"

namespace tarnwick::toolkit {

// Tabs and line ends inside a field would break the one-line format.
static std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void DumpControlTree(const Control& root, std::ostream& out) {
  std::string items;
  for (const auto& item : root.ItemTexts()) {
    if (!items.empty()) items += " | ";
    items += item;
  }
  out << Escape(root.Path()) << '\t' << root.Kind() << '\t' << Escape(root.Caption()) << '\t'
      << Escape(items) << '\t' << Escape(root.Hint()) << '\t' << (root.Enabled() ? 1 : 0) << '\t'
      << Escape(root.ValueText()) << '\n';
  for (const auto& child : root.Children())
    DumpControlTree(*child, out);
}

}  // namespace tarnwick::toolkit
