#include "cli/document_session.h"

#include <algorithm>

namespace tarnwick::cli {

bool OpenDocument(HeadlessSession& session, const std::string& path) {
  const size_t before = session.BoxCount();
  session.Dialogs().ChooseNext(path);
  session.Main().Open1->UserClick();
  // Every box goes to standard error; only an error box means the file did
  // not open. The box telling of values Open had to change is no error.
  const auto& boxes = session.Dialogs().Boxes();
  const bool refused = std::any_of(boxes.begin() + static_cast<std::ptrdiff_t>(before), boxes.end(),
                                   [](const toolkit::ScriptedDialogs::Shown& box) {
                                     return box.icon == toolkit::MsgIcon::kError;
                                   });
  session.ReportBoxes();
  return !refused && session.Main().DocumentPath == path;
}

bool SaveThrough(HeadlessSession& session, toolkit::MenuItem& item, const std::string& path) {
  session.Dialogs().ChooseNext(path);
  item.UserClick();
  return !session.ReportBoxes();
}

std::string OnlyFile(const ParsedArgs& parsed, const char* command) {
  if (parsed.positionals.size() != 1) {
    throw UsageError(std::string(command) + " needs exactly one settings file");
  }
  return parsed.positionals[0];
}

}  // namespace tarnwick::cli
