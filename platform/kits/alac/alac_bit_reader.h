#pragma once
// Big-endian bit reader over one ALAC packet. Reads past the end deliver
// zero bits and set the overrun flag, so a short packet never reads outside
// its buffer.
#include <cstdint>

namespace Velto {

class AlacBitReader {
public:
    AlacBitReader(const std::uint8_t* data, std::uint32_t size);

    // n in 0..32.
    std::uint32_t Read(std::uint32_t n);
    // The next 32 bits without consuming them.
    std::uint32_t Peek32() const;
    void Advance(std::uint32_t n);
    void AlignToByte();

    std::uint64_t Position() const { return position_; }
    std::uint64_t SizeInBits() const { return std::uint64_t(size_) * 8; }
    bool Overrun() const { return position_ > SizeInBits(); }

private:
    const std::uint8_t* data_;
    std::uint32_t size_;
    std::uint64_t position_ = 0;
};

} // namespace Velto
