#pragma once
// A file through the C run time's low-level descriptor calls.
#include <string>

#include "io/file_interface.h"

namespace Velto {

class FileUnbufferedStdC final : public FileInterface {
public:
    FileUnbufferedStdC() = default;
    FileUnbufferedStdC(const FileUnbufferedStdC&) = delete;
    FileUnbufferedStdC& operator=(const FileUnbufferedStdC&) = delete;

    // mode 0 read-only; 1 write-only, created when missing, never truncated;
    // 2 write-only appending, failing on a missing file. Other modes fail.
    bool Open(const std::string& path, int mode);

    void Close() override;
    std::int64_t GetSize() override;
    // True while the position stands at the end.
    bool Eof() override;
    bool Seek(std::int64_t offset, int origin) override;
    std::int64_t Tell() override;
    int Getc() override;
    int Putc(int byte) override;
    std::int32_t Read(void* buffer, std::uint32_t count) override;
    std::int32_t Write(const void* buffer, std::uint32_t count) override;

    ~FileUnbufferedStdC();

private:
    int descriptor_ = -1;
};

} // namespace Velto
