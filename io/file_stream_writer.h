#pragma once
// CStreamWriter: an output stream over a disk file. Its owner opens it.
#include <string>

#include "io/file_handle.h"
#include "io/stream_writer.h"

namespace Velto {

class CStreamWriter final : public IStreamWriter {
public:
    // Keeps the path with backslashes for slashes; opens nothing yet.
    explicit CStreamWriter(const std::string& path);
    // Closes the file, which flushes it.
    ~CStreamWriter() override;

    // Mode FileHandle::kWrite or kAppend; kind 0 (buffered) is what the engine uses.
    bool Open(int mode, int kind = FileHandle::kBuffered) { return file_.Open(name_, mode, kind); }
    const char* GetName() const { return name_.c_str(); }

    std::uint32_t WriteString(const std::string& text) override;
    std::uint32_t Write64(double value) override;
    std::uint32_t Write32(float value) override;
    std::uint32_t Write8(std::uint8_t value) override;
    std::uint32_t Write16(std::uint16_t value) override;
    std::uint32_t Write32(std::int32_t value) override;
    std::uint32_t Write32(std::uint32_t value) override;
    std::uint32_t Write8(bool value) override;
    // The count written; 0xFFFFFFFF (-1) without a file.
    std::uint32_t Write(const void* buffer, std::uint32_t count) override;
    std::uint32_t WriteCString(const char* text) override;
    std::uint32_t WriteRaw(const std::string& bytes) override;
    std::uint32_t Tell() override;
    // Writes at the position, then returns to where the writer stood.
    std::uint32_t WriteAt(const void* buffer, std::uint32_t count, std::uint32_t position) override;

private:
    std::string name_;
    FileHandle file_;
};

} // namespace Velto
