// TComm owns one serial port: it opens and configures the line, writes
// command text, reads answers and reports arriving bytes from its own watcher
// thread (TCommWatch). Failures are exceptions of the ECommError family.
//
// Threads: OnCommReceive, OnCommTransmit, OnCommEvent and OnCommError run on
// the watcher thread. They may call Read, Write, WriteString and Close on the
// sender; anything that touches windows has to be handed to the window
// thread by the handler itself. Assign the handlers before Open.
//
// Close never waits for a handler to return, so a handler may close its own
// port and a handler that waits for the window thread cannot deadlock a
// window thread that closes the port. A handler still running after its
// opening was closed finds the port closed, even once it has been opened
// again: it cannot read, write or close the new opening. Destroying a TComm
// does wait for a handler still running on another thread, because the
// handler holds a reference to it; do not destroy a TComm from a thread its
// handler is waiting for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/comm_errors.h"
#include "comm/line_settings.h"
#include "comm/tcomm_types.h"

namespace tarnwick::comm {

class TComm;
class TCommWatch;
struct PortSession;

// `events` holds the events that occurred (and are in EventMask).
using TCommNotifyEvent = std::function<void(TComm& sender, TCommEventMask events)>;
// For OnCommReceive `size` is the number of bytes waiting in the input queue;
// for OnCommTransmit the number still in the output queue.
using TCommNotifyRxTxEvent = std::function<void(TComm& sender, std::uint16_t size)>;
// A failure on the watcher thread: an exception thrown by a handler, or the
// device going away (ECommReadWriteError, reported once per opening).
using TCommErrorEvent = std::function<void(TComm& sender, std::exception_ptr error)>;

struct TBaudEntry {
  std::int32_t Rate;
  const char* Name;  // UTF-8, right-aligned to nine characters
};

// Standard rates for a speed chooser; the last row stands for
// BaudRateUserDefined.
inline constexpr std::array<TBaudEntry, 14> kBaudRates = {{
    {110, "   110bps"},
    {300, "   300bps"},
    {600, "   600bps"},
    {1200, "  1200bps"},
    {2400, "  2400bps"},
    {4800, "  4800bps"},
    {9600, "  9600bps"},
    {14400, " 14400bps"},
    {19200, " 19200bps"},
    {38400, " 38400bps"},
    {56000, " 56000bps"},
    {128000, "128000bps"},
    {256000, "256000bps"},
    {-1, "ﾕｰｻﾞｰ定義"},
}};

// The device path that port number `port` stands for: $TARNWICK_COM<port>
// when set and not empty, else what ports.conf assigns to it
// (comm/port_assignment.h), else the system's own name for it
// (DefaultPortPath: /dev/ttyS<port - 1>, on Windows \\.\COM<port>).
std::string PortPath(int port);

class TComm {
 public:
  TComm();
  virtual ~TComm();
  TComm(const TComm&) = delete;
  TComm& operator=(const TComm&) = delete;

  // Opens PortPath(Port()), applies the line settings, starts the watcher and
  // raises DTR. Does nothing when already open. Throws ECommOpenError.
  void Open();
  // Stops the watcher, drops DTR, discards pending data and releases the
  // port. Does nothing when closed. Safe to call from a handler.
  void Close();
  bool Opened() const;

  // Reads up to `size` bytes; returns once `size` bytes have arrived or 1000
  // ms after the call, with the count of bytes stored. Bytes past the count
  // are left as they were.
  std::size_t Read(void* buffer, std::size_t size);
  // Hands all `size` bytes (at most OutQueueSize) to the driver within the
  // 1000 ms write time-out, or throws.
  void Write(const void* buffer, std::size_t size);
  void WriteString(const std::string& text);

  // Bytes waiting to be read / still to be sent; 0 when closed.
  std::size_t InQueueCount() const;
  std::size_t OutQueueCount() const;

  // True while the watcher of the current opening still waits for serial
  // events; it stops after Close or once the device has gone.
  bool Watching() const;

  // Plain fields: they take effect at the next Open (OutQueueSize also
  // bounds every Write).
  std::uint8_t Port() const { return Locked(port_); }
  void SetPort(std::uint8_t port) { Store(port_, port); }
  std::int32_t BaudRateUserDefined() const { return Locked(line_.baudRateUserDefined); }
  void SetBaudRateUserDefined(std::int32_t rate) { Store(line_.baudRateUserDefined, rate); }
  std::uint16_t InQueueSize() const { return Locked(inQueueSize_); }
  void SetInQueueSize(std::uint16_t size) { Store(inQueueSize_, size); }
  std::uint16_t OutQueueSize() const { return Locked(outQueueSize_); }
  void SetOutQueueSize(std::uint16_t size) { Store(outQueueSize_, size); }

  // These apply at once to an open port; a setting the line cannot take
  // throws ECommReadWriteError (the value stays stored).
  // The two notify sizes set the XON/XOFF limits on Windows (XoffLim is
  // InQueueSize - ReceiveNotifySize, XonLim SendNotifySize); Linux chooses
  // its own, so there they are kept but set nothing.
  std::int32_t ReceiveNotifySize() const { return Locked(line_.receiveNotifySize); }
  void SetReceiveNotifySize(std::int32_t size) { StoreOnLine(line_.receiveNotifySize, size); }
  std::int32_t SendNotifySize() const { return Locked(line_.sendNotifySize); }
  void SetSendNotifySize(std::int32_t size) { StoreOnLine(line_.sendNotifySize, size); }
  // A rate of -1 selects BaudRateUserDefined.
  std::int32_t BaudRate() const { return Locked(line_.baudRate); }
  void SetBaudRate(std::int32_t rate) { StoreOnLine(line_.baudRate, rate); }
  TCommParityBits ParityBits() const { return Locked(line_.parity); }
  void SetParityBits(TCommParityBits parity) { StoreOnLine(line_.parity, parity); }
  TCommByteSize ByteSize() const { return Locked(line_.byteSize); }
  void SetByteSize(TCommByteSize size) { StoreOnLine(line_.byteSize, size); }
  TCommStopBits StopBits() const { return Locked(line_.stopBits); }
  void SetStopBits(TCommStopBits stopBits) { StoreOnLine(line_.stopBits, stopBits); }
  TCommFlowControls FlowControls() const { return Locked(line_.flow); }
  void SetFlowControls(TCommFlowControls flow) { StoreOnLine(line_.flow, flow); }
  TCommEventMask EventMask() const { return Locked(eventMask_); }
  // Also tells the watcher of an open port at once.
  void SetEventMask(TCommEventMask mask);

  TCommNotifyEvent OnCommEvent;
  TCommNotifyRxTxEvent OnCommReceive;
  TCommNotifyRxTxEvent OnCommTransmit;
  // Unassigned, the message goes to standard error rather than nowhere.
  TCommErrorEvent OnCommError;

 protected:
  // Called by the watcher; each raises its event when assigned and the port
  // is open.
  virtual void DoCommEvent(TCommEventMask events);
  virtual void DoCommReceive();
  virtual void DoCommTransmit();

 private:
  friend class TCommWatch;

  // One property read or written under the lock.
  template <typename T>
  T Locked(const T& field) const {
    std::lock_guard lock(mutex_);
    return field;
  }
  template <typename T>
  void Store(T& field, T value) {
    std::lock_guard lock(mutex_);
    field = value;
  }
  // Stores a line setting and applies it to an open port.
  template <typename T>
  void StoreOnLine(T& field, T value) {
    std::lock_guard lock(mutex_);
    field = value;
    ApplyLineSettingsLocked();
  }

  // The current opening, or none for a handler of an earlier opening.
  std::shared_ptr<PortSession> CurrentSession() const;
  // True on a watcher thread whose handler belongs to an earlier opening of
  // this component; call with mutex_ held.
  bool StaleHandler() const;
  // Re-applies the line settings to an open port; call with mutex_ held.
  void ApplyLineSettingsLocked();
  void ReapWatchersLocked();
  void ReportError(std::exception_ptr error);

  // Guards the properties and the current opening. Never held while user
  // code runs, and never taken by a thread that holds the port for I/O.
  mutable std::mutex mutex_;
  std::shared_ptr<PortSession> session_;
  std::unique_ptr<TCommWatch> watch_;
  // Watchers of earlier openings that may still be finishing a handler.
  std::vector<std::unique_ptr<TCommWatch>> retired_;

  std::uint8_t port_ = 1;
  LineSettings line_;
  std::uint16_t inQueueSize_ = 4096;
  std::uint16_t outQueueSize_ = 4096;
  TCommEventMask eventMask_;
};

}  // namespace tarnwick::comm
