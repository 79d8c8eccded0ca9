#include "transfer/send_wait_form.h"

#include "transfer/send_layout.h"
#include "transfer/send_sequence.h"

namespace tarnwick::transfer {

using namespace toolkit;

TFormSendWait::TFormSendWait(Application& app) : Form(app, "FormSendWait") {
  SetCaption("Please Wait...");
  SetClientSize(341, 123);
  SetFontSize(12);
  SetBorderIcons({.systemMenu = false, .minimize = false});

  LabelSendWait = &Add<Label>("LabelSendWait", "データを設定中です。しばらくお待ち下さい。");
  LabelSendWait->SetBounds(16, 16, 309, 18);
  LabelSendWait->SetFontSize(kLargerFontSize);
  LabelSendWait->SetFontBold(true);
  LabelNowSetting = &Add<Label>("LabelNowSetting", kStageDataInit1);
  LabelNowSetting->SetBounds(16, 48, 309, 18);
  LabelNowSetting->SetFontSize(kLargerFontSize);
  LabelNowSetting->SetFontBold(true);
  ButtonSendWaitCancel = &Add<Button>("ButtonSendWaitCancel", "キャンセル");
  ButtonSendWaitCancel->SetBounds(133, 86, 75, 25);
  ButtonSendWaitCancel->OnClick = [this] { ButtonSendWaitCancelClick(); };

  // Escape and the window manager's close are the cancel button.
  OnClose = [this](CloseAction& action) {
    EnableSendForm();
    action = CloseAction::kHide;
  };
}

void TFormSendWait::ButtonSendWaitCancelClick() {
  EnableSendForm();
  Close();
}

void TFormSendWait::EnableSendForm() {
  if (sendForm_) sendForm_->SetEnabled(true);
}

}  // namespace tarnwick::transfer
