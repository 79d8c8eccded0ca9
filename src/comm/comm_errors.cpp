#include "comm/comm_errors.h"

#include <cstdio>

namespace tarnwick::comm {

ECommReadWriteError::ECommReadWriteError(std::int32_t errorCode)
    : ECommError("入出力エラー ErrorCode = " + std::to_string(errorCode)), ErrorCode(errorCode) {}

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
