#pragma once
// Inside the win32 layer only: the UTF-16 text of the Windows calls against the UTF-8 of
// the POSIX calls, and errno against the Windows error codes.
#include "platform/win32/win32.h"

#include <string>
#include <string_view>

namespace Velto {

// Surrogate pairs become one code point; a lone surrogate becomes U+FFFD.
std::string NativeFromWide(const WCHAR* text);
// Invalid UTF-8 bytes become U+FFFD.
std::u16string WideFromNative(std::string_view text);
// A wide path as the OS takes it: UTF-8 with '\' turned into '/'.
std::string NativePathFromWide(const WCHAR* path);

// Sets the last error from errno; a missing entry reports notFoundError.
void SetLastErrorFromErrno(int error, DWORD notFoundError = ERROR_FILE_NOT_FOUND);

} // namespace Velto
