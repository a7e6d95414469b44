#pragma once
// A file through the C run time's buffered stream.
#include <cstdio>
#include <string>

#include "io/file_interface.h"

namespace Velto {

class FileBufferedStdC final : public FileInterface {
public:
    FileBufferedStdC() = default;
    FileBufferedStdC(const FileBufferedStdC&) = delete;
    FileBufferedStdC& operator=(const FileBufferedStdC&) = delete;

    // mode 0 "rb", 1 "wb" (create or truncate), 2 "ab" (create or append); other modes fail.
    bool Open(const std::string& path, int mode);

    void Close() override;
    std::int64_t GetSize() override;
    // True once a read has met the end, not merely when standing there.
    bool Eof() override;
    bool Seek(std::int64_t offset, int origin) override;
    std::int64_t Tell() override;
    int Getc() override;
    int Putc(int byte) override;
    std::int32_t Read(void* buffer, std::uint32_t count) override;
    std::int32_t Write(const void* buffer, std::uint32_t count) override;

    // Flushes and closes.
    ~FileBufferedStdC();

private:
    std::FILE* stream_ = nullptr;
};

} // namespace Velto
