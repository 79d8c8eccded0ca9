#include "transfer/send_form.h"

#include <algorithm>

#include "transfer/line_encoding.h"
#include "transfer/send_layout.h"
#include "transfer/send_lines.h"

namespace tarnwick::transfer {

using namespace toolkit;

namespace {

constexpr const char* kDataSucceeded = "デジタル関係 : 設定に成功しました";
constexpr const char* kDataFailed = "デジタル関係 : 設定に失敗しました";
constexpr const char* kAnalogSucceeded = "アナログ関係 : 設定に成功しました";
constexpr const char* kAnalogFailed = "アナログ関係 : 設定に失敗しました";
constexpr size_t kAnswerCapacity = 4096;

}  // namespace

TFormSendDA128::TFormSendDA128(Application& app)
    : Form(app, "FormSendDA128"),
      comm_(std::make_unique<comm::TComm>()),
      exchange_(app, *comm_, kAnswerCapacity) {
  SetCaption("設定情報の送信");
  SetClientSize(370, 234);
  SetFontSize(12);
  SetBorderIcons({.systemMenu = false, .minimize = false});
  BuildControls();

  comm_->SetBaudRate(38400);
  comm_->SetBaudRateUserDefined(38400);
  comm_->SetFlowControls({});
  comm_->SetReceiveNotifySize(4096);
  comm_->OnCommReceive = [this](comm::TComm& sender, std::uint16_t) { exchange_.Receive(sender); };
  comm_->OnCommError = [this](comm::TComm&, std::exception_ptr error) {
    exchange_.PortFailed(error);
  };

  // Escape and the window manager's close are the Cancel button.
  OnClose = [this](CloseAction& action) {
    ButtonCalcelClick();
    action = CloseAction::kHide;
  };
}

TFormSendDA128::~TFormSendDA128() {
  // Waits for a receive handler still handing bytes to the exchange.
  comm_.reset();
  workers_.clear();
}

void TFormSendDA128::BuildControls() {
  Label1 = &Add<Label>("Label1", "以下のデータを送信します。");
  Label1->SetBounds(8, 8, 200, 14);

  Label4 = &Add<Label>("Label4", "データ通信");
  Label4->SetBounds(32, 30, 120, 14);
  Label2 = &Add<Label>("Label2", "AT");
  Label2->SetBounds(8, 48, 22, 18);
  Label2->SetFontColor(Color::kBlack);
  Label2->SetFontSize(kLargerFontSize);
  DEditSendData = &Add<Edit>("DEditSendData");
  DEditSendData->SetBounds(32, 46, 329, 21);
  DEditSendData->SetImeOff(true);
  DataPortAllClear = &Add<CheckBox>("DataPortAllClear", "ﾃﾞｰﾀﾎﾟｰﾄを工場出荷時に初期化して送信");
  DataPortAllClear->SetBounds(32, 72, 329, 17);

  Label5 = &Add<Label>("Label5", "アナログ通信");
  Label5->SetBounds(32, 102, 120, 14);
  Label3 = &Add<Label>("Label3", "AT");
  Label3->SetBounds(8, 120, 22, 18);
  AEditSendData = &Add<Edit>("AEditSendData");
  AEditSendData->SetBounds(32, 118, 329, 21);
  AnalogPortAllClear =
      &Add<CheckBox>("AnalogPortAllClear", "ｱﾅﾛｸﾞﾎﾟｰﾄを工場出荷時に初期化して送信");
  AnalogPortAllClear->SetBounds(32, 144, 329, 17);

  ButtonSend = &Add<Button>("ButtonSend", "送信");
  ButtonSend->SetBounds(96, 192, 75, 25);
  ButtonSend->SetHint("DA128へﾃﾞｰﾀの送信");
  ButtonSend->OnClick = [this] { ButtonSendClick(); };
  ButtonCalcel = &Add<Button>("ButtonCalcel", "ｷｬﾝｾﾙ");
  ButtonCalcel->SetBounds(200, 192, 75, 25);
  ButtonCalcel->SetHint("設定ﾒﾆｭｰに戻る");
  ButtonCalcel->OnClick = [this] { ButtonCalcelClick(); };

  for (Edit* field : {DEditSendData, AEditSendData}) {
    field->SetFontColor(Color::kBlack);
    // A CR typed or pasted into a field would split the line the device reads.
    field->SetRefuse(Refuse::kControlChars);
  }
  DataPortAllClear->SetChecked(true);
  AnalogPortAllClear->SetChecked(true);
}

void TFormSendDA128::SetForms(Form& mainForm, TFormSendWait& waitForm) {
  mainForm_ = &mainForm;
  waitForm_ = &waitForm;
  waitForm.SetSendForm(this);
}

bool TFormSendDA128::SendWaitMainRunning() const {
  return std::any_of(workers_.begin(), workers_.end(),
                     [](const auto& worker) { return !worker->Finished(); });
}

void TFormSendDA128::ReapWorkers() {
  std::erase_if(workers_, [](const auto& worker) { return worker->Finished(); });
}

bool TFormSendDA128::Sending() const {
  return exchange_.Busy();
}

void TFormSendDA128::ButtonSendClick() {
  // Refused before anything starts: nothing is sent and nothing comes up.
  std::string dataBytes = LineBytes(DEditSendData->Text(), Label4->Caption());
  std::string analogBytes = LineBytes(AEditSendData->Text(), Label5->Caption());
  const bool dataInit = DataPortAllClear->Checked();
  const bool analogInit = AnalogPortAllClear->Checked();

  // An earlier sequence may still be waiting for answers (its progress
  // dialog was cancelled): it ends here, so nothing it still has in flight
  // is taken for an answer of this one.
  StopSequence();
  // Opened before anything is disabled or any worker starts: a port that
  // will not open leaves the dialog as it was, usable, under its error box.
  comm_->Open();
  state_ = TransferState{};
  state_.SendStage = 1;
  state_.DataSendText = std::move(dataBytes) + "\r";
  state_.AnalogSendText = std::move(analogBytes) + "\r";
  state_.dataInit = dataInit;
  state_.analogInit = analogInit;
  const int run = run_ = ++runCounter_;
  ReapWorkers();
  workers_.push_back(
      std::make_unique<SendWaitMain>(App(), *mainForm_, *waitForm_, *this,
                                     // The answers may all be in before the worker gets here.
                                     [this, run] { return run_ == run && Visible(); }));

  DEditSendData->SetFontColor(Color::kBlack);
  AEditSendData->SetFontColor(Color::kBlack);
  const StageStep first = FirstStep(dataInit);
  waitForm_->LabelNowSetting->SetCaption(first.stageText);
  SendStep(first);
}

void TFormSendDA128::StopSequence() {
  exchange_.Cancel();
  comm_->Close();
  run_ = 0;
}

void TFormSendDA128::ButtonCalcelClick() {
  StopSequence();
  DEditSendData->SetFontColor(Color::kBlack);
  AEditSendData->SetFontColor(Color::kBlack);
  if (mainForm_) mainForm_->SetEnabled(true);
  Hide();
}

void TFormSendDA128::Finish(bool digitalFailed, bool analogFailed, const Reasons& reasons) {
  // From here on a late worker leaves the progress dialog down.
  run_ = 0;
  // A side's line, and under a failed one why it failed where the device
  // did not say so itself.
  const auto side = [](bool failed, const char* succeeded, const char* failedText,
                       const char* reason) {
    std::string text = failed ? failedText : succeeded;
    if (failed && reason) text += std::string("\r\n") + reason;
    return text;
  };
  const std::string dataLine = side(digitalFailed, kDataSucceeded, kDataFailed, reasons.data);
  if (digitalFailed) DEditSendData->SetFontColor(Color::kRed);
  const std::string analogLine =
      side(analogFailed, kAnalogSucceeded, kAnalogFailed, reasons.analog);
  if (analogFailed) AEditSendData->SetFontColor(Color::kRed);
  waitForm_->Hide();
  SetEnabled(true);
  App().GetDialogs().MessageBox(dataLine + "\r\n\r\n" + analogLine + "\r\n", "設定結果",
                                MsgIcon::kInformation, MsgButtons::kOk);
  if (!digitalFailed && !analogFailed) {
    Hide();
    mainForm_->SetEnabled(true);
  }
}

}  // namespace tarnwick::transfer
