#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "settings/catalogue_row.h"
#include "settings/code_list.h"
#include "settings/page_kit.h"
#include "settings/settings_host.h"
#include "toolkit/toolkit.h"

namespace tarnwick::settings {

// The no-communication timer, in tens of seconds: what its arrows and its
// edit allow, and what "\T" may carry.
inline constexpr int kTimerMin = 1;
inline constexpr int kTimerMax = 255;

// The data-communication settings: the controls of the five data pages, their
// enable rules, and the catalogue that composes, reads and resets them.
class DataPages {
 public:
  DataPages(SettingsHost& host, const std::array<toolkit::TabSheet*, 5>& pages);

  void LoadFactoryDefaults();
  void Compose(std::string& commandText, std::string& codeList) const;
  // The codes of the data list of a settings file.
  const CodeTable& ReadTable() const { return *readTable_; }
  // Every data setting, in the order the composer writes them.
  const std::vector<CatalogueRow>& Rows() const { return rows_; }

  // Page 1.
  toolkit::CheckBox* EchoBack;
  toolkit::CheckBox* PrintReturnCode;
  toolkit::RadioGroup* SetReturnCodeType;
  toolkit::Label* LabelSetReturnCodeMode;
  toolkit::ComboBox* SetReturnCodeMode;
  toolkit::Label* LabelSetDTRSignalOff;
  toolkit::ComboBox* SetDTRSignalOff;
  toolkit::RadioGroup* SetBreakSignal;
  toolkit::Label* LabelSetCommunicationMode;
  toolkit::ComboBox* SetCommunicationMode;
  toolkit::Label* LabelSetFlowControl;
  toolkit::ComboBox* SetFlowControl;
  toolkit::RadioGroup* SetDCDSignal;
  toolkit::RadioGroup* SetShowSpeed;
  toolkit::RadioGroup* SetDSRSignal;

  // Page 2.
  toolkit::CheckBox* DDialinNumber;
  toolkit::Edit* SetDDialinNumber;
  toolkit::CheckBox* DSubAddress;
  toolkit::Edit* SetDSubAddress;
  toolkit::GroupBox* GroupDLineNumber;
  std::array<toolkit::CheckBox*, 10> DLineNumber;
  std::array<toolkit::Edit*, 10> SetDLineNumber;
  toolkit::Label* LabelSetReceiveMaxLineSpeed;
  toolkit::ComboBox* SetReceiveMaxLineSpeed;
  toolkit::Label* LabelSetSendLineSpeed;
  toolkit::ComboBox* SetSendLineSpeed;

  // Page 3.
  toolkit::CheckBox* NonCommTimer;
  toolkit::Edit* SetNonCommTimer;
  toolkit::UpDown* NonCommTimerUD;
  toolkit::Label* LabelNonCommTimer;
  toolkit::Label* LabelSetDSendMyNumber;
  toolkit::ComboBox* SetDSendMyNumber;
  toolkit::CheckBox* DGrovalReceived;
  toolkit::Label* LabelSetCommunicationFormat;
  toolkit::ComboBox* SetCommunicationFormat;
  toolkit::CheckBox* AllSignalReceived;
  toolkit::GroupBox* GroupDiscernmentReceive;
  std::array<toolkit::CheckBox*, 10> DiscernmentReceive;
  std::array<toolkit::Edit*, 10> SetDiscernmentReceive;

  // Page 4.
  toolkit::Label* LabelSetAutoMP;
  toolkit::ComboBox* SetAutoMP;
  toolkit::GroupBox* GroupSetBOD;
  toolkit::RadioGroup* SetBODFirstBChannel;
  toolkit::Label* LabelSetBChannelForBOD;
  toolkit::ComboBox* SetBChannelForBOD;
  toolkit::Label* LabelSetBODBChannelAdd;
  toolkit::ComboBox* SetBODBChannelAdd;
  toolkit::Label* LabelSetBODBChannelDelete;
  toolkit::ComboBox* SetBODBChannelDelete;

  // Page 5.
  toolkit::GroupBox* GroupSetBACP;
  toolkit::CheckBox* AutoBACP;
  toolkit::GroupBox* SetReceiveBAPReauest;
  toolkit::Label* LabelSetBAPBChannelAdd;
  toolkit::ComboBox* SetBAPBChannelAdd;
  toolkit::Label* LabelSetBAPCallBack;
  toolkit::ComboBox* SetBAPCallBack;
  toolkit::Label* LabelSetBAPBChannelDelete;
  toolkit::ComboBox* SetBAPBChannelDelete;
  toolkit::Label* LabelSetDResourceBOD;
  toolkit::ComboBox* SetDResourceBOD;

 private:
  void BuildPage1(toolkit::TabSheet& page);
  void BuildPage2(toolkit::TabSheet& page);
  void BuildPage3(toolkit::TabSheet& page);
  void BuildPage4(toolkit::TabSheet& page);
  void BuildPage5(toolkit::TabSheet& page);
  std::vector<CatalogueRow> BuildCatalogue();
  CatalogueRow NonCommTimerRow();
  CatalogueRow BapCombinationRow();

  // The enable rules and the timer's handlers; the rows wire the rest.
  void WireHandlers();
  void PrintReturnCodeClick();
  void NonCommTimerClick();
  void SetNonCommTimerChange();
  void SetNonCommTimerExit();
  void NonCommTimerUDClick();
  void AllSignalReceivedClick();
  // The up-down's position is what gets composed, so it never leaves the
  // range the device takes, whatever stands in the edit meanwhile.
  void SetTimerPosition(int value);

  PageKit kit_;
  std::vector<CatalogueRow> rows_;
  std::unique_ptr<CodeTable> readTable_;
};

}  // namespace tarnwick::settings
