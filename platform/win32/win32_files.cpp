/*
 * Answers the Win32 folder, attribute, search and rename calls with POSIX ones. Wide paths become
 * native strings first; a failed system call then has its errno turned into the thread's last
 * error, except in _wrename, which reports through errno. AttributesOf classifies entries for the
 * attribute, removal and search calls. A search is a snapshot: FindFirstFileW lists, sorts and
 * describes every match, FindNextFileW steps through the records, and FindClose frees them.
 */
#include "platform/win32/win32_files.h"

#include "platform/win32/name_matching.h"

#include "platform/win32/native_text.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace Velto {
namespace {

struct FindEntry {
    std::string name;
    WIN32_FIND_DATAW data;
};

// What a search handle points to. The index names the record FindNextFileW gives next.
struct FindState {
    std::vector<FindEntry> entries;
    std::size_t next = 0;
};

// Counts 100-nanosecond steps from 1601, so one second after the start of 1970 is
// 116444736010000000, split into two 32-bit halves. Times before 1970 are all given as its start.
FILETIME ToFileTime(const timespec& ts) {
    constexpr std::uint64_t kEpochDifference = 116444736000000000ull; // 1601 to 1970
    std::uint64_t value = kEpochDifference;
    if (ts.tv_sec >= 0)
        value += static_cast<std::uint64_t>(ts.tv_sec) * 10000000ull + static_cast<std::uint64_t>(ts.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// Attributes of the entry itself; a link to a folder is a folder reparse point, as on Windows.
DWORD AttributesOf(const std::string& path, struct stat* outStat) {
    struct stat st;
    // errno is left as lstat set it, and callers turn it into the last error.
    if (lstat(path.c_str(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    if (outStat)
        *outStat = st;
    if (S_ISLNK(st.st_mode)) {
        struct stat target;
        // stat follows the link, so a link to a file or to nothing gets the reparse flag alone.
        bool isFolder = stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
        return FILE_ATTRIBUTE_REPARSE_POINT | (isFolder ? FILE_ATTRIBUTE_DIRECTORY : 0);
    }
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return FILE_ATTRIBUTE_NORMAL;
}

bool FillFindData(const std::string& folder, const std::string& name, WIN32_FIND_DATAW& data) {
    std::u16string wide = WideFromNative(name);
    // One unit has to stay free for the closing zero, which the memset below supplies.
    if (wide.size() >= MAX_PATH)
        return false;
    std::memset(&data, 0, sizeof(data));
    struct stat st;
    DWORD attributes = AttributesOf(folder + "/" + name, &st);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    data.dwFileAttributes = attributes;
    data.ftCreationTime = ToFileTime(st.st_ctim);
    data.ftLastAccessTime = ToFileTime(st.st_atim);
    data.ftLastWriteTime = ToFileTime(st.st_mtim);
    // A size of 5368709120 bytes becomes 1 in the high half and 1073741824 in the low one. Folders
    // keep the zeros.
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        auto size = static_cast<std::uint64_t>(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
    }
    std::copy(wide.begin(), wide.end(), data.cFileName);
    return true;
}

} // namespace

BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES*) {
    std::string native = NativePathFromWide(path);
    // Only the last component is made, so a missing parent is a failure. The umask narrows the
    // mode.
    if (mkdir(native.c_str(), 0777) == 0)
        return TRUE;
    SetLastErrorFromErrno(errno, ERROR_PATH_NOT_FOUND);
    return FALSE;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
    std::string native = NativePathFromWide(path);
    DWORD attributes = AttributesOf(native, nullptr);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    // Refused here so that a link to a plain file is not removed by the unlink below.
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    // rmdir does not accept a link, so a link to a folder is unlinked; the folder it leads to
    // keeps its contents.
    int rc = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? unlink(native.c_str()) : rmdir(native.c_str());
    if (rc == 0)
        return TRUE;
    SetLastErrorFromErrno(errno);
    return FALSE;
}

BOOL DeleteFileW(LPCWSTR path) {
    std::string native = NativePathFromWide(path);
    struct stat st;
    // lstat does not follow links, so a link is not taken for a folder here and is itself what
    // unlink removes.
    if (lstat(native.c_str(), &st) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    // Tested beforehand so that a folder gives this error whatever errno unlink would choose for
    // it.
    if (S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(native.c_str()) == 0)
        return TRUE;
    SetLastErrorFromErrno(errno);
    return FALSE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
    DWORD attributes = AttributesOf(NativePathFromWide(path), nullptr);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        SetLastErrorFromErrno(errno);
    return attributes;
}

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* outData) {
    if (!pattern || !outData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string native = NativePathFromWide(pattern);
    std::size_t slash = native.rfind('/');
    std::string folder = slash == std::string::npos ? "." : native.substr(0, slash);
    std::string namePattern = slash == std::string::npos ? native : native.substr(slash + 1);
    if (folder.empty())
        folder = "/";
    // On Windows "*.*" also finds names without a dot, which "*" matches here.
    if (namePattern == "*.*")
        namePattern = "*";

    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastErrorFromErrno(errno, ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto* state = new FindState();
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (MatchesWildcard(namePattern.c_str(), entry->d_name))
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), ListingLess);
    for (const std::string& name : names) {
        FindEntry entry{name, {}};
        // An entry that vanished since the listing, or a name too long for the record, is left out.
        if (FillFindData(folder, name, entry.data))
            state->entries.push_back(std::move(entry));
    }
    // Reached both when no name matched and when each match was left out. The state is freed, so
    // the caller has nothing to close.
    if (state->entries.empty()) {
        delete state;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *outData = state->entries[0].data;
    state->next = 1;
    return state;
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* outData) {
    if (!find || find == INVALID_HANDLE_VALUE || !outData) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto* state = static_cast<FindState*>(find);
    // The caller's record is untouched at the end; the last error tells the end of the list from a
    // bad handle.
    if (state->next >= state->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *outData = state->entries[state->next++].data;
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    if (!find || find == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Ends the handle, which must come from FindFirstFileW and be closed only once.
    delete static_cast<FindState*>(find);
    return TRUE;
}

int _wrename(const WCHAR* from, const WCHAR* to) {
    std::string source = NativePathFromWide(from);
    std::string target = NativePathFromWide(to);
    // Plain rename would silently replace an existing target; with this flag the system refuses
    // with EEXIST in one step.
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors can mean that the flag is not supported. Any other is final, and its
    // errno is left for the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // File systems without the no-replace flag: check first (not atomic, but never silent).
    struct stat st;
    // lstat also finds a link whose target is gone, so such a link blocks the rename too.
    if (lstat(target.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(source.c_str(), target.c_str()) == 0 ? 0 : -1;
}

} // namespace Velto
