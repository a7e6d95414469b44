/*
 * Encodes a frame wholly in memory, then puts it on disk with one write. WriteCapturePng filters
 * the rows into one buffer, deflates that into the second and assembles signature and chunks in
 * the third; the chunk helpers append to the end, so the order of calls is the order of bytes in
 * the file. Each buffer is resized or reassigned before use, so captures that share a set must not
 * run at the same time.
 */
#include "app/replay/capture_png.h"

#include <zlib.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace Velto {
namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
    PutBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    // The length written above counts the data alone, while the checksum also covers the four type
    // bytes; hence start is taken after the length and 4 is added here.
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

} // namespace

bool WriteCapturePng(const std::string& path, int width, int height, const std::uint8_t* bgrx,
                     SCapturePngBuffers& buffers) {
    if (width <= 0 || height <= 0 || bgrx == nullptr)
        return false;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // RGBA rows, each after its filter byte 1 (Sub): every byte less the same channel of the
    // pixel to its left.
    std::vector<std::uint8_t>& filtered = buffers.filtered;
    filtered.resize(static_cast<std::size_t>(height) * (stride + 1));
    // A pixel a word, its four bytes subtracted at once, each byte's borrow kept out of the next.
    static_assert(std::endian::native == std::endian::little);
    constexpr std::uint32_t kHigh = 0x80808080u;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bgrx + static_cast<std::size_t>(y) * stride;
        std::uint8_t* out = filtered.data() + static_cast<std::size_t>(y) * (stride + 1);
        *out++ = 1;
        // Each row starts from zero, so its first pixel is stored whole. After it the alpha bytes
        // come out as 0, every pixel being opaque.
        std::uint32_t left = 0;
        for (int x = 0; x < width; ++x, row += 4, out += 4) {
            std::uint32_t read;
            std::memcpy(&read, row, 4);
            // Swaps red and blue and forces alpha: bytes 10 20 30 xx (hex) read as 0xxx302010,
            // become 0xFF102030 and are stored as 30 20 10 FF.
            const std::uint32_t pixel =
                ((read & 0xFFu) << 16) | (read & 0xFF00u) | ((read >> 16) & 0xFFu) | 0xFF000000u;
            // Setting each byte's top bit in the pixel and clearing it in left stops borrows; the
            // XOR then restores the true top bit. For one byte, 0x10 less 0x20: 0x90 - 0x20 =
            // 0x70, and XOR 0x80 gives 0xF0, which is -16 modulo 256.
            const std::uint32_t difference = ((pixel | kHigh) - (left & ~kHigh)) ^ ((pixel ^ ~left) & kHigh);
            std::memcpy(out, &difference, 4);
            left = pixel;
        }
    }
    // Goes in as the room available and comes back as the bytes used. The vector keeps the larger
    // size, so IDAT must be given packedSize, not packed.size().
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t>& packed = buffers.packed;
    packed.resize(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), Z_BEST_SPEED) != Z_OK)
        return false;

    std::vector<std::uint8_t>& file = buffers.file;
    file.assign({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(file, "IHDR", header.data(), header.size());
    PutChunk(file, "IDAT", packed.data(), packedSize);
    PutChunk(file, "IEND", nullptr, 0);

    // Opened only once the encoding has succeeded, so an earlier failure leaves a file already at
    // this path untouched.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> handle(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!handle)
        return false;
    // The flush brings out errors of writes still buffered, because the handle's deleter drops the
    // result of fclose.
    return std::fwrite(file.data(), 1, file.size(), handle.get()) == file.size() && std::fflush(handle.get()) == 0;
}

} // namespace Velto
