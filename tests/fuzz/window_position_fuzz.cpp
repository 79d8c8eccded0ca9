// Reads arbitrary bytes as the window-position file into a form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/window_position.h"
#include "fuzz_support.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::InputFile input("TARNWK.INI");
  static toolkit::ScriptedDialogs dialogs;
  static toolkit::ManualDispatcher dispatcher;
  static toolkit::Application app(dialogs, dispatcher);
  static toolkit::Form form(app, "Form");
  static toolkit::TextBuffer buffer;

  // Somewhere no file could put it, so a move is always seen.
  form.SetLeft(-123457);
  form.SetTop(-765432);
  input.Write({reinterpret_cast<const char*>(data), size});
  try {
    files::LoadWindowPosition(buffer, input.Path(), form);
  } catch (const toolkit::EConvertError&) {
    // The window moves only when both lines convert.
    fuzz::Require(form.Left() == -123457 && form.Top() == -765432,
                  "a position file that does not convert moved the window");
    return 0;
  }
  // What was read is what the next start will read back.
  const std::string again = (input.Folder() / "again.INI").string();
  toolkit::Form copy(app, "Copy");
  files::SaveWindowPosition(buffer, again, form);
  files::LoadWindowPosition(buffer, again, copy);
  fuzz::Require(copy.Left() == form.Left() && copy.Top() == form.Top(),
                "a saved position reads back differently");
  return 0;
}
