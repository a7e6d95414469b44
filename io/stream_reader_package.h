#pragma once
// CStreamReaderPackage: an input stream over one entry of a mounted data package.
// It holds its package and copies of the entry's offset, size and name, so it stays
// valid when the file map is refreshed or the package unmounted. Every operation on
// the shared package file runs under the process-wide package read lock.
#include <cstdint>
#include <memory>
#include <string>

#include "io/stream_reader.h"

namespace Velto {

class CPackageLoader;
struct SFileMapEntry;

class CStreamReaderPackage final : public IStreamReader {
public:
    // The record must be a package entry (its package set).
    explicit CStreamReaderPackage(const SFileMapEntry& record);

    std::uint32_t ReadU32(std::uint32_t& out) override;
    std::uint32_t ReadU16(std::uint16_t& out) override;
    std::uint32_t ReadU8(std::uint8_t& out) override;
    std::uint32_t ReadU8(std::int8_t& out) override;
    // A length above the bytes left in the entry empties the string and reads nothing more.
    std::uint32_t ReadString(std::string& out) override;
    std::uint32_t Read64(double& out) override;
    std::uint32_t Read32(std::int32_t& out) override;
    std::uint32_t Read32(float& out) override;
    std::uint32_t ReadBool(bool& out) override;
    // Delivers only bytes of the entry: nothing once the position is outside it.
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    // Seeks are not limited to the entry; reads are.
    void SeekRelative(std::int32_t delta) override;
    void Seek(std::uint32_t position) override;
    std::uint32_t Tell() override;
    // Exactly at the entry's end (not beyond it).
    bool IsEof() override;
    std::uint32_t GetSize() override { return size_; }
    const char* GetName() override { return name_.c_str(); }

private:
    std::uint32_t ReadLocked(void* buffer, std::uint32_t count);

    std::shared_ptr<CPackageLoader> package_;
    std::string name_;
    std::uint32_t offset_;
    std::uint32_t size_;
    // Absolute in the package file; signed and wide so no seek wraps into another entry.
    std::int64_t position_;
};

} // namespace Velto
