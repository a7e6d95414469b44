#pragma once
// Win32 file and folder calls, backed by POSIX (win32_files.cpp). Symbolic links are
// reported as reparse points and never followed by deletions.
#include "platform/win32/win32.h"

namespace Velto {

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001u;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010u;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080u;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x00000400u;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// 100-nanosecond intervals since 1601-01-01 (UTC).
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};

// A missing parent gives ERROR_PATH_NOT_FOUND, an existing entry ERROR_ALREADY_EXISTS.
BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES* security);
// Removes an empty folder, or a symbolic link to a folder (not its target).
BOOL RemoveDirectoryW(LPCWSTR path);
// Removes a file or a symbolic link (not its target); folders are refused.
BOOL DeleteFileW(LPCWSTR path);
DWORD GetFileAttributesW(LPCWSTR path);

// The pattern is a folder followed by a name pattern of '*' and '?' ("*.*" matches every
// name), matched ignoring ASCII case. Entries come sorted: ASCII case-folded, then bytes.
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* outData);
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* outData);
BOOL FindClose(HANDLE find);

// The C run time's wide rename: 0 on success, -1 on failure. An existing target is never
// replaced, as on Windows.
int _wrename(const WCHAR* from, const WCHAR* to);

} // namespace Velto
