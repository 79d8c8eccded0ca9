/*
 * The main window's build and lifetime. The constructor lays out the tool bar, the two page
 * controls with their 5 and 11 tabs, the status bar and the menus, then builds the data pages,
 * analog pages and device link over those controls and wires the handlers to them.
 * FormSetDA128Create runs once afterwards in separately guarded steps: reset the shell state, load
 * the window position, load factory values and read the start-up arguments, identify on a port,
 * then open a named document. Closing first settles unsaved edits and only then writes the window
 * position.
 */
#include "app/main_form.h"

#include <filesystem>

#include "app/document_title.h"
#include "app/port_assignment_form.h"
#include "app/startup_arguments.h"
#include "app/version_form.h"
#include "files/window_position.h"
#include "toolkit/native_path.h"

namespace tarnwick::app {

using namespace toolkit;

namespace {}  // namespace

TFormSetDA128::TFormSetDA128(Application& app, ProgramPlaces places)
    : Form(app, "FormSetDA128"),
      OpenDialogFile(app, "OpenDialogFile", false),
      SaveDialogFile(app, "SaveDialogFile", true),
      places_(std::move(places)) {
  SetCaption(DocumentTitle(kUntitled));
  SetClientSize(602, 565);
  MovedTo(275, 176);
  SetFontSize(12);
  SetBorderIcons({.systemMenu = true, .minimize = true});
  // BuildFrame must come first: it fills TabData, TabAnalog, ComboBoxComm and StatusBarSetDA128,
  // which the pages and the device link below are built over.
  BuildFrame();
  data_ = std::make_unique<settings::DataPages>(*this, TabData);
  analog_ = std::make_unique<settings::AnalogPages>(*this, TabAnalog);
  device_ =
      std::make_unique<comm::DeviceLink>(app, *ComboBoxComm, *StatusBarSetDA128, SaveLoadArea);
  // Wired only after device_ exists; each lambda reaches device_ when clicked, not now.
  ComboBoxComm->OnChange = [this] { device_->ComboBoxCommChange(); };
  LEDTest1->OnClick = [this] { device_->LEDTest1Click(); };
  RAMTest1->OnClick = [this] { device_->RAMTest1Click(); };
  FarmwareTest1->OnClick = [this] { device_->FarmwareTest1Click(); };
  STPointTest1->OnClick = [this] { device_->STPointTest1Click(); };
  WireDocumentCommands();
  OnClose = [this](CloseAction& action) { FormSetDA128Close(action); };
}

TFormSetDA128::~TFormSetDA128() = default;

void TFormSetDA128::BuildFrame() {
  BuildToolBar();

  PageSetDA128 = &Add<PageControl>("PageSetDA128");
  PageSetDA128->SetBounds(8, 48, 585, 481);
  TabSetData = &PageSetDA128->AddPage("TabSetData", "データ通信の設定");
  TabSetAnalog = &PageSetDA128->AddPage("TabSetAnalog", "アナログ通信の設定");

  PageSetData = &TabSetData->Add<PageControl>("PageSetData");
  PageSetData->SetBounds(16, 8, 545, 425);
  // Five data tabs, named TabData1..TabData5 and captioned 1ページ..5ページ.
  for (int i = 0; i < 5; ++i) {
    TabData[i] =
        &PageSetData->AddPage("TabData" + std::to_string(i + 1), std::to_string(i + 1) + "ページ");
  }
  PageSetAnalog = &TabSetAnalog->Add<PageControl>("PageSetAnalog");
  PageSetAnalog->SetBounds(16, 8, 545, 425);
  // The analog page names come from this table, not from the index, while the captions still count
  // 1ページ..11ページ.
  const std::array<const char*, 11> analogNames = {
      "TabAnalog1", "TabAnalog2", "TabAnalog3", "TabAnalog4", "TabAnalog5", "TabAnalog6",
      "TabAnalog7", "TabAnalog8", "TabAnalog9", "TabAnalogA", "TabAnalog11"};
  for (int i = 0; i < 11; ++i) {
    TabAnalog[i] = &PageSetAnalog->AddPage(analogNames[i], std::to_string(i + 1) + "ページ");
  }

  StatusBarSetDA128 = &Add<StatusBar>("StatusBarSetDA128");
  StatusBarSetDA128->SetBounds(0, 544, 602, 21);
  StatusBarSetDA128->SetFontSize(16);
  StatusBarSetDA128->SetFontColor(Color::kBlack);
  StatusBarSetDA128->SetHint("DA128ﾌｧｰﾑｳｪｱのﾊﾞｰｼﾞｮﾝ表示");

  BuildMenus();

  // Only the open dialog's filter is fixed here; Save As and the AT export each set the save
  // dialog's title and filter themselves, so only its prompts are set once.
  OpenDialogFile.Settings().filter = std::string("Tarnwick|*.TWK|") + kAllFilesFilter;
  OpenDialogFile.Settings().defaultExt = "TWK";
  OpenDialogFile.Settings().fileName = "*.TWK";
  OpenDialogFile.Settings().hideReadOnly = true;
  SaveDialogFile.Settings().overwritePrompt = true;
  SaveDialogFile.Settings().hideReadOnly = true;
}

void TFormSetDA128::BuildToolBar() {
  DockMain = &Add<Dock>("DockMain");
  DockMain->SetBounds(0, 0, 602, 26);
  ToolbarMain = &DockMain->Add<ToolBar>("ToolbarMain", "メインパレット");
  ToolbarMain->SetHint("メインパレット");
  ToolbarMain->SetBounds(0, 0, 602, 26);
  auto button = [this](const char* name, const char* picture, const char* hint, int left) {
    ToolButton& b = ToolbarMain->Add<ToolButton>(name, picture);
    b.SetHint(hint);
    b.SetBounds(left, 2, 23, 22);
    return &b;
  };
  SpeedButtonNew = button("SpeedButtonNew", "new", "新規作成", 0);
  SpeedButtonOpen = button("SpeedButtonOpen", "open", "ファイルを開く", 23);
  SpeedButtonSave = button("SpeedButtonSave", "save", "ファイルを保存", 46);
  ToolbarMain->Add<ToolSeparator>("ToolSeparator1").SetBounds(69, 2, 8, 22);
  ComboBoxComm = &ToolbarMain->Add<ComboBox>(
      "ComboBoxComm", std::vector<std::string>{"シリアルポート 1", "シリアルポート 2",
                                               "シリアルポート 3", "シリアルポート 4"});
  ComboBoxComm->SetBounds(77, 2, 113, 20);
  ComboBoxComm->SetHint("シリアルポート設定");
  // Item i's hint is the path of port i + 1, e.g. item 0 shows comm::PortPath(1).
  std::vector<std::string> paths;
  for (int port = 1; port <= 4; ++port)
    paths.push_back(comm::PortPath(port));
  ComboBoxComm->SetItemHints(paths);
  ToolbarMain->Add<ToolSeparator>("ToolSeparator2").SetBounds(190, 2, 8, 22);
  SpeedButtonSetDA128 = button("SpeedButtonSetDA128", "send", "DA128 へ送信", 198);
}

void TFormSetDA128::BuildMenus() {
  DA128Menu = &Add<MainMenu>("DA128Menu");
  File1 = &DA128Menu->AddItem("File1", "ﾌｧｲﾙ(&F)");
  New1 = &File1->AddItem("New1", "新規作成(&N)...", "Ctrl+N");
  Open1 = &File1->AddItem("Open1", "開く(&O)...", "Ctrl+O");
  Save1 = &File1->AddItem("Save1", "上書き保存(&S)", "Ctrl+S");
  SaveAs1 = &File1->AddItem("SaveAs1", "名前を付けて保存(A)...");
  ATSaveAs1 = &File1->AddItem("ATSaveAs1", "AT ｺﾏﾝﾄﾞとして保存(&C)");
  File1->AddItem("MenuLine1", "-");
  Exit1 = &File1->AddItem("Exit1", "終了(&X)", "Ctrl+Q");
  Test1 = &DA128Menu->AddItem("Test1", "ﾃｽﾄ(&T)");
  LEDTest1 = &Test1->AddItem("LEDTest1", "LEDﾃｽﾄ(&L)");
  RAMTest1 = &Test1->AddItem("RAMTest1", "RAMﾃｽﾄ(&R)");
  FarmwareTest1 = &Test1->AddItem("FarmwareTest1", "ﾌｧｰﾑｳｪｱﾃｽﾄ(&F)");
  STPointTest1 = &Test1->AddItem("STPointTest1", "S/T点ﾃｽﾄ(&S)");
  Test1->AddItem("MenuLine2", "-");
  PortAssignment1 = &Test1->AddItem("PortAssignment1", "ｼﾘｱﾙﾎﾟｰﾄの割り当て(&P)...");
  Help1 = &DA128Menu->AddItem("Help1", "ﾍﾙﾌﾟ(&H)");
  About1 = &Help1->AddItem("About1", "ﾊﾞｰｼﾞｮﾝ情報(&A)...");

  Exit1->OnClick = [this] { DA128Close(); };
  About1->OnClick = [this] { About1Click(); };
  PortAssignment1->OnClick = [this] { PortAssignment1Click(); };
  ATSaveAs1->OnClick = [this] { ATSaveAs1Click(); };

  PopupMenuDiscernmentAction = &Add<PopupMenu>("PopupMenuDiscernmentAction");
  PopupMenuDiscernmentAction->AddItem(
      "DiscernmentActionSound1", "呼び出し音1 (リーン・リーン～)/話し中着信音1 (ピピ・ピピ～)");
  PopupMenuDiscernmentAction->AddItem(
      "DiscernmentActionSound2",
      "呼び出し音2 (リーンリン・リーンリン～)/話し中着信音1 (ピーピ・ピーピ～)");
  PopupMenuDiscernmentAction->AddItem(
      "DiscernmentActionSound3",
      "呼び出し音3 (リンリンリン・リンリンリン～)/話し中着信音1 (ピピピ・ピピピ～)");
}

void TFormSetDA128::FormSetDA128Create(const std::vector<std::string>& args) {
  Application& app = App();
  // Each step runs under the creation guard: an error shows the standard box
  // and start-up goes on, so the settings still get their factory values.
  app.Guard([&] {
    // Both flags start at 1 on each start-up; DialSendTimeArrowsUsed clears one of them.
    DialSendTime1UDFirst = 1;
    DialSendTime2UDFirst = 1;
    PageSetDA128->SetActivePage(*TabSetData);
    PageSetData->SetActivePage(*TabData[0]);
    PageSetAnalog->SetActivePage(*TabAnalog[0]);
    SettingsChanged = 0;
    device_->DeviceInfoText.clear();
    OpenDialogFile.Settings().initialDir = places_.dialogFolder;
    SaveDialogFile.Settings().initialDir = places_.dialogFolder;
    DisplayName = kUntitled;
    // Cleared here and again at the third step, so the buffer is empty both before and after
    // LoadWindowPosition uses it.
    SaveLoadArea.Clear();
    app.SetTitle(DocumentTitle(kUntitled));
  });
  app.Guard([&] {
    files::LoadWindowPosition(SaveLoadArea, places_.positionFile, *this, AvailableScreenAreas());
  });
  // Kept outside the guard so the path reaches the last step; if reading the arguments throws it
  // stays empty and no file is opened.
  std::string document;
  app.Guard([&] {
    LoadFactoryDefaults();
    device_->IdentifyPending = true;
    SaveLoadArea.Clear();
    StatusBarSetDA128->SetSimpleText("");
    // "tarnwick FILE.TWK", "tarnwick /2 FILE.TWK", "tarnwick -- -lead.TWK".
    // What the rules cannot place is the window program's to refuse.
    const StartupArguments read = ReadStartupArguments(args);
    StartupPort = read.port;
    if (!read.document.empty()) {
      // A full path, as the open dialog gives, so an error box says where
      // the file was looked for.
      document = toolkit::Utf8Path(std::filesystem::absolute(toolkit::NativePath(read.document)));
    }
  });
  // 0 means no "/1".."/4" switch was given, so identification is started only for a named port.
  if (StartupPort != 0) app.Guard([&] { device_->IdentifyOn(StartupPort); });
  // Exactly as the menu's Open after its dialog: all or nothing, and a file
  // that cannot be read leaves the untitled document with its error box.
  if (!document.empty()) app.Guard([&] { OpenDocument(document); });
}

// One caption for both the window and the application title, so the two never disagree.
void TFormSetDA128::SetTitles(const std::string& caption) {
  SetCaption(caption);
  App().SetTitle(caption);
}

void TFormSetDA128::MarkSettingsChanged() {
  SettingsChanged = 1;
  // A document shown as "a.TWK" gets the title "a.TWK(変更) - Tarnwick"; DisplayName itself keeps no
  // mark, so a later save sets the title back cleanly.
  SetTitles(DocumentTitle(DisplayName + "(変更)"));
}

// Port 0 clears the first flag; any other value clears the second.
void TFormSetDA128::DialSendTimeArrowsUsed(int port) {
  (port == 0 ? DialSendTime1UDFirst : DialSendTime2UDFirst) = 0;
}

// Data pages first, then analog pages; ComposeSettings keeps the same order.
void TFormSetDA128::LoadFactoryDefaults() {
  data_->LoadFactoryDefaults();
  analog_->LoadFactoryDefaults();
}

void TFormSetDA128::ComposeSettings(settings::ComposerOutputs& out) const {
  data_->Compose(out.DataCommandText, out.DataCodeList);
  analog_->Compose(out.AnalogCommandText, out.SubAddressCommand, out.AnalogCodeList);
}

// mayClose starts false, so a prompt that throws, for instance a save that fails after the user
// chose Yes, keeps the window open after the error is shown.
void TFormSetDA128::FormSetDA128Close(CloseAction& action) {
  bool mayClose = false;
  try {
    mayClose = EditsMayBeLeft();
  } catch (const std::exception& error) {
    // The document is still unsaved: say why and stay open.
    App().ShowException(error);
  }
  if (!mayClose) {
    action = CloseAction::kNone;
    return;
  }
  // Set before the position is written, so a failed write, shown by the guard, cannot stop the
  // program from ending.
  action = CloseAction::kFree;
  // Closing must stay possible when the position cannot be written: the error
  // is shown once and the program still ends.
  App().Guard([this] { files::SaveWindowPosition(SaveLoadArea, places_.positionFile, *this); });
}

void TFormSetDA128::DA128Close() {
  Close();
}

void TFormSetDA128::About1Click() {
  // The version form must have been given through SetVersionForm before About is clicked; the main
  // window is disabled while the dialog shows.
  TFormDA128Version& dialog = *versionForm_;
  dialog.CentreOver(*this);
  dialog.VersionLabel->SetCaption(kVersionText);
  SetEnabled(false);
  dialog.Show();
}

// Needs a prior SetPortAssignmentForm; the pointer starts out null.
void TFormSetDA128::PortAssignment1Click() {
  portAssignmentForm_->Open();
}

}  // namespace tarnwick::app
