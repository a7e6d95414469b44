#include "platform/win32/safe_file_write.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velto {
namespace {

std::string TemporaryNameFor(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    unsigned int token = 0;
    if (getrandom(&token, sizeof token, 0) != static_cast<ssize_t>(sizeof token))
        token = static_cast<unsigned int>(getpid()) ^ static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(&token));
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", token);
    // A hidden name, so a desktop does not show the file before it is complete.
    return folder + "." + name + suffix + ".tmp";
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* cursor = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = write(fd, cursor, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        cursor += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Replaces a regular file, never another kind of entry: rename() swaps the directory entry
// itself, so even a link planted between the check and the rename is not written through.
bool MoveIntoPlace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EEXIST && errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat existing;
    if (lstat(to.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return false;
    return rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

bool WriteFileViaTemporary(const char* utf8Path, const void* data, std::size_t size) {
    if (!utf8Path || !*utf8Path || (size > 0 && !data))
        return false;
    std::string path = utf8Path;
    if (path.back() == '/')
        return false;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = TemporaryNameFor(path);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool written = WriteAll(fd, data, size) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (written && MoveIntoPlace(temporary, path))
        return true;
    unlink(temporary.c_str());
    return false;
}

} // namespace Velto
