#include <windows.h>

#include <algorithm>

#include "toolkit/errors.h"
#include "toolkit/native_path.h"
#include "toolkit/text_buffer.h"
#include "toolkit/text_buffer_system.h"

namespace tarnwick::toolkit {

std::string ReadRegularFile(const std::string& path) {
  const std::wstring name = NativePath(path).wstring();
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    throw EFOpenError(path);
  // Others may go on writing, renaming or deleting the file while it is read, as on Linux.
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw EFOpenError(path);
  struct Closer {
    HANDLE file;
    ~Closer() { CloseHandle(file); }
  } closer{file};
  BY_HANDLE_FILE_INFORMATION about{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &about) ||
      (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    throw EFOpenError(path);
  const unsigned long long size =
      (static_cast<unsigned long long>(about.nFileSizeHigh) << 32) | about.nFileSizeLow;
  if (size > kLargestReadableFile) throw EFTooLargeError(path);
  return ReadToEnd(
      static_cast<size_t>(size),
      [&](char* buffer, size_t wanted) -> long long {
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(wanted, 1 << 30));
        return ReadFile(file, buffer, chunk, &got, nullptr) ? got : -1;
      },
      path);
}

}  // namespace tarnwick::toolkit
