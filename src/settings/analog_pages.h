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

// The analog-communication settings: the controls of the eleven analog pages,
// their enable rules, and the catalogue that composes, reads and resets them.
//
// Controls repeated per analog port are arrays indexed by port - 1
// (SetPortHW[0] is SetPortHW1). Controls per route are indexed by the route
// digit: 0 for global receiving, 1 to 3 for the dial-in numbers
// (ASubAddress[2][0] is ASubAddress2_1). The discernment controls are indexed
// by their registration number 0 to 9 and then the port.
class AnalogPages {
 public:
  static constexpr int kPorts = 2;
  static constexpr int kRoutes = 4;
  static constexpr int kEntries = 10;
  template <class T>
  using PerPort = std::array<T, kPorts>;
  template <class T>
  using PerRoute = std::array<T, kRoutes>;
  template <class T>
  using PerEntry = std::array<T, kEntries>;

  AnalogPages(SettingsHost& host, const std::array<toolkit::TabSheet*, 11>& pages);
  // The handlers and the catalogue refer to the controls through this.
  AnalogPages(const AnalogPages&) = delete;
  AnalogPages& operator=(const AnalogPages&) = delete;

  void LoadFactoryDefaults();
  void Compose(std::string& commandText, std::array<std::string, 8>& subAddressCommand,
               std::string& codeList) const;
  // The codes of the analog list of a settings file. Group "9" changed its
  // meaning with version 1.70, so the table depends on the file's version.
  const CodeTable& ReadTable(int fileVersion) const;
  // Every analog setting, in the order the composer writes them.
  const std::vector<CatalogueRow>& Rows() const { return rows_; }

  // The dial-end wait last seen on leaving the edit or clicking an arrow; the
  // factory defaults and the reader keep it at the edit's value.
  PerPort<int> LastDialSendTime{};

  // Page 1.
  PerPort<toolkit::Label*> LabelAnalogPort;
  PerPort<toolkit::RadioGroup*> SetPortHW;
  PerPort<toolkit::Label*> LabelSetDialSendTime;
  PerPort<toolkit::Edit*> SetDialSendTime;
  PerPort<toolkit::UpDown*> DialSendTimeUD;
  PerPort<toolkit::Label*> LabelDialSendTimeUnit;

  // Page 2.
  PerPort<toolkit::Label*> LabelFunctionButtonPort;
  PerPort<toolkit::RadioGroup*> SetFunctionButton;

  // Page 3.
  PerPort<toolkit::Label*> LabelCallerPort;
  PerPort<toolkit::RadioGroup*> SetLocalCall;
  PerPort<toolkit::RadioGroup*> SetSendMyNumber;
  PerPort<toolkit::RadioGroup*> SetNumberNotice;

  // Page 4.
  toolkit::CheckBox* MultiAnswer;
  PerRoute<toolkit::CheckBox*> ADialinNumber;
  PerRoute<toolkit::Edit*> SetADialinNumber;
  toolkit::Label* LabelGlobalSubAddress;
  PerRoute<PerPort<toolkit::CheckBox*>> ASubAddress;
  PerRoute<PerPort<toolkit::Edit*>> SetASubAddress;

  // Page 5.
  toolkit::Label* LabelReceivePort;
  toolkit::CheckBox* AGrovalReceived;
  PerRoute<toolkit::RadioGroup*> SetAReceivePort;

  // Pages 6 and 7.
  toolkit::Label* LabelOutsideCall1;
  toolkit::Label* LabelOutsideCall2;
  PerRoute<toolkit::GroupBox*> GroupOutsideCall;
  PerRoute<PerPort<toolkit::RadioGroup*>> SetOutsideCall;
  PerRoute<PerPort<toolkit::CheckBox*>> BusyReceived;

  // Page 8.
  toolkit::CheckBox* InsideCall;
  toolkit::GroupBox* GroupFlexPhone;
  toolkit::CheckBox* FPCallWaiting;
  toolkit::CheckBox* FPTalkForward;
  toolkit::CheckBox* FPThreeTalk;
  toolkit::CheckBox* FPReceiveForward;
  toolkit::GroupBox* GroupForwardNumber;
  PerRoute<toolkit::Label*> LabelForwardNumber;
  PerRoute<toolkit::Edit*> SetForwardNumber;
  toolkit::Label* LabelSetAResourceBOD;
  toolkit::ComboBox* SetAResourceBOD;
  toolkit::CheckBox* AllAnalogSaved;

  // Pages 9 and 10.
  toolkit::GroupBox* GroupDiscernmentReceive1;
  toolkit::GroupBox* GroupDiscernmentReceive2;
  PerEntry<toolkit::CheckBox*> DiscernmentTelNum;
  PerEntry<toolkit::Edit*> SetDiscernmentTelNum;
  PerEntry<PerPort<toolkit::CheckBox*>> DiscernmentSubAdr;
  PerEntry<PerPort<toolkit::Edit*>> SetDiscernmentSubAdr;

  // Page 11.
  toolkit::GroupBox* GroupDiscernmentAction;
  PerEntry<PerPort<toolkit::ComboBox*>> SetDiscernmentAction;

 private:
  void BuildPage1(toolkit::TabSheet& page);
  void BuildPage2(toolkit::TabSheet& page);
  void BuildPage3(toolkit::TabSheet& page);
  void BuildPage4(toolkit::TabSheet& page);
  void BuildPage5(toolkit::TabSheet& page);
  void BuildOutsideCallPage(toolkit::TabSheet& page, int firstRoute, toolkit::Label*& label,
                            const std::string& name, const std::string& caption);
  void BuildPage8(toolkit::TabSheet& page);
  void BuildDiscernmentPage(toolkit::TabSheet& page, int firstEntry, toolkit::GroupBox*& group,
                            const std::string& name, const std::string& caption);
  void BuildPage11(toolkit::TabSheet& page);
  std::vector<CatalogueRow> BuildCatalogue();
  std::vector<CatalogueRow> BuildEarlierGroup9();
  std::vector<const CatalogueRow*> FactoryOrder() const;
  CatalogueRow DialSendTimeRow(std::string code, int port);
  CatalogueRow FlexPhoneRow();
  CatalogueRow AllAnalogSavedRow(std::string code);

  // The enable rules and the dial-end wait's handlers; the rows wire the rest.
  void WireHandlers();
  void UpdateForwardNumbers();
  void UpdateOutsideCalls();
  void ADialinNumberClick();
  void AGrovalReceivedClick();
  void SetSendMyNumberClick(int port);
  void FlexPhoneChange();
  void SetDialSendTimeChange(int port);
  void SetDialSendTimeExit(int port);
  void DialSendTimeUDChanging(int port);
  void DialSendTimeUDClick(int port);
  // Puts the up-down on the wait the edit shows, within the range it takes.
  void FollowDialSendTime(int port);
  // Names a control of a port's column as the user finds it.
  void NameInColumn(const toolkit::Control& control, const std::string& caption, int port);

  PageKit kit_;
  std::vector<CatalogueRow> rows_;
  std::vector<const CatalogueRow*> factoryOrder_;
  std::unique_ptr<CodeTable> readTable_;
  // Files older than 1.70: the current codes with the earlier group "9".
  std::vector<CatalogueRow> earlierGroup9_;
  std::unique_ptr<CodeTable> earlierReadTable_;
};

}  // namespace tarnwick::settings
