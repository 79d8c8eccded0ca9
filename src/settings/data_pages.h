#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "settings/catalogue_row.h"
#include "settings/code_list.h"
#include "settings/settings_host.h"
#include "toolkit/toolkit.h"

namespace tarnwick::settings {

// The data-communication settings: the controls of the five data pages, their
// handlers, and the catalogue that composes, reads and resets them.
class DataPages {
 public:
  DataPages(SettingsHost& host, const std::array<toolkit::TabSheet*, 5>& pages);

  void LoadFactoryDefaults();
  void Compose(std::string& commandText, std::string& codeList) const;
  // The codes of the data list of a settings file.
  const CodeTable& ReadTable() const { return *readTable_; }

  // Handlers.
  void EditCheckChange();
  void PrintReturnCodeClick();
  void SetReturnCodeTypeChange();
  void SetReturnCodeModeChange();
  void SetDTRSignalOffClick();
  void SetBreakSignalClick();
  void SetCommunicationModeClick();
  void SetFlowControlChange();
  void SetDCDSignalClick();
  void SetShowSpeedClick();
  void SetDSRSignalClick();
  void DDialinNumberClick();
  void DSubAddressClick();
  void DLineNumberClick();
  void SetReceiveMaxLineSpeedChange();
  void SetSendLineSpeedChange();
  void NonCommTimerClick();
  void SetNonCommTimerChange();
  void SetNonCommTimerExit();
  void NonCommTimerUDClick();
  void SetDSendMyNumberChange();
  void SetCommunicationFormatClick();
  void AllSignalReceivedClick();
  void DiscernmentReceiveClick();
  void SetAutoMPChange();
  void SetBODFirstBChannelClick();
  void SetBChannelForBODChange();
  void SetBODBChannelAddChange();
  void SetBODBChannelDeleteChange();
  void SetBAPBChannelAddChange();
  void SetBAPCallBackChange();
  void SetBAPBChannelDeleteChange();
  void SetDResourceBODChange();

  // Last-index integers: the index each choice's handler saw last.
  int LastReturnCodeType = 1;
  int LastReturnCodeMode = 0;
  int LastDTRSignalOff = 2;
  int LastBreakSignal = 1;
  int LastDCDSignal = 1;
  int LastShowSpeed = 1;
  int LastCommunicationMode = 0;
  int LastDSRSignal = 1;
  int LastFlowControl = 0;
  int LastReceiveMaxLineSpeed = 6;
  int LastSendLineSpeed = 0;
  int LastDSendMyNumber = 1;
  int LastCommunicationFormat = 0;
  int LastAutoMP = 0;
  int LastBODFirstBChannel = 0;
  int LastBChannelForBOD = 0;
  int LastBODBChannelAdd = 0;
  int LastBODBChannelDelete = 0;
  int LastBAPBChannelAdd = 0;
  int LastBAPCallBack = 0;
  int LastBAPBChannelDelete = 0;
  int LastDResourceBOD = 4;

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
  void WireHandlers();
  std::vector<CatalogueRow> BuildCatalogue();
  CatalogueRow NonCommTimerRow();
  CatalogueRow BapCombinationRow();

  // The up-down's position is what gets composed, so it never leaves the
  // range the device takes, whatever stands in the edit meanwhile.
  void SetTimerPosition(int value);
  // Choice change detection: marks the document changed only when the index
  // differs from the one last seen.
  void ChoiceChanged(int index, int& last);
  // Keeps a text setting's edit usable exactly while its check box is checked.
  static void FollowCheckBox(const toolkit::CheckBox& box, toolkit::Edit& edit);
  // A text setting's edit: a "," would end the value early in the settings
  // file and the rest would be read as other settings, so it is refused.
  void TextSettingChange(toolkit::Edit& edit);

  SettingsHost& host_;
  std::vector<CatalogueRow> rows_;
  std::unique_ptr<CodeTable> readTable_;
};

}  // namespace tarnwick::settings
