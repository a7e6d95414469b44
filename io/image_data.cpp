/*
 * Allocates pixel buffers and screens raw file bytes before they reach the picture library. The
 * two format checks only look at the bytes and answer true for a file to refuse; false means just
 * that the particular condition was not found, not that the file is valid.
 */
#include "io/image_data.h"

#include <algorithm>
#include <climits>

#include <stb_image.h>

namespace Velto {

// Leaves pixelSize, formatName and mipLevelCount alone, so the caller sets them. The product is
// formed in 64 bits; at the largest sane size with 4 bytes a pixel it is 16384 * 16384 * 4 =
// 1073741824, which fits dataSize.
void SImageData::Allocate(std::int32_t imageWidth, std::int32_t imageHeight, std::uint32_t bytesPerPixel) {
    width = imageWidth;
    height = imageHeight;
    dataSize = static_cast<std::uint32_t>(static_cast<std::uint64_t>(imageWidth) * imageHeight * bytesPerPixel);
    data = std::make_unique<std::uint8_t[]>(dataSize);
}

bool IsSaneImageSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

bool IsSixteenBitPnm(const std::uint8_t* bytes, std::size_t size) {
    // The size limit is there because the library takes the length as an int.
    if (size < 2 || size > INT_MAX || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6'))
        return false;
    return stbi_is_16_bit_from_memory(bytes, static_cast<int>(size)) != 0;
}

// Walks the JPEG markers in file order, noting each table defined so far, and stops at the first
// scan that names one not yet seen. Definitions carry over from one scan to the next.
bool UsesUndefinedHuffmanTable(const std::uint8_t* bytes, std::size_t size) {
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    bool definedDc[4] = {};
    bool definedAc[4] = {};
    bool progressive = false;
    std::size_t at = 2;
    // Segments, and between scans the entropy-coded bytes, whose 0xFF is followed by 0 or a
    // restart marker; bytes outside segments are skipped, as the library skips them.
    while (at + 1 < size) {
        const std::uint8_t marker = bytes[at + 1];
        // A repeated 0xFF is fill before a marker, so only one byte is skipped and the second may
        // still begin the marker.
        if (bytes[at] != 0xFF || marker == 0xFF) {
            ++at;
            continue;
        }
        // These markers carry no length field, so reading one would misjudge where the next
        // segment starts.
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || at + 4 > size)
            return false;
        // The length is big-endian and counts its own two bytes: 00 1F is 31, leaving 29 bytes of
        // content.
        const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length < 2)
            return false;
        const std::uint8_t* segment = bytes + at + 4;
        // Clamped to the file's end, so a cut-off segment is never read past the buffer.
        const std::size_t segmentSize = std::min(length - 2, size - (at + 4));
        if (marker == 0xC2)
            progressive = true;
        if (marker == 0xC4) {
            // One segment may hold several tables, each a kind byte, 16 counts and then the
            // symbols. With 12 symbols a table takes 17 + 12 = 29 bytes. A kind of 0x11 marks AC
            // table 1.
            for (std::size_t table = 0; table + 17 <= segmentSize;) {
                const std::uint8_t kind = segment[table];
                std::size_t symbols = 0;
                for (std::size_t k = 1; k <= 16; ++k)
                    symbols += segment[table + k];
                if ((kind & 15) < 4)
                    ((kind >> 4) == 0 ? definedDc : definedAc)[kind & 15] = true;
                table += 17 + symbols;
            }
        }
        if (marker == 0xDA && segmentSize >= 1) {
            const std::size_t components = segment[0];
            // The header holds the component count, two bytes for each component and three closing
            // bytes. Three components need 10 bytes, with the spectral start at index 7 and the
            // approximation at index 9.
            if (segmentSize < 1 + 2 * components + 3)
                return false;
            const std::uint8_t spectralStart = segment[1 + 2 * components];
            const std::uint8_t approximation = segment[3 + 2 * components];
            // A progressive scan reads the DC tables in its first DC pass and the AC tables in
            // its AC passes only.
            const bool usesDc = !progressive || (spectralStart == 0 && (approximation >> 4) == 0);
            const bool usesAc = !progressive || spectralStart != 0;
            for (std::size_t k = 0; k < components; ++k) {
                const std::uint8_t dc = segment[2 + 2 * k] >> 4;
                const std::uint8_t ac = segment[2 + 2 * k] & 15;
                // The range test comes first, since a table number can be up to 15 while the
                // arrays have four places.
                if ((usesDc && (dc > 3 || !definedDc[dc])) || (usesAc && (ac > 3 || !definedAc[ac])))
                    return true;
            }
        }
        at += 2 + length;
    }
    return false;
}

} // namespace Velto
