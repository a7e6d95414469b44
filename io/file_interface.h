#pragma once
// The low-level file layer under the file streams: an open file of the C run
// time, either a buffered stream or a descriptor.
#include <cstdint>

namespace Velto {

// Owned only through a shared pointer made for the implementation type, so the
// implementation's destructor, which closes the file, is the one that runs.
class FileInterface {
public:
    // Nothing when already closed.
    virtual void Close() = 0;
    virtual std::int64_t GetSize() = 0;
    virtual bool Eof() = 0;
    // origin 0 start, 1 current, 2 end; true when the seek succeeded.
    virtual bool Seek(std::int64_t offset, int origin) = 0;
    virtual std::int64_t Tell() = 0;
    // The byte, or -1 at the end or on an error.
    virtual int Getc() = 0;
    virtual int Putc(int byte) = 0;
    // Byte counts; -1 on an error of the unbuffered kind.
    virtual std::int32_t Read(void* buffer, std::uint32_t count) = 0;
    virtual std::int32_t Write(const void* buffer, std::uint32_t count) = 0;

protected:
    ~FileInterface() = default;
};

} // namespace Velto
