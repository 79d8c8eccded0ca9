#pragma once

#include <string>

namespace tarnwick::toolkit {

// Makes bytes the whole content of the file at path, or raises EFCreateError naming path.
//
// A symlink, or a chain of them, is followed and the file it leads to is written; the links
// stay. An existing file must be a regular file the user may write, and it keeps its mode and
// owner. It is replaced by a temporary file in its folder that is flushed to disk and renamed
// over it, so a failure leaves the old content whole. Where a rename would change what the file
// is, or cannot happen (other hard links to it, a folder the user cannot write, an owner the
// user cannot give back), the bytes are written into the file itself instead. A new file gets
// the permissions any new file gets (0666 less the umask).
void WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace tarnwick::toolkit
