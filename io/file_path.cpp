#include "io/file_path.h"

#include "core/thread.h"

namespace Velto {
namespace {

constexpr char kProgramDataPrefix[] = "program_data:";
constexpr std::size_t kProgramDataPrefixLength = sizeof(kProgramDataPrefix) - 1;

// Background loaders resolve paths while the host may still be setting the roots.
CriticalSection& RootsLock() {
    static CriticalSection lock;
    return lock;
}

FileRoots& Roots() {
    static FileRoots roots;
    return roots;
}

std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

bool IsAbsolute(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':')
        return true;
    // Streams name their files with backslashes, so a leading '\' was a leading '/'.
    return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

} // namespace

void SetFileRoots(const FileRoots& roots) {
    ScopedLock hold(RootsLock());
    Roots() = {WithTrailingSlash(roots.programFolder), WithTrailingSlash(roots.dataFolder)};
}

FileRoots GetFileRoots() {
    ScopedLock hold(RootsLock());
    return Roots();
}

std::string ResolveFilePath(const std::string& path) {
    // Most opens name a full path already: they need no copy of the roots.
    if (path.compare(0, kProgramDataPrefixLength, kProgramDataPrefix) != 0)
        return IsAbsolute(path) ? path : GetFileRoots().programFolder + path;
    const FileRoots roots = GetFileRoots();
    std::string resolved = roots.dataFolder + path.substr(kProgramDataPrefixLength);
    return IsAbsolute(resolved) ? resolved : roots.programFolder + resolved;
}

} // namespace Velto
