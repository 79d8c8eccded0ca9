#include "transfer/send_form.h"

namespace tarnwick::transfer {

TFormSendDA128::TFormSendDA128(toolkit::Application& app) : Form(app, "FormSendDA128") {
  SetCaption("設定情報の送信");
  SetClientSize(370, 234);
  SetFontSize(12);
  SetBorderIcons({.systemMenu = false, .minimize = false});
}

}  // namespace tarnwick::transfer
