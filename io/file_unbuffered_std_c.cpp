/*
 * Wraps one C run time file descriptor, where -1 means that no file is open. Open picks the flags
 * and replaces a file opened earlier; the other calls pass the descriptor straight on, so they
 * share its single file position. The destructor closes what is still open.
 */
#include "io/file_unbuffered_std_c.h"

#include "platform/win32/win32_crt_files.h"

namespace Velto {

bool FileUnbufferedStdC::Open(const std::string& path, int mode) {
    // The mode is checked before Close, so an unknown mode leaves the current file open. Binary
    // mode keeps line ends from being translated.
    int flags;
    switch (mode) {
    case 0: flags = _O_RDONLY | _O_BINARY; break;
    case 1: flags = _O_WRONLY | _O_CREAT | _O_BINARY; break;
    case 2: flags = _O_WRONLY | _O_APPEND | _O_BINARY; break;
    default: return false;
    }
    Close();
    descriptor_ = _wopen(path.c_str(), flags, _S_IREAD | _S_IWRITE);
    return descriptor_ != -1;
}

void FileUnbufferedStdC::Close() {
    if (descriptor_ != -1) {
        _close(descriptor_);
        descriptor_ = -1;
    }
}

std::int64_t FileUnbufferedStdC::GetSize() {
    const long position = _tell(descriptor_);
    if (position < 0)
        return 0;
    // Measures by moving to the end, so the saved position must be restored afterwards or the next
    // read would start there.
    const long end = _lseek(descriptor_, 0, 2);
    if (end <= 0)
        return 0;
    _lseek(descriptor_, position, 0);
    return end;
}

bool FileUnbufferedStdC::Eof() {
    // _eof gives -1 on an error, which counts as not at the end here.
    return _eof(descriptor_) == 1;
}

bool FileUnbufferedStdC::Seek(std::int64_t offset, int origin) {
    return _lseek(descriptor_, static_cast<long>(offset), origin) != -1;
}

std::int64_t FileUnbufferedStdC::Tell() {
    return _lseek(descriptor_, 0, 1);
}

int FileUnbufferedStdC::Getc() {
    // Unsigned, so a 0xFF byte comes back as 255 and stays distinct from the -1 for end or
    // failure.
    unsigned char byte = 0;
    return _read(descriptor_, &byte, 1) == 1 ? byte : -1;
}

int FileUnbufferedStdC::Putc(int byte) {
    const unsigned char value = static_cast<unsigned char>(byte);
    return _write(descriptor_, &value, 1) == 1 ? value : -1;
}

std::int32_t FileUnbufferedStdC::Read(void* buffer, std::uint32_t count) {
    return _read(descriptor_, buffer, count);
}

std::int32_t FileUnbufferedStdC::Write(const void* buffer, std::uint32_t count) {
    return _write(descriptor_, buffer, count);
}

FileUnbufferedStdC::~FileUnbufferedStdC() {
    Close();
}

} // namespace Velto
