/*
 * Replaces whole files by way of a temporary one, so the target's name shows either the old
 * content or the complete new content. The bytes go to an exclusively created file in the target's
 * folder, are synced and closed, and then a rename puts them under the final name; the folder is
 * synced last. The one-shot function and the piecewise writer share the helpers for creating,
 * writing and moving. Before each step a process-wide, mutex-guarded hook may force a failure,
 * which then follows the same path as a real one.
 */
#include "platform/win32/safe_file_write.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velto {
namespace {

std::mutex g_faultLock;
FileWriteFaultHook g_faultHook;

bool Faults(EFileWriteStep step, const std::string& target, const std::string& source) {
    FileWriteFaultHook hook;
    {
        // The hook is copied under the lock and called outside it, so a hook that itself calls
        // SetFileWriteFaultHook does not deadlock.
        std::lock_guard<std::mutex> hold(g_faultLock);
        hook = g_faultHook;
    }
    if (!hook)
        return false;
    // The record borrows both names, so a hook that wants to keep them past its call must copy
    // them.
    const SFileWriteStep record{step, target.c_str(), source.c_str()};
    if (!hook(record))
        return false;
    errno = EIO;
    return true;
}

// The new directory entry is only durable once the folder itself is synced.
void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The slash is kept so that "/save" yields "/" and not an empty name.
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// "out/save.dat" becomes, for example, "out/.save.dat.1a2b3c4d.tmp". It stays in the target's
// folder because rename cannot move a file across file systems.
std::string TemporaryNameFor(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    unsigned int token = 0;
    // The fallback token may repeat: the exclusive create in CreateTemporaryFor detects a taken
    // name and asks for another.
    if (getrandom(&token, sizeof token, 0) != static_cast<ssize_t>(sizeof token))
        token = static_cast<unsigned int>(getpid()) ^ static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(&token));
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", token);
    // A hidden name, so a desktop does not show the file before it is complete.
    return folder + "." + name + suffix + ".tmp";
}

// write may accept only part of the bytes, so the loop goes on from where it stopped. An
// interrupted call is retried, and other errors end it with errno set.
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
bool RenameIntoPlace(const std::string& from, const std::string& to) {
    // A free name is taken in one atomic step. EEXIST means something is already there; EINVAL and
    // ENOSYS mean the file system or kernel lacks this flag. In these cases the checked rename
    // below is tried.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EEXIST && errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat existing;
    // lstat looks at the entry itself, so a symbolic link to a regular file is refused too. If the
    // entry has gone by now, lstat fails and the rename goes ahead.
    if (lstat(to.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return false;
    return rename(from.c_str(), to.c_str()) == 0;
}

// The rename is the commit. Some file systems cannot sync a folder (EINVAL); the file is
// complete under its name either way, so that does not turn a done move into a failure.
bool MoveIntoPlace(const std::string& from, const std::string& to) {
    if (Faults(EFileWriteStep::Replace, to, from) || !RenameIntoPlace(from, to))
        return false;
    SyncFolderOf(to);
    return true;
}

// A fresh temporary beside path, or -1 with no name kept (a name that was taken
// belongs to someone else and must never be removed).
int CreateTemporaryFor(const std::string& path, std::string& outTemporary) {
    outTemporary.clear();
    if (path.empty() || path.back() == '/')
        return -1;
    if (Faults(EFileWriteStep::Create, path, std::string()))
        return -1;
    // Only a name collision is worth another token; an error such as a missing folder would come
    // back each time.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = TemporaryNameFor(path);
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            outTemporary = std::move(name);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Limit for the bytes TemporaryFileWriter holds in memory before it writes them out.
constexpr std::size_t kGatherSize = 64 * 1024;

} // namespace

void SetFileWriteFaultHook(FileWriteFaultHook hook) {
    std::lock_guard<std::mutex> hold(g_faultLock);
    g_faultHook = std::move(hook);
}

bool ReplaceRegularFile(const char* fromUtf8Path, const char* toUtf8Path) {
    if (!fromUtf8Path || !*fromUtf8Path || !toUtf8Path || !*toUtf8Path)
        return false;
    struct stat source;
    // The source must itself be a regular file: a symbolic link is refused, not followed.
    if (lstat(fromUtf8Path, &source) != 0 || !S_ISREG(source.st_mode))
        return false;
    return MoveIntoPlace(fromUtf8Path, toUtf8Path);
}

bool WriteFileViaTemporary(const char* utf8Path, const void* data, std::size_t size) {
    if (!utf8Path || !*utf8Path || (size > 0 && !data))
        return false;
    std::string path = utf8Path;
    std::string temporary;
    int fd = CreateTemporaryFor(path, temporary);
    if (fd < 0)
        return false;
    // The sync has to come before the rename; otherwise a crash could leave the new name on a file
    // whose bytes never reached the disk. The chain stops at the first step that fails.
    bool written = !Faults(EFileWriteStep::Write, path, temporary) && WriteAll(fd, data, size) &&
                   !Faults(EFileWriteStep::Sync, path, temporary) && fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failed write, and its own
    // error counts as a failure too.
    written = close(fd) == 0 && written;
    if (written && MoveIntoPlace(temporary, path))
        return true;
    unlink(temporary.c_str());
    return false;
}

TemporaryFileWriter::~TemporaryFileWriter() { Discard(); }

bool TemporaryFileWriter::Open(const char* utf8Path) {
    // Discarding first also resets the failure flag, so a writer can be used again after a failed
    // write or commit.
    Discard();
    if (!utf8Path || !*utf8Path)
        return false;
    targetPath_ = utf8Path;
    descriptor_ = CreateTemporaryFor(targetPath_, temporaryPath_);
    failed_ = descriptor_ < 0;
    size_ = 0;
    pending_.clear();
    return descriptor_ >= 0;
}

// A failure is sticky: part of the bytes may have reached the file, so nothing can be appended to
// it reliably. The gathered bytes are dropped either way.
bool TemporaryFileWriter::Flush() {
    if (pending_.empty())
        return !failed_;
    if (!failed_ && !WriteAll(descriptor_, pending_.data(), pending_.size()))
        failed_ = true;
    pending_.clear();
    return !failed_;
}

bool TemporaryFileWriter::Write(const void* data, std::size_t size) {
    if (descriptor_ < 0 || failed_ || (size > 0 && !data))
        return false;
    // Each call, gathered or not, may fail as a disk write would.
    if (Faults(EFileWriteStep::Write, targetPath_, temporaryPath_)) {
        failed_ = true;
        return false;
    }
    // Keeps pending_ within kGatherSize. With 60 KiB gathered, a 10 KiB write flushes the 60 and
    // then gathers the 10; a piece of 64 KiB or more that arrives here goes straight to the file,
    // after the flush that preserves the order.
    if (pending_.size() + size > kGatherSize) {
        if (!Flush())
            return false;
        if (size >= kGatherSize) {
            if (!WriteAll(descriptor_, data, size)) {
                failed_ = true;
                return false;
            }
            size_ += size;
            return true;
        }
    }
    pending_.append(static_cast<const char*>(data), size);
    // Gathered bytes count at once, so the size runs ahead of what the file holds until the next
    // flush.
    size_ += size;
    return true;
}

bool TemporaryFileWriter::ReadsBack(const void* data, std::size_t size) {
    std::string back;
    return ReadBack(back) && back.size() == size && (size == 0 || std::memcmp(back.data(), data, size) == 0);
}

bool TemporaryFileWriter::ReadBack(std::string& outBytes) {
    outBytes.clear();
    if (descriptor_ < 0 || !Flush())
        return false;
    outBytes.reserve(size_);
    // The writer's own descriptor is write-only, so the file is opened a second time by name. This
    // leaves the write position untouched, and writing can continue afterwards.
    int fd = open(temporaryPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[16384];
    bool ok = true;
    for (;;) {
        ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (count == 0)
            break;
        outBytes.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    return ok;
}

// Ends the writer whatever the result: the descriptor is closed and the temporary name forgotten,
// so another attempt needs Open and all the bytes again.
bool TemporaryFileWriter::Commit() {
    if (descriptor_ < 0)
        return false;
    bool written = Flush() && !Faults(EFileWriteStep::Sync, targetPath_, temporaryPath_) && fsync(descriptor_) == 0;
    written = close(descriptor_) == 0 && written;
    descriptor_ = -1;
    if (written && MoveIntoPlace(temporaryPath_, targetPath_)) {
        // The file now lives under the target's name. Forgetting the old one keeps a later Discard
        // from unlinking a name this writer no longer owns.
        temporaryPath_.clear();
        return true;
    }
    unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
    return false;
}

// May be called repeatedly and in any state. After Commit there is no descriptor or name left, so
// it only resets the counters and flags.
void TemporaryFileWriter::Discard() {
    if (descriptor_ >= 0) {
        close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporaryPath_.empty()) {
        unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
    pending_.clear();
    failed_ = false;
    size_ = 0;
}

} // namespace Velto
