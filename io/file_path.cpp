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
    const FileRoots roots = GetFileRoots();
    std::string resolved = path;
    if (resolved.compare(0, kProgramDataPrefixLength, kProgramDataPrefix) == 0)
        resolved = roots.dataFolder + resolved.substr(kProgramDataPrefixLength);
    if (resolved.size() >= 2 && resolved[1] == ':')
        return resolved;
    // Streams name their files with backslashes, so a leading '\' was a leading '/'.
    if (!resolved.empty() && (resolved[0] == '/' || resolved[0] == '\\'))
        return resolved;
    return roots.programFolder + resolved;
}

} // namespace Velto
