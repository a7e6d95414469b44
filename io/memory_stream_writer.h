#pragma once
// CMemoryStreamWriter: an output stream appending to a byte vector, its own or a caller's.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "io/stream_writer.h"

namespace Velto {

class CMemoryStreamWriter : public IStreamWriter {
public:
    // Writes to its own bytes, 4096 reserved.
    CMemoryStreamWriter();
    // Appends to the caller's vector, which must outlive the writer; an empty one gets 4096 reserved.
    explicit CMemoryStreamWriter(std::vector<std::uint8_t>& target);

    std::uint32_t WriteString(const std::string& text) override;
    std::uint32_t Write64(double value) override;
    std::uint32_t Write32(float value) override;
    std::uint32_t Write8(std::uint8_t value) override;
    std::uint32_t Write16(std::uint16_t value) override;
    std::uint32_t Write32(std::int32_t value) override;
    std::uint32_t Write32(std::uint32_t value) override;
    std::uint32_t Write8(bool value) override;
    std::uint32_t Write(const void* buffer, std::uint32_t count) override;
    std::uint32_t WriteCString(const char* text) override;
    std::uint32_t WriteRaw(const std::string& bytes) override;
    // The target's size, bytes it held before the writer included.
    std::uint32_t Tell() override;
    // Patches bytes written earlier and never grows the target: a range that
    // does not lie inside it writes nothing and returns 0.
    std::uint32_t WriteAt(const void* buffer, std::uint32_t count, std::uint32_t position) override;
    // Appends exactly like Write.
    virtual std::uint32_t Append(const void* buffer, std::uint32_t count);

    const std::vector<std::uint8_t>& GetBytes() const { return *target_; }

    // What Write does, inline, for callers that know the writer is exactly this
    // class (a subclass may override Write): writers of many small values.
    void AppendInline(const void* buffer, std::uint32_t count) {
        std::vector<std::uint8_t>& target = *target_;
        const std::size_t size = target.size();
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        // Growing goes through insert, which copies bytes of the target itself before letting them go.
        if (count > target.capacity() - size) {
            Grow(target, size + count);
            target.insert(target.end(), bytes, bytes + count);
            return;
        }
        target.resize(size + count);
        if (count > 0)
            std::memcpy(target.data() + size, bytes, count);
    }
    std::uint32_t TellInline() const { return static_cast<std::uint32_t>(target_->size()); }
    // What WriteAt does, inline.
    std::uint32_t PatchInline(const void* buffer, std::uint32_t count, std::uint32_t position) {
        if (static_cast<std::uint64_t>(position) + count > target_->size())
            return 0;
        if (count > 0)
            std::memcpy(target_->data() + position, buffer, count);
        return count;
    }

private:
    // From a megabyte to 64 the target grows fourfold, not twofold: a long stream is copied,
    // and fresh pages are touched, a third as often. The room not yet written is not touched.
    static void Grow(std::vector<std::uint8_t>& target, std::size_t needed) {
        constexpr std::size_t kFourfoldFrom = std::size_t{1} << 20;
        constexpr std::size_t kFourfoldUpTo = std::size_t{64} << 20;
        const std::size_t capacity = target.capacity();
        if (capacity >= kFourfoldFrom && capacity < kFourfoldUpTo && needed <= 4 * capacity)
            target.reserve(4 * capacity);
    }

    std::vector<std::uint8_t> ownBytes_;
    std::vector<std::uint8_t>* target_;
};

} // namespace Velto
