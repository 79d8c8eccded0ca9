#pragma once

#include <string>

namespace tarnwick::toolkit {

// Makes bytes the whole content of the file at path, or raises EFCreateError naming path.
//
// A symlink, or a chain of them, is followed and the file it leads to is written; the links
// stay. An existing file must be a regular file the user may write, and it keeps its mode and
// owner. It is replaced by a temporary file in its folder that is flushed to disk and renamed
// over it, so a failure leaves the old content whole. The user's own file in a group they are
// not in is replaced too, and takes their group with no more access for it than everyone else
// has. Where a rename would change what the file is, or cannot happen (other hard links to it,
// a folder the user cannot write, another user's file), the bytes are written into the file
// itself instead, after claiming the room they need: running out of it still leaves the old
// content whole, and only a failure while overwriting raises EFHalfWrittenError, which tells
// the user the file may be damaged. A new file gets the permissions any new file gets (0666
// less the umask). A save also removes the temporary files of saves that ended halfway from the
// folder, on Linux.
//
// On Windows a read-only file is refused as well. The replacement goes through ReplaceFileW, so
// the file keeps its ACL, creation time and attributes; a new file is renamed into place. The
// bytes go into the file itself only where another program holds it open or its ACL or folder
// does not let it be replaced.
void WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace tarnwick::toolkit
