/*
 * Opens a file of the requested kind and forwards each operation to it through a shared pointer.
 * Copies of a handle therefore share one file and its position. Without a file the calls answer
 * with neutral values, except Write.
 */
#include "io/file_handle.h"

#include "io/file_buffered_std_c.h"
#include "io/file_path.h"
#include "io/file_unbuffered_std_c.h"

namespace Velto {

// The result of Open is dropped, and mode and kind are stored even when it fails; IsOpen tells
// whether a file is held.
FileHandle::FileHandle(const std::string& path, int mode, int kind) : mode_(mode), kind_(kind) {
    Open(path, mode, kind);
}

bool FileHandle::Open(const std::string& path, int mode, int kind) {
    if (kind < 0 || kind > 2)
        return false;
    const std::string resolved = ResolveFilePath(path);
    std::shared_ptr<FileInterface> opened;
    if (kind == kUnbuffered) {
        auto file = std::make_shared<FileUnbufferedStdC>();
        if (!file->Open(resolved, mode))
            return false;
        opened = std::move(file);
    } else {
        auto file = std::make_shared<FileBufferedStdC>();
        if (!file->Open(resolved, mode))
            return false;
        opened = std::move(file);
    }
    // Reached only after a successful open, so the early returns above leave the old file, mode
    // and kind in place.
    file_ = std::move(opened);
    mode_ = mode;
    kind_ = kind;
    return true;
}

void FileHandle::Close() {
    if (file_)
        file_->Close();
}

std::int64_t FileHandle::GetSize() {
    return file_ ? file_->GetSize() : 0;
}

bool FileHandle::Eof() {
    return file_ ? file_->Eof() : false;
}

bool FileHandle::Seek(std::int64_t offset, int origin) {
    return file_ ? file_->Seek(offset, origin) : false;
}

std::int64_t FileHandle::Tell() {
    return file_ ? file_->Tell() : 0;
}

std::int32_t FileHandle::Read(void* buffer, std::uint32_t count) {
    return file_ ? file_->Read(buffer, count) : 0;
}

std::int32_t FileHandle::Write(const void* buffer, std::uint32_t count) {
    return file_ ? file_->Write(buffer, count) : -1;
}

} // namespace Velto
