// Failures of the serial port component. Each carries the message text the
// user sees in the error box.
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace tarnwick::comm {

inline constexpr const char* kCommNotOpenText = "通信が開始されていない。";
inline constexpr const char* kCommBlockTooLongText = "送信データ長が長すぎる。";
inline constexpr const char* kCommOpenErrorText =
    "このシリアルポートは存在しないか、別のソフトが使用中です。";

class ECommError : public std::runtime_error {
 public:
  explicit ECommError(const std::string& message) : std::runtime_error(message) {}
};

// ErrorCode tells what went wrong for whoever debugs it; the text stays the
// same so the user is told the one thing they can act on.
class ECommOpenError : public ECommError {
 public:
  explicit ECommOpenError(std::int32_t errorCode)
      : ECommError(kCommOpenErrorText), ErrorCode(errorCode) {}
  // detail follows the given text after a blank line: which device was tried
  // and why it would not open, which the user needs when a port is assigned
  // to an adapter that is unplugged or not theirs to use.
  ECommOpenError(std::int32_t errorCode, const std::string& detail)
      : ECommError(std::string(kCommOpenErrorText) + "\n\n" + detail), ErrorCode(errorCode) {}
  std::int32_t ErrorCode;
};

// Follows the read/write error's text when the device has gone: the code
// alone says nothing the user can act on.
inline constexpr const char* kDeviceGoneText =
    "DA128 との接続が切れました。ｹｰﾌﾞﾙとｼﾘｱﾙﾎﾟｰﾄを確認して下さい";

class ECommReadWriteError : public ECommError {
 public:
  // The given text with the code; for a code that means the device went
  // away (DeviceGone), a blank line and kDeviceGoneText follow it.
  explicit ECommReadWriteError(std::int32_t errorCode);
  std::int32_t ErrorCode;
};

// A copy of a serial failure that shares nothing with error, not even its
// message's text, for handing from the watcher thread to the window thread.
// An exception_ptr, and the message inside the exception, share their data
// through reference counts that ThreadSanitizer cannot see into, so it takes
// the watcher dropping its reference for a race with the window reading the
// message; with a copy of its own the window thread alone reads and destroys
// it. A read/write error keeps its type and code; another port error keeps
// its message; anything else is passed on as it is.
std::exception_ptr DetachedCopy(std::exception_ptr error);

// A failure on a serial watcher thread that no handler takes: its message
// goes to standard error rather than nowhere.
void WriteToStandardError(std::exception_ptr error);

}  // namespace tarnwick::comm
