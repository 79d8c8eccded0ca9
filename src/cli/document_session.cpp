#include "cli/document_session.h"

namespace tarnwick::cli {

bool OpenDocument(HeadlessSession& session, const std::string& path) {
  session.Dialogs().ChooseNext(path);
  session.Main().Open1->UserClick();
  return !session.ReportBoxes() && session.Main().DocumentPath == path;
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
