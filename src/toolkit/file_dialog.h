#pragma once

#include <string>

#include "toolkit/dialogs.h"

namespace tarnwick::toolkit {

class Application;

// The filter entry that lets every file through. On Linux that is "*": "*.*"
// would hide every name without a dot. The dialog takes the patterns from the
// brackets it shows, so the description says "*" too.
inline constexpr const char* kAllFilesFilter = "すべてのファイル (*)|*";

// An open or save dialog that remembers its settings between uses (the folder
// and file last chosen, the filter); Execute asks the user through Dialogs.
class FileDialog {
 public:
  FileDialog(Application& app, std::string name, bool save);

  const std::string& Name() const { return name_; }
  FileDialogRequest& Settings() { return settings_; }
  const FileDialogRequest& Settings() const { return settings_; }
  const std::string& FileName() const { return settings_.fileName; }

  // True when the user chose a file; FileName() is then its full path.
  bool Execute();

 private:
  Application& app_;
  std::string name_;
  FileDialogRequest settings_;
};

}  // namespace tarnwick::toolkit
