/*
 * Replaces the whole block on each resize, so pointers taken from GetData earlier become invalid.
 */
#include "io/dynamic_buffer.h"

#include <algorithm>
#include <cstring>

namespace Velto {

CDynamicBuffer::CDynamicBuffer(std::uint32_t size) : size_(size) {
    if (size > 0)
        data_.reset(new std::uint8_t[size]);
}

void CDynamicBuffer::Resize(std::uint32_t newSize, bool keep) {
    std::unique_ptr<std::uint8_t[]> block;
    if (newSize > 0)
        block.reset(new std::uint8_t[newSize]);
    // The old block must still be alive here: shrinking from 8 bytes to 4 copies 4.
    if (keep && block && data_)
        std::memcpy(block.get(), data_.get(), std::min(size_, newSize));
    data_ = std::move(block);
    size_ = newSize;
}

} // namespace Velto
