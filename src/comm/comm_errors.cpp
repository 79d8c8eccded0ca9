#include "comm/comm_errors.h"

namespace tarnwick::comm {

ECommReadWriteError::ECommReadWriteError(std::int32_t errorCode)
    : ECommError("入出力エラー ErrorCode = " + std::to_string(errorCode)), ErrorCode(errorCode) {}

}  // namespace tarnwick::comm
