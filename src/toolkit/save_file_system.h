// What WriteFileAtomically does alike on every system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick::toolkit {

// Names tried for a save's temporary file before the save gives up.
inline constexpr int kTemporaryNameAttempts = 100;

// A name for a save's temporary file, without a folder: short and of fixed length whatever the
// target is called, so that a target whose name is as long as the system allows still has room
// beside it, and random, so that saves into one folder at once pick different ones.
std::string TemporaryFileName();

// Whether name is one TemporaryFileName could have made.
bool IsTemporaryFileName(std::string_view name);

// Removes from folder the temporary files of saves that ended halfway (killed, crashed, the
// power went) and that no running save owns any more. Leaves everything else, and fails
// silently: the save that asks has its own work to do. The file being saved, named target
// within folder, is the user's whatever its name and is never among them.
void RemoveStaleTemporaryFiles(const std::string& folder, const std::string& target);

// Fills bytes from the system's random source, or failing that with whatever differs between
// calls and processes; the name is tried with exclusive creation anyway.
void RandomBytes(unsigned char* bytes, size_t size);

}  // namespace tarnwick::toolkit
