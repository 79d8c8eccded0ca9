#pragma once

#include "toolkit/toolkit.h"

namespace tarnwick::transfer {

// The progress dialog that stands over the main window while a transfer runs.
class TFormSendWait : public toolkit::Form {
 public:
  explicit TFormSendWait(toolkit::Application& app);

  // The send dialog that the cancel hands control back to, and that this
  // dialog stays above.
  void SetSendForm(toolkit::Form* sendForm) {
    sendForm_ = sendForm;
    SetPopupParent(sendForm);
  }

  // Gives the send dialog back; the transfer itself goes on.
  void ButtonSendWaitCancelClick();

  toolkit::Label* LabelSendWait;
  toolkit::Label* LabelNowSetting;
  toolkit::Button* ButtonSendWaitCancel;

 private:
  void EnableSendForm();

  toolkit::Form* sendForm_ = nullptr;
};

}  // namespace tarnwick::transfer
