#define _CRT_RAND_S
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "toolkit/errors.h"
#include "toolkit/native_path.h"
#include "toolkit/save_file.h"
#include "toolkit/save_file_system.h"
#include "toolkit/temporary_file_watch.h"

namespace tarnwick::toolkit {

namespace {

namespace fs = std::filesystem;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    const bool closed = !Valid() || CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return FlushFileBuffers(file) != 0;
}

// The file a symlink, or a chain of them, leads to; the links stay as they are.
fs::path FollowLinks(const fs::path& path, const std::string& shown) {
  const Handle file(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.Valid()) throw EFCreateError(shown);
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    if (length == 0) throw EFCreateError(shown);
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

bool MoveTo(HANDLE file, LONGLONG offset) {
  LARGE_INTEGER position{};
  position.QuadPart = offset;
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0;
}

// Makes sure the file has the room for size bytes without changing what it holds, so that a
// full disk or a quota is met before the old content is touched. Bytes up to the old end have
// their room already.
bool ReserveRoom(HANDLE file, LONGLONG oldSize, size_t size) {
  if (static_cast<LONGLONG>(size) <= oldSize) return true;
  FILE_ALLOCATION_INFO room{};
  room.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
  if (SetFileInformationByHandle(file, FileAllocationInfo, &room, sizeof room)) return true;
  // Where the room cannot be claimed apart from the content, growing the file claims it; a
  // failure cuts it back to what it was.
  const bool grown = MoveTo(file, static_cast<LONGLONG>(size)) && SetEndOfFile(file);
  if (!grown && MoveTo(file, oldSize)) SetEndOfFile(file);
  return MoveTo(file, 0) && grown;
}

// Keeps everything that makes the file this file (its other names, ACL, attributes, streams).
// The room is reserved first, so that running out of it leaves the old content whole; only a
// failure once the old bytes are being overwritten leaves the file damaged, and the user is
// told so.
void WriteInPlace(const fs::path& file, const std::string& bytes, const std::string& shown) {
  const Handle target(CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER oldSize{};
  const bool reserved = target.Valid() && GetFileType(target.Get()) == FILE_TYPE_DISK &&
                        GetFileSizeEx(target.Get(), &oldSize) &&
                        ReserveRoom(target.Get(), oldSize.QuadPart, bytes.size());
  if (!reserved) throw EFCreateError(shown);
  const bool ok =
      WriteAll(target.Get(), bytes) && SetEndOfFile(target.Get()) && FlushFileBuffers(target.Get());
  if (!ok) throw EFHalfWrittenError(shown);
}

// A new file beside target, or INVALID_HANDLE_VALUE with the system's error. Others may delete
// it while it is open, so that Ctrl+C can remove it while it is being written.
HANDLE CreateTemporary(const fs::path& target, TemporaryFileWatch& watch, fs::path& temporary,
                       const std::string& shown) {
  for (int attempt = 1;; ++attempt) {
    temporary = target.parent_path() / NativePath(TemporaryFileName());
    if (!watch.Arm(Utf8Path(temporary))) throw EFCreateError(shown);
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    const DWORD error = GetLastError();
    watch.Disarm();
    const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    if (!taken || attempt == kTemporaryNameAttempts) {
      SetLastError(error);
      return INVALID_HANDLE_VALUE;
    }
  }
}

enum class Put { kDone, kTargetWhole, kTargetGone };

bool Rename(const fs::path& from, const fs::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// existing holds the target's attributes, or nothing for a new file.
Put PutOver(const fs::path& temporary, const fs::path& target, std::optional<DWORD> existing) {
  if (!existing) return Rename(temporary, target) ? Put::kDone : Put::kTargetWhole;
  // Keeps the file's identity: its creation time, ACL and streams.
  if (!ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                    nullptr, nullptr)) {
    const DWORD error = GetLastError();
    // The target is gone and the new content is still under the temporary name, or the file
    // system has no replacing of its own: either way a rename finishes the job.
    const bool gone =
        error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
    const bool unsupported = error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED;
    if (!gone && !unsupported) return Put::kTargetWhole;
    if (!Rename(temporary, target)) return gone ? Put::kTargetGone : Put::kTargetWhole;
  }
  // Not every replacement carries the attributes over (a rename never does, nor does Wine's
  // ReplaceFileW). The archive bit tells backups the content changed.
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE;
  SetFileAttributesW(target.c_str(), (*existing & kKept) | FILE_ATTRIBUTE_ARCHIVE);
  return Put::kDone;
}

// False when the file could not be put over the existing target, which is then left whole.
// Another program holding the file open, a folder the user may not write, an ACL that lets the
// user write the file but not replace it: the file itself may still take the bytes.
bool WritableInPlaceAfter(DWORD error) {
  // ReplaceFileW says a file another program holds open as "unable to remove
  // replaced"; both files then keep their names, the target its content.
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
         error == ERROR_LOCK_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// False when the file could not be put over the existing target for a reason writing in place
// may overcome; the target is then whole.
bool ReplaceThroughTemporary(const fs::path& target, std::optional<DWORD> existing,
                             const std::string& bytes, const std::string& shown) {
  TemporaryFileWatch watch;
  fs::path temporary;
  Handle file(CreateTemporary(target, watch, temporary, shown));
  if (!file.Valid()) {
    if (existing && WritableInPlaceAfter(GetLastError())) return false;
    throw EFCreateError(shown);
  }
  const bool written = WriteAll(file.Get(), bytes);
  const Put put =
      file.Close() && written ? PutOver(temporary, target, existing) : Put::kTargetWhole;
  const DWORD error = GetLastError();
  if (put == Put::kDone) return true;
  // With the target gone, the temporary file holds the only copy of the content: it stays.
  if (put == Put::kTargetGone) {
    watch.Disarm();
    throw EFCreateError(shown);
  }
  DeleteFileW(temporary.c_str());
  if (existing && written && WritableInPlaceAfter(error)) return false;
  throw EFCreateError(shown);
}

}  // namespace

void RandomBytes(unsigned char* bytes, size_t size) {
  for (size_t i = 0; i < size; i += sizeof(unsigned int)) {
    unsigned int value = 0;
    if (rand_s(&value) != 0) {
      value = GetTickCount() ^ (GetCurrentProcessId() << 16) ^ static_cast<unsigned int>(i);
    }
    std::memcpy(bytes + i, &value, std::min(sizeof value, size - i));
  }
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  fs::path target = NativePath(path);
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &info)) {
    if (GetLastError() != ERROR_FILE_NOT_FOUND) throw EFCreateError(path);
    ReplaceThroughTemporary(target, std::nullopt, bytes, path);
    return;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) target = FollowLinks(target, path);
  // A read-only file says "keep me", and a replacement would only need the folder's permission,
  // so the file itself is asked: its attributes, then its ACL by opening it for writing.
  // Devices and folders are no place for our files.
  Handle file(CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION about{};
  const bool regular =
      file.Valid() && GetFileType(file.Get()) == FILE_TYPE_DISK &&
      GetFileInformationByHandle(file.Get(), &about) &&
      !(about.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
  if (!regular) throw EFCreateError(path);
  file.Close();
  if (about.nNumberOfLinks > 1 ||
      !ReplaceThroughTemporary(target, about.dwFileAttributes, bytes, path))
    WriteInPlace(target, bytes, path);
}

}  // namespace tarnwick::toolkit
