// What TComm sets on the line: the character format, speed, flow control
// and XON/XOFF limits, as its properties hold them.
#pragma once

#include <cstdint>

#include "comm/tcomm_types.h"

namespace tarnwick::comm {

struct LineSettings {
  std::int32_t baudRate = 9600;  // -1 selects baudRateUserDefined
  std::int32_t baudRateUserDefined = 9600;
  TCommParityBits parity = cpbNone;
  TCommByteSize byteSize = cbs8;
  TCommStopBits stopBits = csb1;
  TCommFlowControls flow = {cfcRtsCts};
  std::int32_t receiveNotifySize = 3072;
  std::int32_t sendNotifySize = 1024;

  // The speed the line runs at, in bit/s.
  std::int32_t Rate() const { return baudRate == -1 ? baudRateUserDefined : baudRate; }
};

}  // namespace tarnwick::comm
