#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/program_directory.h"
#include "comm/device_link.h"
#include "files/settings_file.h"
#include "settings/analog_pages.h"
#include "settings/composer_outputs.h"
#include "settings/data_pages.h"
#include "settings/settings_host.h"
#include "toolkit/toolkit.h"

namespace tarnwick::transfer {
class TFormSendDA128;
}

namespace tarnwick::app {

class TFormDA128Version;
class TFormPortAssignment;

// The main window: the settings pages, the tool bar, the menus, and the shell
// state of the document being edited.
class TFormSetDA128 : public toolkit::Form, public settings::SettingsHost {
 public:
  TFormSetDA128(toolkit::Application& app, ProgramPlaces places);
  ~TFormSetDA128() override;

  // The creation handler: runs once, right after the window is built.
  void FormSetDA128Create(const std::vector<std::string>& args);
  void SetVersionForm(TFormDA128Version* form) { versionForm_ = form; }
  void SetPortAssignmentForm(TFormPortAssignment* form) { portAssignmentForm_ = form; }
  // The send dialog that the tool bar's send button opens.
  void SetSendForm(transfer::TFormSendDA128* form);

  void MarkSettingsChanged() override;
  void MarkSettingsChangedQuietly() override { SettingsChanged = 1; }
  void DialSendTimeArrowsUsed(int port) override;
  toolkit::PopupMenu* DiscernmentActionMenu() override { return PopupMenuDiscernmentAction; }
  void LoadFactoryDefaults();
  void ComposeSettings(settings::ComposerOutputs& out) const;

  // Handlers.
  void FormSetDA128Close(toolkit::CloseAction& action);
  void DA128Close();
  void About1Click();
  void PortAssignment1Click();
  void SendDA128Click();

  // Document commands.
  void SpeedButtonNewClick();
  void SpeedButtonOpenClick();
  // Open after its dialog: reads and checks the whole file, then makes it the
  // document. Start-up opens a file named on the command line through here.
  // A text value the settings could not take as the file gave it is told in
  // one box, and the document is marked changed.
  void OpenDocument(const std::string& path);
  void SpeedButtonSaveClick();
  void SaveAs1Click();
  void ATSaveAs1Click();
  // The factory settings as an unsaved, unnamed document, as New makes it.
  void ShowUntitledDocument();
  // DocumentName := the part of DocumentPath after its last "/".
  void ExtractDocumentName();

  // Shell state.
  int SettingsChanged = 0;
  int SaveSucceeded = 0;
  int DialSendTime1UDFirst = 0;
  int DialSendTime2UDFirst = 0;
  // The port named by a "/1".."/4" switch at start-up, 0 for none
  // (app/startup_arguments.h).
  int StartupPort = 0;

  // Document state.
  std::string DocumentPath;
  std::string DocumentName;
  std::string DisplayName;

  toolkit::TextBuffer SaveLoadArea;
  const ProgramPlaces& Places() const { return places_; }

  // The frame's controls.
  toolkit::Dock* DockMain;
  toolkit::ToolBar* ToolbarMain;
  toolkit::ToolButton* SpeedButtonNew;
  toolkit::ToolButton* SpeedButtonOpen;
  toolkit::ToolButton* SpeedButtonSave;
  toolkit::ComboBox* ComboBoxComm;
  toolkit::ToolButton* SpeedButtonSetDA128;
  toolkit::PageControl* PageSetDA128;
  toolkit::TabSheet* TabSetData;
  toolkit::TabSheet* TabSetAnalog;
  toolkit::PageControl* PageSetData;
  toolkit::PageControl* PageSetAnalog;
  std::array<toolkit::TabSheet*, 5> TabData;
  std::array<toolkit::TabSheet*, 11> TabAnalog;
  toolkit::StatusBar* StatusBarSetDA128;
  toolkit::MainMenu* DA128Menu;
  toolkit::MenuItem* File1;
  toolkit::MenuItem* New1;
  toolkit::MenuItem* Open1;
  toolkit::MenuItem* Save1;
  toolkit::MenuItem* SaveAs1;
  toolkit::MenuItem* ATSaveAs1;
  toolkit::MenuItem* Exit1;
  toolkit::MenuItem* Test1;
  toolkit::MenuItem* LEDTest1;
  toolkit::MenuItem* RAMTest1;
  toolkit::MenuItem* FarmwareTest1;
  toolkit::MenuItem* STPointTest1;
  toolkit::MenuItem* PortAssignment1;
  toolkit::MenuItem* Help1;
  toolkit::MenuItem* About1;
  toolkit::PopupMenu* PopupMenuDiscernmentAction;
  toolkit::FileDialog OpenDialogFile;
  toolkit::FileDialog SaveDialogFile;

  // CommMain, the identification and the self-tests.
  comm::DeviceLink& Device() { return *device_; }
  settings::DataPages& Data() { return *data_; }
  const settings::DataPages& Data() const { return *data_; }
  settings::AnalogPages& Analog() { return *analog_; }
  const settings::AnalogPages& Analog() const { return *analog_; }

 private:
  void BuildFrame();
  void BuildToolBar();
  void BuildMenus();
  void SetTitles(const std::string& caption);
  void WireDocumentCommands();
  void RefreshDisplayName();
  // The save-changes prompt for the current document.
  toolkit::MsgResult AskToSaveChanges();
  // Whether a command that replaces or closes the document may go on: no
  // edits, or the user let them go, or saved them. Asks when there are edits.
  bool EditsMayBeLeft();
  // Names the document after the file just opened or saved, unchanged.
  void ShowSavedDocument();
  void WriteSettingsFile(const std::string& path);
  files::SettingsFileTables ReadTables() const;

  ProgramPlaces places_;
  TFormDA128Version* versionForm_ = nullptr;
  TFormPortAssignment* portAssignmentForm_ = nullptr;
  transfer::TFormSendDA128* sendForm_ = nullptr;
  std::unique_ptr<comm::DeviceLink> device_;
  std::unique_ptr<settings::DataPages> data_;
  std::unique_ptr<settings::AnalogPages> analog_;
};

}  // namespace tarnwick::app
