#include "comm/line_settings_win32.h"

namespace tarnwick::comm {

namespace {

constexpr char kXonChar = 0x11;
constexpr char kXoffChar = 0x13;

}  // namespace

DCB LineDcb(const DCB& current, const LineSettings& line, std::uint16_t inQueueSize) {
  DCB dcb = current;
  dcb.DCBlength = sizeof(DCB);
  dcb.BaudRate = static_cast<DWORD>(line.Rate());
  // The enumerations are laid out as the driver counts: parity and stop
  // bits by the same numbers, data bits from four up.
  dcb.ByteSize = static_cast<BYTE>(line.byteSize + 4);
  dcb.Parity = static_cast<BYTE>(line.parity);
  dcb.StopBits = static_cast<BYTE>(line.stopBits);
  dcb.fBinary = TRUE;
  dcb.fParity = TRUE;

  // Without a handshake both lines are held raised, as a modem expects of
  // a terminal that is there.
  const bool rtsCts = line.flow.Contains(cfcRtsCts);
  dcb.fOutxCtsFlow = rtsCts;
  dcb.fRtsControl = rtsCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
  const bool dtrDsr = line.flow.Contains(cfcDtrDsr);
  dcb.fOutxDsrFlow = dtrDsr;
  dcb.fDtrControl = dtrDsr ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_ENABLE;
  dcb.fDsrSensitivity = FALSE;
  const bool xonXoff = line.flow.Contains(cfcXonXoff);
  dcb.fOutX = xonXoff;
  dcb.fInX = xonXoff;
  dcb.fTXContinueOnXoff = FALSE;
  dcb.XonChar = kXonChar;
  dcb.XoffChar = kXoffChar;
  dcb.XoffLim = static_cast<WORD>(inQueueSize - line.receiveNotifySize);
  dcb.XonLim = static_cast<WORD>(line.sendNotifySize);

  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  // A driver left to abort on a line error fails every later read and write
  // until someone clears the error; a garbled byte must not cost the
  // exchange, which has its own time-outs.
  dcb.fAbortOnError = FALSE;
  return dcb;
}

}  // namespace tarnwick::comm
