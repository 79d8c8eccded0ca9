// The watcher thread of one opening of a TComm. It sleeps in the device's
// wait (PortDevice::Wait), which Close ends, and calls the owner's DoComm*
// operations for the bytes, sent data and line changes it sees; a device
// that goes away is reported once and ends the watch.
#pragma once

#include <exception>
#include <memory>
#include <thread>

#include "comm/port_session.h"

namespace tarnwick::comm {

class TCommWatch {
 public:
  // Starts watching at once.
  explicit TCommWatch(std::shared_ptr<PortSession> session);
  // Joins the thread, unless called on it: a component destroyed from its
  // own handler cannot wait for itself, and the thread then finishes alone,
  // touching only the session it shares.
  ~TCommWatch();
  TCommWatch(const TCommWatch&) = delete;
  TCommWatch& operator=(const TCommWatch&) = delete;

  bool Finished() const { return !session_->watching; }
  // The owner is going: nothing is reported to it any more.
  void Disown();

 private:
  static void Run(std::shared_ptr<PortSession> session);
  // Runs one of the owner's DoComm* operations as a handler of this opening;
  // false when the opening has ended and the watch is to stop.
  template <typename Call>
  static bool Dispatch(const std::shared_ptr<PortSession>& session, Call call);
  static void Report(const std::shared_ptr<PortSession>& session, std::exception_ptr error);
  static void ReportFailure(const std::shared_ptr<PortSession>& session, int error);

  std::shared_ptr<PortSession> session_;
  std::thread thread_;
};

}  // namespace tarnwick::comm
