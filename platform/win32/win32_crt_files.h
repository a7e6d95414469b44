#pragma once
// The C run time's file and folder calls the engine uses, in their Windows
// shape with UTF-8 paths. Both '/' and '\' separate folders; a path starting
// with either is absolute. When a path does not exist as spelled, each missing
// folder or file name is looked up again ignoring ASCII case (data made on a
// case-insensitive file system). Folder searches list "." and ".." first,
// then the entries sorted by their ASCII case-folded names, then by bytes.
#include <cstdint>
#include <cstdio>

#include "platform/win32/win32_files.h"

namespace Velto {

// Share flag of _wfsopen: others may read and write the file.
constexpr int _SH_DENYNO = 0x40;

// Buffered stream open; mode "rb", "wb" (create or truncate) or "ab" (create or
// append). Null when the file cannot be opened. Close with std::fclose.
std::FILE* _wfsopen(const char* path, const char* mode, int shareFlag);

// Low-level descriptor calls. Results are -1 on error, as in the C run time.
constexpr int _O_RDONLY = 0x0000;
constexpr int _O_WRONLY = 0x0001;
constexpr int _O_RDWR = 0x0002;
constexpr int _O_APPEND = 0x0008;
constexpr int _O_CREAT = 0x0100;
constexpr int _O_TRUNC = 0x0200;
constexpr int _O_EXCL = 0x0400;
constexpr int _O_BINARY = 0x8000;
constexpr int _S_IREAD = 0x0100;
constexpr int _S_IWRITE = 0x0080;

int _wopen(const char* path, int openFlags, int permissions);
int _read(int descriptor, void* buffer, unsigned count);
int _write(int descriptor, const void* buffer, unsigned count);
long _lseek(int descriptor, long offset, int origin);
long _tell(int descriptor);
// 1 at the end of the file, 0 before it, -1 on error.
int _eof(int descriptor);
int _close(int descriptor);

// Folder search over "folder/pattern"; the pattern may hold '*' and '?', which
// match ignoring ASCII case, and "*.*" matches every name.
constexpr unsigned _A_NORMAL = 0x00;
constexpr unsigned _A_RDONLY = 0x01;
constexpr unsigned _A_HIDDEN = 0x02;
constexpr unsigned _A_SUBDIR = 0x10;
// FILE_ATTRIBUTE_REPARSE_POINT (win32_files.h) is set beside _A_SUBDIR or alone for a
// symbolic link; the other bits describe its target.

struct _wfinddata64i32_t {
    unsigned attrib;
    std::int64_t time_create;
    std::int64_t time_access;
    std::int64_t time_write;
    std::uint32_t size;
    char name[260];
};

// A search handle, or -1 when the folder cannot be listed or nothing matches.
std::intptr_t _wfindfirst64i32(const char* pattern, _wfinddata64i32_t* outData);
// 0 with the next entry, -1 when there is none.
int _wfindnext64i32(std::intptr_t handle, _wfinddata64i32_t* outData);
int _findclose(std::intptr_t handle);

} // namespace Velto
