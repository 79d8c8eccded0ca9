// The AT command export of the file menu. It is not a document command: the
// document's name, title and changed state stay as they are.
#include "app/main_form.h"
#include "app/setting_titles.h"
#include "files/at_command_file.h"
#include "files/cp932.h"

namespace tarnwick::app {

void TFormSetDA128::ATSaveAs1Click() {
  toolkit::FileDialogRequest& settings = SaveDialogFile.Settings();
  // The dialog is the one Save As uses, so it must say what is being saved.
  settings.title = "ATコマンドファイルの保存";
  settings.filter = std::string("DA128 AT Command (*.AT)|*.AT|") + toolkit::kAllFilesFilter;
  settings.defaultExt = "AT";
  settings.fileName = "*.AT";
  if (!SaveDialogFile.Execute()) return;
  const std::string target = SaveDialogFile.FileName();
  settings::ComposerOutputs composed;
  ComposeSettings(composed);
  try {
    files::WriteAtCommandFile(SaveLoadArea, target, composed);
  } catch (const files::EEncodingError& e) {
    throw files::EEncodingError(e.Character(), SettingHolding(*this, e.Character()));
  }
}

}  // namespace tarnwick::app
