#pragma once

#include <string>

namespace tarnwick::transfer {

// Turns a field's text into the bytes the device reads (CP932). Throws
// std::runtime_error with a message for the user when the text holds a
// control character or a character CP932 cannot hold; `fieldName` says which
// field it is in.
std::string LineBytes(const std::string& utf8, const std::string& fieldName);

}  // namespace tarnwick::transfer
