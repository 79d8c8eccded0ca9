#include "app/version_form.h"

namespace tarnwick::app {

using namespace toolkit;

TFormDA128Version::TFormDA128Version(Application& app, Form& mainForm)
    : Form(app, "FormDA128Version"), mainForm_(mainForm) {
  SetCaption("ﾊﾞｰｼﾞｮﾝ情報");
  SetClientSize(353, 121);
  SetFontSize(12);
  SetFontColor(Color::kBlack);
  ImageDA128 = &Add<Image>("ImageDA128", "program");
  ImageDA128->SetBounds(16, 16, 33, 33);
  DA128NameLabel = &Add<Label>("DA128NameLabel", "Tarnwick for Linux");
  DA128NameLabel->SetBounds(72, 16, 200, 14);
  VersionLabel = &Add<Label>("VersionLabel", kVersionText);
  VersionLabel->SetBounds(296, 32, 50, 14);
  NoticeLabel = &Add<Label>("NoticeLabel", "(C) 2026 Tarnwick の開発者");
  NoticeLabel->SetBounds(160, 56, 185, 14);
  VersionButton = &Add<Button>("VersionButton", "OK");
  VersionButton->SetBounds(168, 88, 65, 25);
  VersionButton->OnClick = [this] { VersionButtonClick(); };
  SetDefaultButton(VersionButton);
  // The close box does what OK does.
  OnClose = [this](CloseAction& action) {
    mainForm_.SetEnabled(true);
    action = CloseAction::kHide;
  };
}

void TFormDA128Version::VersionButtonClick() {
  mainForm_.SetEnabled(true);
  Hide();
}

}  // namespace tarnwick::app
