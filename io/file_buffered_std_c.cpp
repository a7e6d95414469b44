/*
 * Wraps one C stream whose pointer is null while no file is open; the operations test it first and
 * then answer 0, false or -1.
 */
#include "io/file_buffered_std_c.h"

#include "platform/win32/win32_crt_files.h"

namespace Velto {

bool FileBufferedStdC::Open(const std::string& path, int mode) {
    static const char* const kModes[] = {"rb", "wb", "ab"};
    if (mode < 0 || mode > 2)
        return false;
    // A valid mode gives up the current file before the new one is tried, so a failed open leaves
    // no file; a bad mode has returned above and keeps it.
    Close();
    stream_ = _wfsopen(path.c_str(), kModes[mode], _SH_DENYNO);
    return stream_ != nullptr;
}

void FileBufferedStdC::Close() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
}

std::int64_t FileBufferedStdC::GetSize() {
    if (!stream_)
        return 0;
    // Measures by seeking to the end and back. A successful fseek clears the end-of-file flag, so
    // Eof turns false after this call.
    const long position = std::ftell(stream_);
    std::fseek(stream_, 0, SEEK_END);
    const long size = std::ftell(stream_);
    std::fseek(stream_, position, SEEK_SET);
    return size < 0 ? 0 : size;
}

bool FileBufferedStdC::Eof() {
    return stream_ && std::feof(stream_) != 0;
}

bool FileBufferedStdC::Seek(std::int64_t offset, int origin) {
    if (!stream_ || origin < 0 || origin > 2)
        return false;
    static const int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return std::fseek(stream_, static_cast<long>(offset), kOrigins[origin]) == 0;
}

std::int64_t FileBufferedStdC::Tell() {
    return stream_ ? std::ftell(stream_) : 0;
}

int FileBufferedStdC::Getc() {
    return stream_ ? std::fgetc(stream_) : -1;
}

int FileBufferedStdC::Putc(int byte) {
    return stream_ ? std::fputc(byte, stream_) : -1;
}

std::int32_t FileBufferedStdC::Read(void* buffer, std::uint32_t count) {
    if (!stream_)
        return 0;
    // With an element size of 1 the result is a byte count, short at the end or on an error.
    return static_cast<std::int32_t>(std::fread(buffer, 1, count, stream_));
}

std::int32_t FileBufferedStdC::Write(const void* buffer, std::uint32_t count) {
    if (!stream_)
        return 0;
    return static_cast<std::int32_t>(std::fwrite(buffer, 1, count, stream_));
}

FileBufferedStdC::~FileBufferedStdC() {
    Close();
}

} // namespace Velto
