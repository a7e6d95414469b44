#pragma once
// Decoded images in memory, as the image readers hand them out.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

// Readers refuse larger sides before they allocate: a damaged header must not
// make them reserve gigabytes.
inline constexpr std::int32_t kMaxImageSide = 16384;

struct SImageHeader {
    virtual ~SImageHeader() = default;

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t dataSize = 0;
    // Bytes per pixel (3 or 4); the BMP reader stores 24, the bits of its 3-byte pixels.
    std::uint32_t pixelSize = 0;
    std::string formatName;
    std::int32_t mipLevelCount = 0;
};

struct SImageData : SImageHeader {
    // dataSize bytes; empty until a reader fills it.
    std::unique_ptr<std::uint8_t[]> data;

    // Sets the sizes and gives a zero-filled buffer of width * height * bytesPerPixel.
    void Allocate(std::int32_t imageWidth, std::int32_t imageHeight, std::uint32_t bytesPerPixel);
};

// True for sides 1..kMaxImageSide.
bool IsSaneImageSize(std::int64_t width, std::int64_t height);

// True for a binary PNM picture ("P5" or "P6") of 16 bits a sample. The picture library
// converts those with its 8-bit routine and then reads twice the bytes it made, past the end
// of its own buffer, whenever the channels asked for differ from the file's; so they are
// refused before it sees them.
bool IsSixteenBitPnm(const std::uint8_t* bytes, std::size_t size);

// True for a JPEG whose scan uses a Huffman table that no segment before it defined. The
// picture library then decodes with that table's memory as it found it, uninitialised, and
// may stop the program on its own assertion; so such files are refused before it sees them.
bool UsesUndefinedHuffmanTable(const std::uint8_t* bytes, std::size_t size);

} // namespace Velto
