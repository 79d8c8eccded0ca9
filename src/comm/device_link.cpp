#include "comm/device_link.h"

#include <utility>

namespace tarnwick::comm {

using toolkit::MsgButtons;
using toolkit::MsgIcon;

const DeviceLink::SelfTest DeviceLink::kSelfTests[4] = {
    {"AT&T0\r", "LED ﾃｽﾄを実行しました", "LED ﾃｽﾄが失敗しました\r\n\r\nDA128 を確認して下さい",
     "LED ﾃｽﾄを実行中です\r\n\r\nしばらくお待ち下さい"},
    {"AT&T1\r", "RAM ﾃｽﾄが成功しました", "RAM ﾃｽﾄが失敗しました\r\n\r\nDA128 を確認して下さい",
     "RAM ﾃｽﾄを実行中です\r\n\r\nしばらくお待ち下さい"},
    {"AT&T2\r", "ﾌｧｰﾑｳｪｱﾃｽﾄが成功しました",
     "ﾌｧｰﾑｳｪｱﾃｽﾄが失敗しました\r\n\r\nDA128 を確認して下さい",
     "ﾌｧｰﾑｳｪｱﾃｽﾄを実行中です\r\n\r\nしばらくお待ち下さい"},
    {"AT&T3\r", "S/T点ﾃｽﾄが成功しました",
     "S/T点ﾃｽﾄが失敗しました\r\n\r\nISDN 回線又はDA128 を確認して下さい",
     "S/T点ﾃｽﾄを実行中です\r\n\r\nしばらくお待ち下さい"},
};

namespace {
constexpr size_t kAnswerCapacity = 256;
}  // namespace

DeviceLink::DeviceLink(toolkit::Application& app, toolkit::ComboBox& portSelector,
                       toolkit::StatusBar& statusBar, toolkit::TextBuffer& saveLoadArea)
    : app_(app),
      portSelector_(portSelector),
      statusBar_(statusBar),
      saveLoadArea_(saveLoadArea),
      commMain_(std::make_unique<TComm>()),
      exchange_(app, *commMain_, kAnswerCapacity) {
  commMain_->SetBaudRate(38400);
  commMain_->SetBaudRateUserDefined(38400);
  commMain_->SetReceiveNotifySize(4096);
  commMain_->SetEventMask({evRxflag, evCts, evDsr, evRlsd, evBreak, evErr});
  commMain_->OnCommReceive = [this](TComm& sender, std::uint16_t) { exchange_.Receive(sender); };
  commMain_->OnCommError = [this](TComm&, std::exception_ptr error) {
    exchange_.PortFailed(error);
  };
}

DeviceLink::~DeviceLink() {
  // The port goes first: its watcher may still be handing bytes to the
  // exchange.
  commMain_.reset();
}

bool DeviceLink::PortShown() const {
  return portSelector_.ItemIndex() >= 0;
}

void DeviceLink::ComboBoxCommChange() {
  IdentifyOn(portSelector_.ItemIndex() + 1);
}

void DeviceLink::IdentifyOn(int port) {
  // What the old port's device said of itself is gone the moment the user
  // turns to another.
  portSelector_.SetItemIndex(-1);
  statusBar_.SetSimpleText("");
  // A conversation still open would otherwise take the probe's answer for
  // its own. The user ended it, so nothing is said of the device.
  if (exchange_.Cancel()) ClearPending();
  commMain_->Close();
  // Another port, or a device that may have been changed or restarted
  // since. A late answer the last exchange left coming is still waited
  // out: the user may come straight back to its port.
  exchange_.ForgetEcho();
  commMain_->SetPort(static_cast<std::uint8_t>(port));
  saveLoadArea_.Clear();
  // What an earlier device said of itself says nothing about this one.
  firmwareVersion_ = 0;
  IdentifyPending = true;
  StartExchange(kIdentifyRequest);
}

bool& DeviceLink::PendingFlag(TestIndex test) {
  switch (test) {
    case kLed:
      return LEDTestPending;
    case kRam:
      return RAMTestPending;
    case kFirmware:
      return FirmwareTestPending;
    case kStPoint:
      break;
  }
  return STPointTestPending;
}

void DeviceLink::RunSelfTest(TestIndex test) {
  // The device answers one thing at a time, and an answer may serve only the
  // line it belongs to. Asked first, so a click during the identification
  // says what is going on.
  if (exchange_.Busy()) {
    const char* running = kSelfTests[kLed].runningText;
    if (IdentifyPending) running = kIdentifyingText;
    for (int other = kLed; other <= kStPoint; ++other) {
      if (PendingFlag(static_cast<TestIndex>(other))) running = kSelfTests[other].runningText;
    }
    InformationBox(running);
    return;
  }
  if (!PortShown()) {
    InformationBox("ｼﾘｱﾙﾎﾟｰﾄを設定して下さい");
    return;
  }
  bool& pending = PendingFlag(test);
  pending = true;
  try {
    StartExchange(kSelfTests[test].command);
  } catch (...) {
    // Nothing was sent, so nothing is running.
    pending = false;
    throw;
  }
}

void DeviceLink::StartExchange(const std::string& line) {
  commMain_->Open();
  exchange_.Send(line, exchangeTimeout, [this](const LineResult& result) { Finish(result); });
}

void DeviceLink::Finish(const LineResult& result) {
  commMain_->Close();
  switch (result.outcome) {
    case LineOutcome::kOk:
      Report(true, result.answer);
      return;
    case LineOutcome::kError:
    case LineOutcome::kTimedOut:
      Report(false, result.answer);
      return;
    case LineOutcome::kNeverQuiet:
      // The line never went out: the device is not to blame for the test,
      // the port's endless input is.
      Report(false, {}, kNeverQuietText);
      return;
    case LineOutcome::kPortError:
      break;
  }
  // The device went away: that is what the user is told, not that the
  // device failed the test.
  ClearPending();
  try {
    std::rethrow_exception(result.error);
  } catch (const std::exception& e) {
    app_.ShowException(e);
  }
}

void DeviceLink::ClearPending() {
  if (std::exchange(IdentifyPending, false)) portSelector_.SetItemIndex(-1);
  for (int test = kLed; test <= kStPoint; ++test)
    PendingFlag(static_cast<TestIndex>(test)) = false;
}

void DeviceLink::Report(bool ok, const std::string& answer, const char* reason) {
  const auto withReason = [reason](const std::string& text) {
    return reason ? text + "\r\n\r\n" + reason : text;
  };
  if (std::exchange(IdentifyPending, false)) {
    std::optional<Identification> id;
    if (ok) id = ReadIdentification(answer);
    if (id) {
      portSelector_.SetItemIndex(commMain_->Port() - 1);
      DeviceInfoText += id->versionLine;
      firmwareVersion_ = id->firmwareVersion;
      statusBar_.SetSimpleText(DeviceInfoText);
      DeviceInfoText.clear();
    } else {
      StopBox(withReason(kNotConnectedText));
      portSelector_.SetItemIndex(-1);
    }
  }
  for (int test = kLed; test <= kStPoint; ++test) {
    if (std::exchange(PendingFlag(static_cast<TestIndex>(test)), false)) {
      InformationBox(ok ? kSelfTests[test].okText : withReason(kSelfTests[test].errorText));
    }
  }
}

void DeviceLink::InformationBox(const std::string& text) {
  app_.GetDialogs().MessageBox(text, "情報", MsgIcon::kInformation, MsgButtons::kOk);
}

void DeviceLink::StopBox(const std::string& text) {
  app_.GetDialogs().MessageBox(text, "設定", MsgIcon::kError, MsgButtons::kOk);
}

}  // namespace tarnwick::comm
