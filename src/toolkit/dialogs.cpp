#include "toolkit/dialogs.h"

#include <iostream>

namespace tarnwick::toolkit {

MsgResult ScriptedDialogs::MessageBox(const std::string& text, const std::string& caption,
                                      MsgIcon icon, MsgButtons buttons) {
  boxes_.push_back({text, caption, icon, buttons});
  if (echo_) std::cerr << caption << ": " << text << "\n";
  if (!answers_.empty()) {
    MsgResult result = answers_.front();
    answers_.erase(answers_.begin());
    return result;
  }
  switch (buttons) {
    case MsgButtons::kOk:
      return MsgResult::kOk;
    case MsgButtons::kYesNo:
      return MsgResult::kNo;
    default:
      return MsgResult::kCancel;
  }
}

std::optional<std::string> ScriptedDialogs::FileDialog(const FileDialogRequest& request) {
  fileRequests_.push_back(request);
  if (files_.empty()) return std::nullopt;
  auto path = files_.front();
  files_.erase(files_.begin());
  return path;
}

}  // namespace tarnwick::toolkit
