#include "io/memory_stream_reader.h"

#include <algorithm>
#include <cstring>

namespace Velto {

CMemoryStreamReader::CMemoryStreamReader(std::shared_ptr<IStreamReader> stream, std::uint32_t count, const char* name)
    : source_(&ownBytes_), name_(name ? name : "") {
    if (stream) {
        // A damaged size must not allocate far beyond what the stream holds.
        const std::uint32_t size = stream->GetSize();
        const std::uint32_t position = stream->Tell();
        count = std::min(count, size > position ? size - position : 0u);
        ownBytes_.resize(count);
        const std::uint32_t got = count > 0 ? stream->Read(ownBytes_.data(), count) : 0;
        ownBytes_.resize(std::min(got, count));
    }
}

CMemoryStreamReader::CMemoryStreamReader(const std::vector<std::uint8_t>& source, const char* name)
    : source_(&source), name_(name ? name : "") {}

CMemoryStreamReader::CMemoryStreamReader(const void* bytes, std::uint32_t length, const char* name)
    : source_(&ownBytes_), name_(name ? name : "") {
    if (length > 0)
        ownBytes_.assign(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + length);
}

std::uint32_t CMemoryStreamReader::Left() {
    const std::uint32_t size = GetSize();
    position_ = std::min(position_, size);
    return size - position_;
}

std::uint32_t CMemoryStreamReader::Read(void* buffer, std::uint32_t count) {
    const std::uint32_t got = std::min(count, Left());
    if (got > 0) {
        std::memcpy(buffer, source_->data() + position_, got);
        position_ += got;
    }
    return got;
}

std::uint32_t CMemoryStreamReader::ReadBeforeSlow(std::uint32_t limit, void* buffer, std::uint32_t count) {
    const std::uint32_t allowed = position_ < limit ? std::min(count, limit - position_) : 0;
    return allowed > 0 ? Read(buffer, allowed) : 0;
}

std::uint32_t CMemoryStreamReader::ReadUpTo(std::uint32_t count, std::string& out) {
    if (count == 0) {
        out.clear();
        return 0;
    }
    const std::uint32_t got = std::min(count, Left());
    out.assign(reinterpret_cast<const char*>(source_->data()) + position_, got);
    position_ += got;
    return got;
}

const std::uint8_t* CMemoryStreamReader::ReadInPlace(std::uint32_t count) {
    if (count > Left())
        return nullptr;
    const std::uint8_t* bytes = source_->data() + position_;
    position_ += count;
    return bytes;
}

std::uint32_t CMemoryStreamReader::ReadU32(std::uint32_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CMemoryStreamReader::ReadU16(std::uint16_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CMemoryStreamReader::ReadU8(std::uint8_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CMemoryStreamReader::ReadU8(std::int8_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CMemoryStreamReader::Read64(double& out) { return Read(&out, sizeof(out)); }
std::uint32_t CMemoryStreamReader::Read32(std::int32_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CMemoryStreamReader::Read32(float& out) { return Read(&out, sizeof(out)); }
std::uint32_t CMemoryStreamReader::ReadBool(bool& out) {
    std::uint8_t byte = out ? 1 : 0;
    const std::uint32_t count = Read(&byte, 1);
    out = byte != 0;
    return count;
}

std::uint32_t CMemoryStreamReader::ReadString(std::string& out) {
    std::uint32_t length = 0;
    const std::uint32_t lengthCount = ReadU32(length);
    if (length == 0) {
        out.clear();
        return lengthCount;
    }
    const std::uint32_t got = std::min(length, Left());
    out.assign(reinterpret_cast<const char*>(source_->data()) + position_, got);
    position_ += got;
    return lengthCount + got;
}

void CMemoryStreamReader::SeekRelative(std::int32_t delta) {
    position_ = std::min(position_ + static_cast<std::uint32_t>(delta), GetSize());
}

bool CMemoryStreamReader::IsEof() { return Left() == 0; }
const char* CMemoryStreamReader::GetName() { return name_.c_str(); }

} // namespace Velto
