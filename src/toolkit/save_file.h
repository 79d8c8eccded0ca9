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
//
// On Windows a read-only file is refused as well. The replacement goes through ReplaceFileW, so
// the file keeps its ACL, creation time and attributes; a new file is renamed into place. The
// bytes go into the file itself only where another program holds it open or its ACL or folder
// does not let it be replaced.
void WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace tarnwick::toolkit
