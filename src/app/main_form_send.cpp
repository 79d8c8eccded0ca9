// The tool bar's send button: the checks before sending and the opening of
// the send dialog.
#include <array>

#include "app/main_form.h"
#include "app/setting_titles.h"
#include "toolkit/cp932.h"
#include "transfer/line_encoding.h"
#include "transfer/send_form.h"
#include "transfer/send_lines.h"

namespace tarnwick::app {

using namespace toolkit;

namespace {

// "通知しない (2.30 未満)": firmware 2.30 and later no longer take it.
constexpr int kCallerNumberWithheldBefore230 = 4;
constexpr int kFirstFirmwareWithoutIt = 230;

constexpr const char* kNoPortText = "シリアルポートを設定して下さい。";
constexpr const char* kCallerNumberText =
    "[アナログ通信の設定] - [3ページ] - [発信者番号通知の設定] が不正です。\r\n\r\n"
    "Version 2.30 以上のファームウェアではこの設定は出来ません。変更して下さい。";

}  // namespace

void TFormSetDA128::SetSendForm(transfer::TFormSendDA128* form) {
  sendForm_ = form;
  // One device behind both ports: what either exchange learns of it, the
  // other goes by.
  form->ShareDevice(device_->Device());
  SpeedButtonSetDA128->OnClick = [this] { SendDA128Click(); };
}

void TFormSetDA128::SendDA128Click() {
  Dialogs& dialogs = App().GetDialogs();
  if (!device_->PortShown()) {
    dialogs.MessageBox(kNoPortText, "情報", MsgIcon::kInformation, MsgButtons::kOk);
    return;
  }
  bool refused = false;
  for (RadioGroup* group : analog_->SetSendMyNumber) {
    if (group->ItemIndex() == kCallerNumberWithheldBefore230 &&
        device_->FirmwareVersion() >= kFirstFirmwareWithoutIt) {
      refused = true;
    }
  }
  if (refused) {
    dialogs.MessageBox(kCallerNumberText, "ｴﾗｰ", MsgIcon::kError, MsgButtons::kOk);
    PageSetDA128->SetActivePage(*TabSetAnalog);
    PageSetAnalog->SetActivePage(*TabAnalog[2]);
    return;
  }

  transfer::TFormSendDA128& dialog = *sendForm_;
  dialog.Comm().SetPort(device_->CommMain().Port());
  settings::ComposerOutputs composed;
  ComposeSettings(composed);
  // A character the device cannot be sent is refused here, naming the
  // setting that holds it, rather than later in a field it only came into.
  for (const std::string& text : {composed.DataCommandText, transfer::AnalogFieldText(composed)}) {
    const toolkit::Cp932Encoding encoded = toolkit::TryEncodeCp932(text);
    if (!encoded.unmappable.empty()) {
      transfer::LineBytes(text, SettingHolding(*this, encoded.unmappable));
    }
  }
  dialog.CentreOver(*this);
  SetEnabled(false);
  dialog.Show();
  dialog.DEditSendData->SetText(composed.DataCommandText);
  dialog.AEditSendData->SetText(transfer::AnalogFieldText(composed));
}

}  // namespace tarnwick::app
