// How TextBuffer reads a file, alike on every system but for the system's calls.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tarnwick::toolkit {

// The bytes of the regular file at path, of at most kLargestReadableFile; raises EFOpenError
// (EFTooLargeError) otherwise. Anything but a regular file is refused unopened where possible:
// opening a device can do things of its own (a serial port raises its modem lines).
std::string ReadRegularFile(const std::string& path);

// Reads an opened file to its end through read (bytes read, 0 at the end, negative on failure),
// sized by what the file says its size is.
std::string ReadToEnd(size_t statedSize, const std::function<long long(char*, size_t)>& read,
                      const std::string& path);

}  // namespace tarnwick::toolkit
