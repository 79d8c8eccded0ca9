#include "transfer/send_wait_form.h"

namespace tarnwick::transfer {

TFormSendWait::TFormSendWait(toolkit::Application& app) : Form(app, "FormSendWait") {
  SetCaption("Please Wait...");
  SetClientSize(341, 123);
  SetFontSize(12);
  SetBorderIcons({.systemMenu = false, .minimize = false});
}

}  // namespace tarnwick::transfer
