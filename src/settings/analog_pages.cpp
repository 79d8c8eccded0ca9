/*
 * Builds the eleven analog pages in a fixed order, then the catalogue of rows that refers to their
 * finished controls, and wires the enable rules and the dial-end wait handlers. Compose passes
 * every row, in catalogue order, into one ComposeTarget that gathers command text, code list and
 * sub-address commands. LoadFactoryDefaults follows a separate factory order computed once at
 * construction. ReadTable picks between two code tables built from the same rows: the current one,
 * and one where the rows of group "9" are replaced by the earlier group 9.
 */
#include "settings/analog_pages.h"

namespace tarnwick::settings {

using namespace toolkit;

namespace {

// The group characters given to both read tables, one character per group of codes.
constexpr const char* kAnalogGroups = "123456789AB";
// File versions are compared as whole numbers; versions at or above this get the current group
// "9".
constexpr int kDiscernmentFileVersion = 170;

}  // namespace

// The order of steps matters: the catalogue needs every control pointer that the page builders
// fill, and the factory order and read tables are made from the finished rows.
AnalogPages::AnalogPages(SettingsHost& host, const std::array<TabSheet*, 11>& pages) : kit_(host) {
  BuildPage1(*pages[0]);
  BuildPage2(*pages[1]);
  BuildPage3(*pages[2]);
  BuildPage4(*pages[3]);
  BuildPage5(*pages[4]);
  // Pages 6 and 7 each carry two routes: routes 0 and 1, then 2 and 3.
  BuildOutsideCallPage(*pages[5], 0, LabelOutsideCall1, "LabelOutsideCall1",
                       "外線呼び出し音の選択と話中着信の設定１");
  BuildOutsideCallPage(*pages[6], 2, LabelOutsideCall2, "LabelOutsideCall2",
                       "外線呼び出し音の選択と話中着信の設定2");
  BuildPage8(*pages[7]);
  // Pages 9 and 10 carry registrations 0 to 4 and 5 to 9.
  BuildDiscernmentPage(*pages[8], 0, GroupDiscernmentReceive1, "GroupDiscernmentReceive1",
                       "相手先回線番号の登録 (識別着信用) その 1 (2.30 以降)");
  BuildDiscernmentPage(*pages[9], 5, GroupDiscernmentReceive2, "GroupDiscernmentReceive2",
                       "相手先回線番号の登録 (識別着信用) その 2 (2.30 以降)");
  BuildPage11(*pages[10]);
  rows_ = BuildCatalogue();
  kit_.Present(rows_);
  WireHandlers();
  factoryOrder_ = FactoryOrder();
  readTable_ = std::make_unique<CodeTable>(kAnalogGroups, rows_);
  // The same rows, not copies: each row keeps the state of its setting.
  earlierGroup9_ = BuildEarlierGroup9();
  // The earlier table takes every current row outside group "9" plus the earlier group-9 rows; it
  // holds pointers, so rows_ and earlierGroup9_ must not be resized afterwards.
  std::vector<const CatalogueRow*> earlierRows;
  for (const CatalogueRow& row : rows_) {
    if (row.code[0] != '9') earlierRows.push_back(&row);
  }
  for (const CatalogueRow& row : earlierGroup9_)
    earlierRows.push_back(&row);
  earlierReadTable_ = std::make_unique<CodeTable>(kAnalogGroups, earlierRows);
}

void AnalogPages::WireHandlers() {
  for (int port = 0; port < kPorts; ++port) {
    // Each lambda captures its port, so one handler method serves both columns.
    SetDialSendTime[port]->OnChange = [this, port] { SetDialSendTimeChange(port); };
    SetDialSendTime[port]->OnExit = [this, port] { SetDialSendTimeExit(port); };
    DialSendTimeUD[port]->OnChanging = [this, port](bool&) { DialSendTimeUDChanging(port); };
    DialSendTimeUD[port]->OnClick = [this, port](UpDownButton) { DialSendTimeUDClick(port); };
    Also(SetSendMyNumber[port]->OnClick, [this, port] { SetSendMyNumberClick(port); });
  }
  for (int route = 0; route < kRoutes; ++route) {
    Also(ADialinNumber[route]->OnClick, [this] { ADialinNumberClick(); });
    // A change of receiving port can alter both the forwarding-number rule and the ring-pattern
    // rule, so both are recomputed.
    Also(SetAReceivePort[route]->OnClick, [this] {
      UpdateForwardNumbers();
      UpdateOutsideCalls();
    });
  }
  Also(AGrovalReceived->OnClick, [this] { AGrovalReceivedClick(); });
  // The one group box that takes clicks: a click on its frame counts as an edit.
  GroupOutsideCall[1]->OnClick = [this] { kit_.Host().MarkSettingsChanged(); };
  // All four supplementary-service boxes share one handler.
  for (CheckBox* box : {FPCallWaiting, FPTalkForward, FPThreeTalk, FPReceiveForward})
    box->OnClick = [this] { FlexPhoneChange(); };
  AllAnalogSaved->OnClick = [this] { kit_.Host().MarkSettingsChanged(); };
}

// Factory defaults are loaded in factoryOrder_, not in the catalogue order that Compose uses.
void AnalogPages::LoadFactoryDefaults() {
  for (const CatalogueRow* row : factoryOrder_)
    LoadRowFactoryDefault(*row);
}

void AnalogPages::Compose(std::string& commandText, std::array<std::string, 8>& subAddressCommand,
                          std::string& codeList) const {
  ComposeTarget target{commandText, codeList, &subAddressCommand};
  for (const CatalogueRow& row : rows_)
    ComposeRow(row, target);
}

// For example, a file of version 160 is read with the earlier table and one of version 170 or
// later with the current one.
const CodeTable& AnalogPages::ReadTable(int fileVersion) const {
  return fileVersion >= kDiscernmentFileVersion ? *readTable_ : *earlierReadTable_;
}

}  // namespace tarnwick::settings
