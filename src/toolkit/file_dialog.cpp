#include "toolkit/file_dialog.h"

#include "toolkit/application.h"

namespace tarnwick::toolkit {

FileDialog::FileDialog(Application& app, std::string name, bool save)
    : app_(app), name_(std::move(name)) {
  settings_.save = save;
}

bool FileDialog::Execute() {
  auto chosen = app_.GetDialogs().FileDialog(settings_);
  if (!chosen) return false;
  settings_.fileName = *chosen;
  return true;
}

}  // namespace tarnwick::toolkit
