#include "comm/device_link.h"

#include <algorithm>

namespace tarnwick::comm {

using toolkit::MsgButtons;
using toolkit::MsgIcon;

const DeviceLink::SelfTest DeviceLink::kSelfTests[4] = {
    {"AT&T0\r", "LED ﾃｽﾄを実行しました", "LED ﾃｽﾄが失敗しました\r\n\r\nDA128 を確認して下さい"},
    {"AT&T1\r", "RAM ﾃｽﾄが成功しました", "RAM ﾃｽﾄが失敗しました\r\n\r\nDA128 を確認して下さい"},
    {"AT&T2\r", "ﾌｧｰﾑｳｪｱﾃｽﾄが成功しました",
     "ﾌｧｰﾑｳｪｱﾃｽﾄが失敗しました\r\n\r\nDA128 を確認して下さい"},
    {"AT&T3\r", "S/T点ﾃｽﾄが成功しました",
     "S/T点ﾃｽﾄが失敗しました\r\n\r\nISDN 回線又はDA128 を確認して下さい"},
};

namespace {
constexpr size_t kAnswerCapacity = 256;
constexpr size_t kChunk = 128;
}  // namespace

DeviceLink::DeviceLink(toolkit::Application& app, toolkit::ComboBox& portSelector,
                       toolkit::StatusBar& statusBar, toolkit::TextBuffer& saveLoadArea)
    : app_(app),
      portSelector_(portSelector),
      statusBar_(statusBar),
      saveLoadArea_(saveLoadArea),
      commMain_(std::make_unique<TComm>()),
      alive_(std::make_shared<DeviceLink*>(this)) {
  commMain_->SetBaudRate(38400);
  commMain_->SetBaudRateUserDefined(38400);
  commMain_->SetReceiveNotifySize(4096);
  commMain_->SetEventMask({evRxflag, evCts, evDsr, evRlsd, evBreak, evErr});
  commMain_->OnCommReceive = [this](TComm& sender, std::uint16_t) { CommMainCommReceive(sender); };
  // The device going away mid-answer ends the collection in the receive
  // handler; nothing more to tell here.
  commMain_->OnCommError = [](TComm&, std::exception_ptr) {};
}

DeviceLink::~DeviceLink() {
  *alive_ = nullptr;
  // The port goes first: its watcher may still be in the receive handler,
  // which reads the members below.
  commMain_.reset();
}

bool DeviceLink::PortShown() const {
  return portSelector_.ItemIndex() >= 0;
}

void DeviceLink::ComboBoxCommChange() {
  IdentifyOn(portSelector_.ItemIndex() + 1);
}

void DeviceLink::IdentifyOn(int port) {
  // A conversation still open on another port would otherwise take the probe.
  commMain_->Close();
  commMain_->SetPort(static_cast<std::uint8_t>(port));
  portSelector_.SetItemIndex(-1);
  statusBar_.SetSimpleText("");
  saveLoadArea_.Clear();
  IdentifyPending = true;
  StartExchange(kIdentifyRequest);
}

std::atomic<bool>& DeviceLink::PendingFlag(TestIndex test) {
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
  if (!PortShown()) {
    InformationBox("ｼﾘｱﾙﾎﾟｰﾄを設定して下さい");
    return;
  }
  // Every test waits for the LED test, as the device runs one test at a time.
  if (LEDTestPending) {
    InformationBox("LED ﾃｽﾄを実行中です\r\n\r\nしばらくお待ち下さい");
    return;
  }
  std::atomic<bool>& pending = PendingFlag(test);
  pending = true;
  try {
    StartExchange(kSelfTests[test].command);
  } catch (...) {
    // Nothing was sent, so nothing is running: a flag left set would refuse
    // every later test with the LED text.
    pending = false;
    throw;
  }
}

void DeviceLink::StartExchange(const std::string& line) {
  const int exchange = ++exchange_;
  commMain_->Open();
  commMain_->WriteString(line);
  std::weak_ptr<DeviceLink*> alive = alive_;
  app_.PostDelayed(exchangeTimeout, [alive, exchange] {
    auto link = alive.lock();
    if (!link || !*link) return;
    DeviceLink& self = **link;
    if (self.exchange_ != exchange || self.reported_ >= exchange) return;
    self.commMain_->Close();
    self.Report(exchange, AnswerResult::kNone, {});
  });
}

void DeviceLink::CommMainCommReceive(TComm& sender) {
  AnswerBuffer answer(kAnswerCapacity);
  char chunk[kAnswerCapacity];
  // Read what is waiting, or wait for the next byte: a Read of a fixed size
  // would sit out its full second whenever the answer is shorter.
  const auto readSome = [&](size_t most) {
    const size_t waiting = std::clamp<size_t>(sender.InQueueCount(), 1, most);
    answer.Append({chunk, sender.Read(chunk, waiting)});
  };
  try {
    readSome(kAnswerCapacity);
    while (answer.Result() == AnswerResult::kNone)
      readSome(kChunk);
  } catch (const ECommError&) {
    // Closed by the time-out or by a new exchange, or the device went away:
    // the time-out reports it.
    return;
  }
  // The answer belongs to the exchange under way when it completed: a test
  // sent while an earlier one was still collecting is answered on this port.
  const int exchange = exchange_;
  sender.Close();
  std::weak_ptr<DeviceLink*> alive = alive_;
  app_.Post([alive, exchange, result = answer.Result(), text = answer.Text()] {
    auto link = alive.lock();
    if (link && *link) (*link)->Report(exchange, result, text);
  });
}

void DeviceLink::Report(int exchange, AnswerResult result, const std::string& answer) {
  if (exchange != exchange_ || reported_ >= exchange) return;  // a late answer
  reported_ = exchange;
  const bool ok = result == AnswerResult::kOk;
  if (IdentifyPending.exchange(false)) {
    std::optional<Identification> id;
    if (ok) id = ReadIdentification(answer);
    if (id) {
      portSelector_.SetItemIndex(commMain_->Port() - 1);
      DeviceInfoText += id->versionLine;
      firmwareVersion_ = id->firmwareVersion;
      statusBar_.SetSimpleText(DeviceInfoText);
      DeviceInfoText.clear();
    } else {
      StopBox();
      portSelector_.SetItemIndex(-1);
    }
  }
  for (int test = kLed; test <= kStPoint; ++test) {
    if (PendingFlag(static_cast<TestIndex>(test)).exchange(false)) {
      InformationBox(ok ? kSelfTests[test].okText : kSelfTests[test].errorText);
    }
  }
}

void DeviceLink::InformationBox(const std::string& text) {
  app_.GetDialogs().MessageBox(text, "情報", MsgIcon::kInformation, MsgButtons::kOk);
}

void DeviceLink::StopBox() {
  app_.GetDialogs().MessageBox("このシリアルポートには DA128 が接続されていません", "設定",
                               MsgIcon::kError, MsgButtons::kOk);
}

}  // namespace tarnwick::comm
