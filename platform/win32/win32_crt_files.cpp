/*
 * Serves the C run time's file, descriptor and folder search calls with POSIX ones. Paths get
 * their backslashes turned into slashes, then are tried as spelled or passed through ResolveCase,
 * which walks them one component at a time and swaps missing names for entries that differ only in
 * ASCII case. Descriptors are the system's own, so the calls on them keep no state here. A folder
 * search is a snapshot: the first call lists, sorts and describes the matches into a heap object
 * whose address is the handle, later calls step through it, and _findclose frees it.
 */
#include "platform/win32/win32_crt_files.h"

#include "platform/win32/name_matching.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Velto {
namespace {

// The index stops at the end of the shorter string, so the last test accepts only strings that
// ended together: "Data" against "data1" stops at 4 with '1' left and gives false.
bool EqualsIgnoringAsciiCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

std::string ToNativePath(const char* path) {
    // A null path becomes an empty one, since building a std::string from null is undefined.
    std::string native = path ? path : "";
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool Exists(const std::string& path) {
    struct stat info;
    // lstat looks at the link itself, so a link whose target is gone still counts as existing and
    // keeps its spelling.
    return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `name` ignoring ASCII case; the first
// in byte order when several do. Empty when there is none.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& name) {
    // An empty folder stands for the first component of a relative path, which is looked up in the
    // current directory.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        // readdir gives no fixed order, so keeping the smallest name makes the choice repeatable:
        // with "DATA" and "Data" both present, "data" finds "DATA".
        if (EqualsIgnoringAsciiCase(name, entry->d_name) && (best.empty() || best > entry->d_name))
            best = entry->d_name;
    }
    ::closedir(dir);
    return best;
}

// The path as spelled when it exists; otherwise each component that is missing
// is replaced by a directory entry that matches it ignoring ASCII case. Components
// with no match are kept as given, so a file about to be created keeps its name.
std::string ResolveCase(const std::string& path) {
    if (path.empty() || Exists(path))
        return path;
    std::string resolved;
    std::size_t start = 0;
    if (path[0] == '/') {
        resolved = "/";
        start = 1;
    }
    // The last component sets end to the path's size, so start passes it and the loop stops. A
    // trailing slash gives one more, empty component, which adds nothing.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        const bool last = end == std::string::npos;
        if (last)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        std::string next = resolved + component;
        // With "/game/Data/X.txt" on disk, "/game/DATA/x.txt" grows as "/game/", "/game/Data/",
        // "/game/Data/X.txt". Empty, "." and ".." components need no look-up.
        if (!component.empty() && component != "." && component != ".." && !Exists(next)) {
            const std::string match = FindEntryIgnoringCase(resolved, component);
            // Nothing below a missing folder can be looked up, so the walk ends here and the rest
            // is added unchanged.
            if (match.empty())
                return resolved + path.substr(start);
            next = resolved + match;
        }
        resolved = last ? next : next + "/";
        start = end + 1;
    }
    return resolved;
}

int NativeOpenFlags(int openFlags) {
    int flags = O_CLOEXEC;
    // _O_RDONLY is 0 and cannot be tested as a bit, so reading is what remains when neither other
    // access bit is set.
    if (openFlags & _O_RDWR)
        flags |= O_RDWR;
    else if (openFlags & _O_WRONLY)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (openFlags & _O_APPEND)
        flags |= O_APPEND;
    if (openFlags & _O_CREAT)
        flags |= O_CREAT;
    if (openFlags & _O_TRUNC)
        flags |= O_TRUNC;
    if (openFlags & _O_EXCL)
        flags |= O_EXCL;
    return flags;
}

// Windows' "*.*" and "*" also match names without a dot.
bool MatchesPattern(const char* pattern, const char* name) {
    if (std::strcmp(pattern, "*.*") == 0 || std::strcmp(pattern, "*") == 0)
        return true;
    return MatchesWildcard(pattern, name);
}

// The matches of one folder search, fixed when it starts, and the index of the entry to hand out
// next. Later changes to the folder do not show.
struct Search {
    std::vector<_wfinddata64i32_t> entries;
    std::size_t next = 0;
};

// Looks the name up relative to the open folder, so that descriptor must still be open. When both
// look-ups fail, the record holds the name and zeros.
_wfinddata64i32_t DescribeEntry(int folderDescriptor, const std::string& name) {
    _wfinddata64i32_t data{};
    std::snprintf(data.name, sizeof(data.name), "%s", name.c_str());
    struct stat own;
    struct stat target;
    const bool haveOwn = ::fstatat(folderDescriptor, name.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0;
    // Any entry but a link is its own target: one look-up each, as a scan of the game's files
    // describes every entry.
    const bool linked = !haveOwn || S_ISLNK(own.st_mode);
    const bool haveTarget = linked ? ::fstatat(folderDescriptor, name.c_str(), &target, 0) == 0 : true;
    if (!linked)
        target = own;
    // A link whose target cannot be reached is described by the link's own data.
    const struct stat& info = haveTarget ? target : own;
    if (!haveOwn && !haveTarget)
        return data;
    if (S_ISDIR(info.st_mode))
        data.attrib |= _A_SUBDIR;
    if (haveOwn && S_ISLNK(own.st_mode))
        data.attrib |= FILE_ATTRIBUTE_REPARSE_POINT;
    // Only the owner's write bit counts, not whether this process may write.
    if (!(info.st_mode & S_IWUSR))
        data.attrib |= _A_RDONLY;
    data.time_create = info.st_ctime;
    data.time_access = info.st_atime;
    data.time_write = info.st_mtime;
    if (!S_ISDIR(info.st_mode)) {
        const auto size = static_cast<std::uint64_t>(info.st_size);
        // The field has 32 bits, so larger sizes stop at its maximum: a file of 5368709120 bytes
        // reports 4294967295.
        data.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max()));
    }
    return data;
}

} // namespace

std::FILE* _wfsopen(const char* path, const char* mode, int /*shareFlag*/) {
    std::string nativeMode;
    // Only these three spellings open anything; "r" or "rb+" gives null. The added "e" is the C
    // library's close-on-exec flag, matching O_CLOEXEC in NativeOpenFlags.
    if (std::strcmp(mode, "rb") == 0 || std::strcmp(mode, "wb") == 0 || std::strcmp(mode, "ab") == 0)
        nativeMode = std::string(mode) + "e";
    else
        return nullptr;
    const std::string native = ToNativePath(path);
    // A read opens only what exists, as spelled or as ResolveCase finds it: the spelling first
    // spares the look-up for each file that is there.
    if (mode[0] == 'r')
        if (std::FILE* file = std::fopen(native.c_str(), nativeMode.c_str()))
            return file;
    // Writing modes come straight here, so "SAVE.DAT" opens an existing "save.dat" instead of
    // making a second file beside it.
    return std::fopen(ResolveCase(native).c_str(), nativeMode.c_str());
}

int _wopen(const char* path, int openFlags, int permissions) {
    mode_t mode = 0;
    // Both permission bits together give 0666, which the process's umask then narrows. The mode
    // matters only when a file is created.
    if (permissions & _S_IREAD)
        mode |= 0444;
    if (permissions & _S_IWRITE)
        mode |= 0222;
    const std::string native = ToNativePath(path);
    const int flags = NativeOpenFlags(openFlags);
    int descriptor = -1;
    // Without O_CREAT only what exists opens: the spelling first, as in _wfsopen.
    if (!(flags & O_CREAT))
        do {
            descriptor = ::open(native.c_str(), flags, mode);
        } while (descriptor < 0 && errno == EINTR);
    if (descriptor >= 0)
        return descriptor;
    // Creating calls make their first attempt here, and other calls come here after any failure,
    // so the errno a caller sees is from this attempt.
    do {
        descriptor = ::open(ResolveCase(native).c_str(), flags, mode);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

int _read(int descriptor, void* buffer, unsigned count) {
    ssize_t result;
    do {
        // The cap keeps the result within int. A larger request just ends as a short read, which
        // callers must expect anyway.
        result = ::read(descriptor, buffer, std::min<unsigned>(count, 0x7FFFFFFFu));
    } while (result < 0 && errno == EINTR);
    return static_cast<int>(result);
}

int _write(int descriptor, const void* buffer, unsigned count) {
    ssize_t result;
    do {
        // Fewer bytes than asked may be written; the count is returned as it is, so the caller has
        // to continue with the rest.
        result = ::write(descriptor, buffer, std::min<unsigned>(count, 0x7FFFFFFFu));
    } while (result < 0 && errno == EINTR);
    return static_cast<int>(result);
}

long _lseek(int descriptor, long offset, int origin) {
    // Any origin but 0, 1 or 2 becomes -1 and is refused before the system call.
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
    if (whence < 0)
        return -1;
    return static_cast<long>(::lseek(descriptor, offset, whence));
}

long _tell(int descriptor) {
    return static_cast<long>(::lseek(descriptor, 0, SEEK_CUR));
}

int _eof(int descriptor) {
    const off_t position = ::lseek(descriptor, 0, SEEK_CUR);
    struct stat info;
    if (position < 0 || ::fstat(descriptor, &info) != 0)
        return -1;
    // A position past the end also counts as the end, and an empty file is at its end at once.
    return position >= info.st_size ? 1 : 0;
}

int _close(int descriptor) {
    return ::close(descriptor);
}

std::intptr_t _wfindfirst64i32(const char* pattern, _wfinddata64i32_t* outData) {
    const std::string native = ToNativePath(pattern);
    const std::size_t slash = native.rfind('/');
    std::string folder = slash == std::string::npos ? "." : native.substr(0, slash);
    if (folder.empty())
        folder = "/";
    const std::string namePattern = slash == std::string::npos ? native : native.substr(slash + 1);

    DIR* dir = ::opendir(ResolveCase(folder).c_str());
    if (!dir)
        return -1;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (MatchesPattern(namePattern.c_str(), entry->d_name))
            names.emplace_back(entry->d_name);
    }
    // Without the rank, a name like "!a" could sort ahead of ".", because '!' is a lower byte than
    // '.'.
    auto rank = [](const std::string& name) { return name == "." ? 0 : name == ".." ? 1 : 2; };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        return ListingLess(a, b);
    });
    auto* search = new Search;
    // The folder must stay open until this loop ends, as DescribeEntry works through its
    // descriptor.
    for (const auto& name : names)
        search->entries.push_back(DescribeEntry(::dirfd(dir), name));
    ::closedir(dir);
    // The object is freed here when nothing matched, so a caller that gets -1 has nothing to
    // close.
    if (search->entries.empty()) {
        delete search;
        return -1;
    }
    *outData = search->entries[search->next++];
    return reinterpret_cast<std::intptr_t>(search);
}

int _wfindnext64i32(std::intptr_t handle, _wfinddata64i32_t* outData) {
    if (handle == -1 || handle == 0)
        return -1;
    // The handle is turned straight back into a pointer, so it must come from _wfindfirst64i32 and
    // not have been closed. At the end of the list the caller's record is left untouched.
    auto* search = reinterpret_cast<Search*>(handle);
    if (search->next >= search->entries.size())
        return -1;
    *outData = search->entries[search->next++];
    return 0;
}

int _findclose(std::intptr_t handle) {
    if (handle == -1 || handle == 0)
        return -1;
    delete reinterpret_cast<Search*>(handle);
    return 0;
}

} // namespace Velto
