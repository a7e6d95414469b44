#include "io/bounded_stream_reader.h"

#include <algorithm>
#include <typeinfo>

namespace Velto {

// The memory reader is final, so its exact type is the test: cheaper than a
// cast that fails for the views made over other views, one per field record.
CBoundedStreamReader::CBoundedStreamReader(IStreamReader& stream, std::uint32_t limit)
    : stream_(stream),
      base_(typeid(stream) == typeid(CBoundedStreamReader) ? static_cast<CBoundedStreamReader&>(stream).base_ : stream),
      memory_(typeid(stream) == typeid(CMemoryStreamReader) ? static_cast<CMemoryStreamReader*>(&stream) : nullptr),
      limit_(0) {
    SetLimit(limit);
}

std::uint32_t CBoundedStreamReader::ReadThrough(void* buffer, std::uint32_t count) {
    const std::uint32_t allowed = std::min(count, BytesLeft());
    return allowed > 0 ? stream_.Read(buffer, allowed) : 0;
}

std::uint32_t CBoundedStreamReader::ReadString(std::string& out) {
    std::uint32_t length = 0;
    const std::uint32_t lengthCount = ReadU32(length);
    if (lengthCount < 4 || length == 0) {
        out.clear();
        return lengthCount;
    }
    const std::uint32_t count = std::min(length, BytesLeft());
    if (memory_ != nullptr)
        return lengthCount + memory_->ReadUpTo(count, out);
    // The underlying size may be a claim (a compressed stream's header): grow as bytes arrive.
    return lengthCount + Velto::ReadUpTo(stream_, count, out);
}

void CBoundedStreamReader::SeekRelative(std::int32_t delta) {
    const std::int64_t target = static_cast<std::int64_t>(Tell()) + delta;
    Seek(static_cast<std::uint32_t>(std::clamp<std::int64_t>(target, 0, limit_)));
}

const char* CBoundedStreamReader::GetName() { return stream_.GetName(); }

} // namespace Velto
