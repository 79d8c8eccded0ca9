#pragma once

#include <QString>

#include "toolkit/dialogs.h"

class QFileDialog;

namespace tarnwick::qt {

// Real message boxes and file dialogs, with the program's own button texts.
class QtDialogs : public toolkit::Dialogs {
 public:
  toolkit::MsgResult MessageBox(const std::string& text, const std::string& caption,
                                toolkit::MsgIcon icon, toolkit::MsgButtons buttons) override;
  std::optional<std::string> FileDialog(const toolkit::FileDialogRequest& request) override;
};

// Gives a file dialog what the request asks for; QtDialogs shows it then.
void SetUpFileDialog(QFileDialog& dialog, const toolkit::FileDialogRequest& request);

// The Qt form of a filter written as "description|pattern|description|pattern".
QString QtNameFilters(const std::string& filter);

}  // namespace tarnwick::qt
