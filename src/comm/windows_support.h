// What the Windows parts of the serial port share: wide text in and out of
// the system, the system's words for its error codes, and the device names
// of serial ports.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/wide_text.h"

namespace tarnwick::comm {

using toolkit::Utf8Text;
using toolkit::WideText;

// The system's own sentence for an error code, in the user's language,
// without its line end; "error <code>" when the system has none.
std::string SystemMessage(unsigned long code);

// "COM12" names a port only in the device namespace ("\\.\COM12"): the
// bare name reaches COM1 to COM9 alone. Any other path is kept as given.
std::string DeviceNamespacePath(const std::string& path);

}  // namespace tarnwick::comm
