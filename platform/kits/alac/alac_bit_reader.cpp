/*
 * Rebuilds a 32-bit window at the current bit position for each read, so position_ is the one
 * piece of state that moves.
 */
#include "platform/kits/alac/alac_bit_reader.h"

namespace Velto {

AlacBitReader::AlacBitReader(const std::uint8_t* data, std::uint32_t size)
    : data_(data), size_(data ? size : 0) {}

std::uint32_t AlacBitReader::Peek32() const {
    // Five bytes cover any bit offset; bytes past the end read as zero.
    std::uint64_t window = 0;
    const std::uint64_t first = position_ >> 3;
    for (std::uint64_t i = 0; i < 5; ++i) {
        const std::uint64_t at = first + i;
        window = (window << 8) | (at < size_ ? data_[at] : 0u);
    }
    // At position 13 the window starts at byte 1, and shifting by 3 leaves bit 13 on top once the
    // cast drops the five bits before it.
    return std::uint32_t(window >> (8 - (position_ & 7)));
}

std::uint32_t AlacBitReader::Read(std::uint32_t n) {
    if (n == 0)
        return 0;
    const std::uint32_t value = Peek32() >> (32 - n);
    position_ += n;
    return value;
}

void AlacBitReader::Advance(std::uint32_t n) {
    position_ += n;
}

void AlacBitReader::AlignToByte() {
    position_ = (position_ + 7) & ~std::uint64_t(7);
}

} // namespace Velto
