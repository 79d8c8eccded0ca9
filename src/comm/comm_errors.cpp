/*
 * Builds the read/write error's message, makes copies of serial failures that share nothing with
 * the original, and prints an unhandled watcher-thread failure to standard error.
 */
#include "comm/comm_errors.h"

#include <cstdio>

#include "comm/port_device.h"

namespace tarnwick::comm {

namespace {

std::string ReadWriteErrorText(std::int32_t errorCode) {
  std::string text = "入出力エラー ErrorCode = " + std::to_string(errorCode);
  // A code that DeviceGone accepts gets a blank line and kDeviceGoneText after the number; any
  // other code gets the number alone.
  if (DeviceGone(errorCode)) text += std::string("\n\n") + kDeviceGoneText;
  return text;
}

}  // namespace

ECommReadWriteError::ECommReadWriteError(std::int32_t errorCode)
    : ECommError(ReadWriteErrorText(errorCode)), ErrorCode(errorCode) {}

std::exception_ptr DetachedCopy(std::exception_ptr error) {
  if (!error) return error;
  try {
    std::rethrow_exception(error);
  } catch (const ECommReadWriteError& e) {
    // Made anew rather than copied: a copied message would share its text.
    return std::make_exception_ptr(ECommReadWriteError(e.ErrorCode));
  } catch (const ECommError& e) {
    return std::make_exception_ptr(ECommError(std::string(e.what())));
  } catch (...) {
    // This is not a port error, so the same pointer goes back, still shared with the caller.
    return error;
  }
}

void WriteToStandardError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "unknown error on the serial watcher thread\n");
  }
}

}  // namespace tarnwick::comm
