// The document commands of the main window: New, Open, Save and Save As, the
// save-changes prompt and the window title that names the document.
#include "app/document_title.h"
#include "app/main_form.h"
#include "app/opened_changes.h"
#include "app/setting_titles.h"
#include "files/cp932.h"
#include "toolkit/native_path.h"

namespace tarnwick::app {

using namespace toolkit;

namespace {}  // namespace

void TFormSetDA128::WireDocumentCommands() {
  SpeedButtonNew->OnClick = [this] { SpeedButtonNewClick(); };
  SpeedButtonOpen->OnClick = [this] { SpeedButtonOpenClick(); };
  SpeedButtonSave->OnClick = [this] { SpeedButtonSaveClick(); };
  New1->OnClick = [this] { SpeedButtonNewClick(); };
  Open1->OnClick = [this] { SpeedButtonOpenClick(); };
  Save1->OnClick = [this] { SpeedButtonSaveClick(); };
  SaveAs1->OnClick = [this] { SaveAs1Click(); };
}

void TFormSetDA128::RefreshDisplayName() {
  DisplayName = DocumentPath.empty() ? std::string(kUntitled) : DocumentName;
}

void TFormSetDA128::ExtractDocumentName() {
  if (DocumentPath.empty()) {
    DocumentName = kUntitled;
    return;
  }
  // The system's own separators: a Windows path may use backslashes as well as "/".
  DocumentName = toolkit::Utf8Path(toolkit::NativePath(DocumentPath).filename());
}

MsgResult TFormSetDA128::AskToSaveChanges() {
  return App().GetDialogs().MessageBox(DisplayName + " は更新されています。保存しますか?", "確認",
                                       MsgIcon::kQuestion, MsgButtons::kYesNoCancel);
}

void TFormSetDA128::ShowSavedDocument() {
  SettingsChanged = 0;
  ExtractDocumentName();
  DisplayName = DocumentName;
  SetTitles(DocumentTitle(DocumentName));
}

files::SettingsFileTables TFormSetDA128::ReadTables() const {
  const settings::AnalogPages& analog = *analog_;
  return {data_->ReadTable(), [&analog](int fileVersion) -> const settings::CodeTable& {
            return analog.ReadTable(fileVersion);
          }};
}

void TFormSetDA128::WriteSettingsFile(const std::string& path) {
  settings::ComposerOutputs composed;
  ComposeSettings(composed);
  try {
    files::WriteSettingsFile(SaveLoadArea, path, composed.DataCodeList, composed.AnalogCodeList);
  } catch (const files::EEncodingError& e) {
    // Said so that the user can find the setting and mend it.
    throw files::EEncodingError(e.Character(), SettingHolding(*this, e.Character()));
  }
}

bool TFormSetDA128::EditsMayBeLeft() {
  RefreshDisplayName();
  if (!SettingsChanged) return true;
  switch (AskToSaveChanges()) {
    case MsgResult::kNo:
      return true;
    case MsgResult::kYes:
      // The user asked for the edits to be kept: without a save that worked,
      // the command that asked would throw them away.
      SpeedButtonSaveClick();
      return SaveSucceeded != 0;
    default:
      return false;
  }
}

void TFormSetDA128::SpeedButtonNewClick() {
  if (!EditsMayBeLeft()) return;
  ShowUntitledDocument();
}

void TFormSetDA128::ShowUntitledDocument() {
  LoadFactoryDefaults();
  SettingsChanged = 0;
  DocumentPath.clear();
  DisplayName = kUntitled;
  SetTitles(DocumentTitle(kUntitled));
}

void TFormSetDA128::SpeedButtonOpenClick() {
  if (!EditsMayBeLeft()) return;
  if (!OpenDialogFile.Execute()) return;
  OpenDocument(OpenDialogFile.FileName());
}

void TFormSetDA128::OpenDocument(const std::string& path) {
  const files::SettingsFileTables tables = ReadTables();
  // Read and check the whole file before touching anything: a file that
  // fails half-way must not leave a mixture behind that the next Save would
  // write over a file the user never meant to change.
  const files::SettingsFileContent content = files::ReadSettingsFile(SaveLoadArea, path, tables);
  std::vector<files::AlteredText> altered;
  try {
    LoadFactoryDefaults();
    altered = files::ApplySettingsFile(content, tables);
  } catch (const std::bad_alloc&) {
    // Half applied, the settings are neither the old document nor this file: nothing that a
    // Save could write over either of them may stay.
    ShowUntitledDocument();
    throw toolkit::EFOutOfMemoryError(path);
  }
  DocumentPath = path;
  ShowSavedDocument();
  const OpenedChangesBox changes = DescribeOpenedChanges(*this, path, altered);
  if (changes.text.empty()) return;
  // The settings no longer say what the file says: closing must offer to
  // save, and the title says so while the box tells why.
  MarkSettingsChanged();
  App().GetDialogs().MessageBox(changes.text, changes.caption, changes.icon, MsgButtons::kOk);
}

void TFormSetDA128::SpeedButtonSaveClick() {
  // Stays 0 unless this save gets through, whatever an earlier one did.
  SaveSucceeded = 0;
  if (DocumentPath.empty()) {
    SaveAs1Click();
    return;
  }
  WriteSettingsFile(DocumentPath);
  ShowSavedDocument();
  SaveSucceeded = 1;
}

void TFormSetDA128::SaveAs1Click() {
  // The export shares this dialog and sets its own title and filter, so set
  // ours again.
  FileDialogRequest& settings = SaveDialogFile.Settings();
  settings.title.clear();
  settings.filter = std::string("Tarnwick (*.TWK)|*.TWK|") + kAllFilesFilter;
  settings.defaultExt = "TWK";
  settings.fileName = "*.TWK";
  if (!SaveDialogFile.Execute()) {
    SaveSucceeded = 0;
    return;
  }
  const std::string path = SaveDialogFile.FileName();
  // The document takes the new name only once the file is written: a failed
  // Save As leaves it as it was.
  WriteSettingsFile(path);
  DocumentPath = path;
  SaveSucceeded = 1;
  ShowSavedDocument();
}

}  // namespace tarnwick::app
