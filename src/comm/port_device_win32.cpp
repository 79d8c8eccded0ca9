#include <windows.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "comm/comm_errors.h"
#include "comm/deadline.h"
#include "comm/line_settings_win32.h"
#include "comm/port_access.h"
#include "comm/port_device.h"
#include "comm/port_session.h"
#include "comm/windows_support.h"

namespace tarnwick::comm {

namespace {

using Clock = std::chrono::steady_clock;

// How often the watcher looks at the port where the driver refuses to wait
// for serial events (Wine's pseudo-terminals).
constexpr DWORD kPollMs = 10;

// A read ends when all bytes came or 1000 ms after it began, whatever
// arrives in between; Wine's pseudo-terminals keep to these too, but not to
// the "return at once" or "first byte" forms.
constexpr COMMTIMEOUTS kTimeouts = {0, 0, static_cast<DWORD>(kReadTimeout.count()), 0,
                                    static_cast<DWORD>(kWriteTimeout.count())};

constexpr auto kDriverMargin = std::chrono::milliseconds(250);
constexpr DWORD kLineEventBits =
    EV_RXFLAG | EV_CTS | EV_DSR | EV_RLSD | EV_BREAK | EV_ERR | EV_RING | EV_PERR;
constexpr DWORD kLineErrors = CE_FRAME | CE_OVERRUN | CE_RXPARITY | CE_RXOVER;

// Ports without modem lines (Wine's pseudo-terminals) refuse DTR and the
// modem status; that is not a failure of the port.
bool NotSupported(DWORD error) {
  return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ||
         error == ERROR_INVALID_PARAMETER;
}

class Event {
 public:
  // Manual reset unless `autoReset`; not signalled.
  explicit Event(bool autoReset = false)
      : handle_(CreateEventW(nullptr, autoReset ? FALSE : TRUE, FALSE, nullptr)) {}
  ~Event() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HANDLE handle_;
};

// One overlapped transfer on the port, finished before it goes: Windows
// writes into the OVERLAPPED until the driver is done with it.
class Overlapped {
 public:
  explicit Overlapped(HANDLE port) : port_(port) { overlapped_.hEvent = done_.get(); }
  ~Overlapped() {
    if (!pending_) return;
    CancelIoEx(port_, &overlapped_);
    DWORD ignored = 0;
    GetOverlappedResult(port_, &overlapped_, &ignored, TRUE);
  }
  Overlapped(const Overlapped&) = delete;
  Overlapped& operator=(const Overlapped&) = delete;

  bool Ready() const { return static_cast<bool>(done_); }
  OVERLAPPED* get() { return &overlapped_; }
  HANDLE Done() const { return done_.get(); }
  // After a call that returned FALSE: true when it is under way.
  bool Started() {
    pending_ = GetLastError() == ERROR_IO_PENDING;
    return pending_;
  }
  void Cancel() { CancelIoEx(port_, &overlapped_); }
  // Waits for the end of a started transfer; false with GetLastError set
  // when it failed.
  bool Finish(DWORD& count) {
    pending_ = false;
    return GetOverlappedResult(port_, &overlapped_, &count, TRUE) != FALSE;
  }

 private:
  HANDLE port_;
  Event done_;
  OVERLAPPED overlapped_{};
  bool pending_ = false;
};

class Win32Device : public PortDevice {
 public:
  Win32Device() = default;
  ~Win32Device() override {
    if (port_ != INVALID_HANDLE_VALUE) CloseHandle(port_);
  }

  bool EventsReady() const { return closing_ && kick_; }
  void Attach(HANDLE port, std::uint16_t inQueueSize) {
    port_ = port;
    inQueueSize_ = inQueueSize;
  }
  HANDLE Port() const { return port_; }

  void SignalClosing() override { SetEvent(closing_.get()); }
  void Kick() override { SetEvent(kick_.get()); }

  int ApplyLine(const LineSettings& line) override {
    if (line.Rate() <= 0) return ERROR_INVALID_PARAMETER;
    DCB current{};
    current.DCBlength = sizeof current;
    if (!GetCommState(port_, &current)) return static_cast<int>(GetLastError());
    DCB wanted = LineDcb(current, line, inQueueSize_);
    if (!SetCommState(port_, &wanted)) return static_cast<int>(GetLastError());
    return 0;
  }

  int SetDtr(bool raised) {
    if (EscapeCommFunction(port_, raised ? SETDTR : CLRDTR)) return 0;
    const DWORD error = GetLastError();
    return NotSupported(error) ? 0 : static_cast<int>(error);
  }

  Transfer Read(PortSession& session, unsigned char* buffer, std::size_t size) override;
  Transfer Write(PortSession& session, const unsigned char* buffer, std::size_t size,
                 std::size_t limit) override;
  std::size_t InQueueCount() override {
    COMSTAT status{};
    return Status(status) == 0 ? status.cbInQue : 0;
  }
  std::size_t OutQueueCount() override {
    COMSTAT status{};
    return Status(status) == 0 ? status.cbOutQue : 0;
  }
  PortWake Wait(PortSession& session) override;

  void Release() override {
    if (port_ == INVALID_HANDLE_VALUE) return;
    // Bytes a Write reported as sent must reach the line before DTR drops
    // and the queues are purged; only a queue that flow control holds shut
    // past the write time-out is thrown away.
    const auto deadline = Clock::now() + kWriteTimeout;
    bool drained = false;
    for (;;) {
      COMSTAT status{};
      drained = Status(status) != 0 || status.cbOutQue == 0;
      if (drained || RemainingMs(deadline) == 0) break;
      Sleep(kRoomRecheckMs);
    }
    SetDtr(false);
    PurgeComm(port_, drained ? PURGE_RXABORT | PURGE_RXCLEAR
                             : PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
    SetCommMask(port_, 0);
    CloseHandle(std::exchange(port_, INVALID_HANDLE_VALUE));
  }

 private:
  // The queue counts and the line's error flags, which it clears; 0 or the
  // system's code.
  int Status(COMSTAT& status, DWORD* errors = nullptr) const {
    DWORD flags = 0;
    if (!ClearCommError(port_, &flags, &status)) return static_cast<int>(GetLastError());
    if (errors != nullptr) *errors = flags;
    return 0;
  }
  // The watcher's look at the port after a wake: new bytes, an emptied
  // output queue.
  int Look(PortSession& s, PortWake& wake, DWORD* errors = nullptr);
  PortWake WaitForEvent(PortSession& s, DWORD mask);
  PortWake Poll(PortSession& s);

  HANDLE port_ = INVALID_HANDLE_VALUE;
  std::uint16_t inQueueSize_ = 0;
  Event closing_;     // signalled from the moment Close starts, for good
  Event kick_{true};  // the watcher's wake-up

  // The watcher's own, between its waits.
  ArrivalCount arrivals_;
  DWORD appliedMask_ = 0;
  // The driver refused to wait for events once: from then on the watcher
  // looks at the port every kPollMs instead.
  bool polling_ = false;
  DWORD modemStatus_ = 0;
  bool modemKnown_ = false;
};

Transfer Win32Device::Read(PortSession&, unsigned char* buffer, std::size_t size) {
  Transfer read;
  if (size == 0) return read;
  Overlapped transfer(port_);
  if (!transfer.Ready()) {
    read.error = static_cast<int>(GetLastError());
    return read;
  }
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
  DWORD count = 0;
  if (ReadFile(port_, buffer, wanted, &count, transfer.get())) {
    read.count = count;
    return read;
  }
  if (!transfer.Started()) {
    read.error = static_cast<int>(GetLastError());
    return read;
  }
  // The driver ends the read at the time-out itself; the wait's own limit
  // only keeps a driver that does not from holding the caller. It ends later
  // than the driver's, so that the two never race: some USB drivers hand
  // back nothing from a cancelled read, even bytes already taken.
  const HANDLE waits[] = {transfer.Done(), closing_.get()};
  const DWORD woke = WaitForMultipleObjects(
      2, waits, FALSE, static_cast<DWORD>((kReadTimeout + kDriverMargin).count()));
  const bool cut = woke != WAIT_OBJECT_0;
  if (cut) transfer.Cancel();
  read.closed = woke == WAIT_OBJECT_0 + 1;
  const bool ok = transfer.Finish(count);
  read.count = count;
  if (ok) return read;
  const DWORD error = GetLastError();
  // Cut short by us, or ended by the time-out with nothing come (Wine says
  // so as a failure): what came is the answer.
  if ((cut && error == ERROR_OPERATION_ABORTED) || error == ERROR_TIMEOUT) return read;
  read.error = static_cast<int>(error);
  return read;
}

Transfer Win32Device::Write(PortSession&, const unsigned char* buffer, std::size_t size,
                            std::size_t limit) {
  const auto deadline = Clock::now() + kWriteTimeout;
  Transfer written = WaitForRoom(
      size, limit, deadline, ERROR_TIMEOUT,
      [this](int& error) -> std::size_t {
        COMSTAT status{};
        error = Status(status);
        return status.cbOutQue;
      },
      [this](int ms) {
        return WaitForSingleObject(closing_.get(), static_cast<DWORD>(ms)) == WAIT_OBJECT_0;
      });
  if (written.error != 0 || written.closed) return written;
  const auto fail = [&written](DWORD error) {
    written.error = static_cast<int>(error);
    return written;
  };
  if (size == 0) return written;

  Overlapped transfer(port_);
  if (!transfer.Ready()) return fail(GetLastError());
  DWORD count = 0;
  if (!WriteFile(port_, buffer, static_cast<DWORD>(size), &count, transfer.get())) {
    if (!transfer.Started()) return fail(GetLastError());
    const HANDLE waits[] = {transfer.Done(), closing_.get()};
    const DWORD woke =
        WaitForMultipleObjects(2, waits, FALSE, static_cast<DWORD>(RemainingMs(deadline)));
    if (woke != WAIT_OBJECT_0) transfer.Cancel();
    written.closed = woke == WAIT_OBJECT_0 + 1;
    const bool ok = transfer.Finish(count);
    if (written.closed) return written;
    if (!ok && GetLastError() != ERROR_OPERATION_ABORTED) return fail(GetLastError());
  }
  written.count = count;
  // Flow control that never lets the bytes out must not freeze the caller,
  // and a block cut short must not pass for a sent one.
  if (count < size) return fail(ERROR_TIMEOUT);
  return written;
}

int Win32Device::Look(PortSession& s, PortWake& wake, DWORD* errors) {
  const std::uint64_t consumed = s.bytesRead;
  COMSTAT status{};
  if (const int error = Status(status, errors)) return error;
  if (arrivals_.NewBytes(consumed, status.cbInQue)) wake.receive = true;
  const bool wantTransmit =
      TCommEventMask::FromBits(s.eventMask).Contains(evTxempty) && s.transmitPending;
  if (wantTransmit && status.cbOutQue == 0) {
    s.transmitPending = false;
    wake.transmit = true;
  }
  return 0;
}

PortWake Win32Device::Wait(PortSession& s) {
  PortWake wake;
  // The mask before the look: setting it forgets the events the driver
  // holds, so a byte that came in between must be seen by the look.
  const DWORD mask = EV_RXCHAR | (s.eventMask & (kLineEventBits | EV_TXEMPTY));
  if (!polling_ && mask != appliedMask_) {
    if (!SetCommMask(port_, mask)) {
      wake.error = static_cast<int>(GetLastError());
      return wake;
    }
    appliedMask_ = mask;
  }
  if (const int error = Look(s, wake)) {
    wake.error = error;
    return wake;
  }
  if (wake.receive || wake.transmit) return wake;
  if (polling_) return Poll(s);
  return WaitForEvent(s, mask);
}

PortWake Win32Device::WaitForEvent(PortSession& s, DWORD mask) {
  PortWake wake;
  Overlapped wait(port_);
  if (!wait.Ready()) {
    wake.error = static_cast<int>(GetLastError());
    return wake;
  }
  DWORD events = 0;
  DWORD ignored = 0;
  bool ok = WaitCommEvent(port_, &events, wait.get()) != FALSE;
  if (!ok && wait.Started()) {
    const HANDLE waits[] = {wait.Done(), closing_.get(), kick_.get()};
    const DWORD woke = WaitForMultipleObjects(3, waits, FALSE, INFINITE);
    // Ours to end: Close began, or the mask or a Write asks for a new look.
    if (woke != WAIT_OBJECT_0) wait.Cancel();
    ok = wait.Finish(ignored);
    if (woke == WAIT_OBJECT_0 + 1) {
      wake.stop = true;
      return wake;
    }
    // A wait cut short may have ended with line events of its own just
    // before; those are reported, a wait that was cancelled is not a refusal.
    if (woke != WAIT_OBJECT_0 && !ok) return wake;
  }
  if (!ok) {
    // A port that still answers has refused the wait itself (Wine's
    // pseudo-terminals end every wait as aborted): look at it by turns from
    // now on. One that does not answer has gone.
    COMSTAT status{};
    if (const int error = Status(status)) {
      wake.error = error;
    } else {
      polling_ = true;
    }
    return wake;
  }
  if (const int error = Look(s, wake)) {
    wake.error = error;
    return wake;
  }
  wake.events = TCommEventMask::FromBits(events & mask & kLineEventBits);
  return wake;
}

PortWake Win32Device::Poll(PortSession& s) {
  PortWake wake;
  const HANDLE waits[] = {closing_.get(), kick_.get()};
  if (WaitForMultipleObjects(2, waits, FALSE, kPollMs) == WAIT_OBJECT_0) {
    wake.stop = true;
    return wake;
  }
  DWORD errors = 0;
  if (const int error = Look(s, wake, &errors)) {
    wake.error = error;
    return wake;
  }
  DWORD events = 0;
  if (errors & kLineErrors) events |= EV_ERR;
  if (errors & CE_BREAK) events |= EV_BREAK;
  DWORD modem = 0;
  if (GetCommModemStatus(port_, &modem)) {
    if (modemKnown_) {
      const DWORD changed = modem ^ modemStatus_;
      if (changed & MS_CTS_ON) events |= EV_CTS;
      if (changed & MS_DSR_ON) events |= EV_DSR;
      if (changed & MS_RLSD_ON) events |= EV_RLSD;
      if (changed & MS_RING_ON) events |= EV_RING;
    }
    modemStatus_ = modem;
    modemKnown_ = true;
  }
  wake.events = TCommEventMask::FromBits(events) & TCommEventMask::FromBits(s.eventMask);
  return wake;
}

}  // namespace

bool DeviceGone(int error) {
  switch (static_cast<DWORD>(error)) {
    case ERROR_NOT_READY:    // Wine, once the far side of the terminal closed
    case ERROR_BROKEN_PIPE:  // the same, to an overlapped read
    case ERROR_BAD_COMMAND:  // USB serial drivers, adapter pulled out
    case ERROR_ACCESS_DENIED:
    case ERROR_GEN_FAILURE:
    case ERROR_DEVICE_REMOVED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_OPERATION_ABORTED:  // a transfer we did not cut short
      return true;
    default:
      return false;
  }
}

std::unique_ptr<PortDevice> PortDevice::Open(const std::string& path, const PortOptions& options) {
  auto device = std::make_unique<Win32Device>();
  if (!device->EventsReady()) throw ECommOpenError(-2);
  const std::string devicePath = DeviceNamespacePath(path);
  const HANDLE port = CreateFileW(WideText(devicePath).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  const auto failed = [&path](std::int32_t code, DWORD systemError) {
    return ECommOpenError(code, OpenFailureDetail(path, static_cast<int>(systemError)));
  };
  if (port == INVALID_HANDLE_VALUE) throw failed(-1, GetLastError());
  // From here on the device closes the handle when Open fails.
  device->Attach(port, options.inQueueSize);
  const auto check = [&failed](BOOL ok) {
    if (ok) return;
    const DWORD error = GetLastError();
    throw failed(static_cast<std::int32_t>(error), error);
  };
  check(SetupComm(port, options.inQueueSize, options.outQueueSize));
  check(PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR));
  COMMTIMEOUTS timeouts = kTimeouts;
  check(SetCommTimeouts(port, &timeouts));
  check(SetCommMask(port, EV_RXCHAR));
  if (const int error = device->ApplyLine(options.line)) {
    throw failed(error, static_cast<DWORD>(error));
  }
  if (const int error = device->SetDtr(true)) throw failed(error, static_cast<DWORD>(error));
  return device;
}

}  // namespace tarnwick::comm
