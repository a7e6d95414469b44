/*
 * Turns BMP, DDS, JPEG and PNG streams into SImageData. The loaders wrap the stream in a
 * ByteSource, which counts down the bytes left, and read strictly forward, so the length of one
 * read fixes where the next begins. Headers and sides are checked before the pixel buffer is
 * allocated. BMP and DDS are decoded here, compressed DDS data going block by block through
 * DecodeBlock; JPEG goes to stb_image and PNG to CPngDecoder. BMP and JPEG end up as three bytes
 * per pixel, DDS and PNG as four with alpha first. No state is shared between calls.
 */
#include "io/image_readers.h"

#include "io/image_data.h"
#include "io/png_decoder.h"
#include "io/stream_reader.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace Velto {
namespace {

// Each byte is widened to unsigned before its shift, since p[3] shifted by 24 as a promoted int
// could reach the sign bit. Assembling by hand also makes the result independent of the host's
// byte order and of p's alignment.
std::uint32_t Little32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Little16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Reads the stream from its current position; sizes are checked against what
// it holds before anything is allocated, so a lying header cannot ask for more.
class ByteSource {
public:
    // left_ starts as the size of the whole stream, so the stream must stand at its beginning when
    // a ByteSource is made.
    explicit ByteSource(IStreamReader& stream) : stream_(stream), left_(stream.GetSize()) {}

    std::uint64_t Left() const { return left_; }
    bool Read(void* target, std::uint64_t count) {
        if (count > left_) return false;
        auto wanted = static_cast<std::uint32_t>(count);
        // A short read is a failure. left_ then stays as it was although the stream may have
        // moved, so callers must give up after the first false.
        if (stream_.Read(target, wanted) != wanted) return false;
        left_ -= count;
        return true;
    }
    bool Read(std::vector<std::uint8_t>& target, std::uint64_t count) {
        if (count > left_) return false;
        target.resize(static_cast<std::size_t>(count));
        return Read(target.data(), count);
    }

private:
    IStreamReader& stream_;
    std::uint64_t left_;
};

struct Argb {
    std::uint8_t a = 0, r = 0, g = 0, b = 0;
};

// Moves the 5, 6 and 5 bits to the top of a byte and leaves the low bits zero: 0xFFFF becomes 248,
// 252, 248.
Argb Expand565(std::uint16_t colour) {
    return {255, static_cast<std::uint8_t>((colour >> 11 & 31) * 8), static_cast<std::uint8_t>((colour >> 5 & 63) * 4),
            static_cast<std::uint8_t>((colour & 31) * 8)};
}

enum class BlockFormat { Dxt1, Dxt3, Dxt5 };

// One 4x4 block into the ARGB image; texels past the right or bottom edge are dropped.
void DecodeBlock(const std::uint8_t* block, BlockFormat format, SImageData& image, std::int32_t left, std::int32_t top) {
    std::array<std::uint8_t, 16> alphas;
    // Opaque unless the format stores alpha; DXT1 does not use this array and takes alpha from its
    // colour table.
    alphas.fill(255);
    if (format == BlockFormat::Dxt3) {
        // Two 4-bit alphas per byte, low half first. Times 17 maps 0..15 onto 0..255, so byte 0xF2
        // gives texel 0 alpha 34 and texel 1 alpha 255.
        for (int i = 0; i < 16; ++i) alphas[i] = static_cast<std::uint8_t>(((block[i / 2] >> (4 * (i & 1))) & 15) * 17);
    } else if (format == BlockFormat::Dxt5) {
        unsigned a0 = block[0], a1 = block[1];
        std::array<unsigned, 8> table{a0, a1};
        // The order of the two end points picks the table. With a0 above a1 there are six blends:
        // 255 and 0 give 218 at index 2 and 36 at index 7. Otherwise there are four blends, and
        // indices 6 and 7 are fixed at 0 and 255.
        if (a0 > a1) {
            for (unsigned i = 1; i < 7; ++i) table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        } else {
            for (unsigned i = 1; i < 5; ++i) table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
            table[6] = 0;
            table[7] = 255;
        }
        // Sixteen 3-bit indices fill the 48 bits of bytes 2 to 7, the first in the lowest bits.
        // Some straddle two bytes, hence one 64-bit value.
        std::uint64_t indices = 0;
        for (int i = 0; i < 6; ++i) indices |= std::uint64_t(block[2 + i]) << (8 * i);
        for (int i = 0; i < 16; ++i) alphas[i] = static_cast<std::uint8_t>(table[(indices >> (3 * i)) & 7]);
    }
    // DXT3 and DXT5 put 8 bytes of alpha in front of the colour part; a DXT1 block is the colour
    // part alone.
    const std::uint8_t* colourBlock = format == BlockFormat::Dxt1 ? block : block + 8;
    std::uint16_t c0 = Little16(colourBlock);
    std::uint16_t c1 = Little16(colourBlock + 2);
    std::array<Argb, 4> colours{Expand565(c0), Expand565(c1)};
    const Argb& first = colours[0];
    const Argb& second = colours[1];
    // The raw 16-bit values are compared, not the expanded colours. In DXT1, c0 <= c1 means three
    // colours, with index 3 transparent. The other formats use four colours whatever the order, as
    // their alpha is stored apart.
    if (format == BlockFormat::Dxt1 && c0 <= c1) {
        colours[2] = {255, static_cast<std::uint8_t>((first.r + second.r) / 2), static_cast<std::uint8_t>((first.g + second.g) / 2),
                      static_cast<std::uint8_t>((first.b + second.b) / 2)};
        colours[3] = {0, 0, 0, 0};
    } else {
        // Blends at one third and two thirds, rounded down: reds 248 and 0 give 165 and 82.
        colours[2] = {255, static_cast<std::uint8_t>((2 * first.r + second.r) / 3), static_cast<std::uint8_t>((2 * first.g + second.g) / 3),
                      static_cast<std::uint8_t>((2 * first.b + second.b) / 3)};
        colours[3] = {255, static_cast<std::uint8_t>((first.r + 2 * second.r) / 3), static_cast<std::uint8_t>((first.g + 2 * second.g) / 3),
                      static_cast<std::uint8_t>((first.b + 2 * second.b) / 3)};
    }
    std::uint32_t indices = Little32(colourBlock + 4);
    // Texels run row by row, two bits each from the lowest: texel 6 is column 2 of row 1, with its
    // index in bits 12 and 13.
    for (int i = 0; i < 16; ++i) {
        std::int32_t x = left + i % 4;
        std::int32_t y = top + i / 4;
        if (x >= image.width || y >= image.height) continue;
        Argb texel = colours[(indices >> (2 * i)) & 3];
        if (format != BlockFormat::Dxt1) texel.a = alphas[i];
        // y is widened before the multiplication, so the offset is not computed in 32-bit int. The
        // image must have been allocated with 4 bytes per pixel.
        std::uint8_t* out = image.data.get() + (std::size_t(y) * image.width + x) * 4;
        out[0] = texel.a;
        out[1] = texel.r;
        out[2] = texel.g;
        out[3] = texel.b;
    }
}

} // namespace

const char* BmpCompressionName(std::uint32_t compression) {
    static constexpr std::array<const char*, 6> kNames = {"RGB", "RLE8", "RLE4", "BITFIELDS", "JPEG", "PNG"};
    // The value comes straight from a file header, so it is tested before it serves as an index.
    return compression < kNames.size() ? kNames[compression] : "Unknown";
}

std::shared_ptr<SImageData> LoadBmpImage(const std::shared_ptr<IStreamReader>& stream) {
    if (!stream) return nullptr;
    ByteSource source(*stream);
    std::array<std::uint8_t, 14> fileHeader;
    std::array<std::uint8_t, 40> info;
    if (!source.Read(fileHeader.data(), fileHeader.size()) || fileHeader[0] != 'B' || fileHeader[1] != 'M') return nullptr;
    if (!source.Read(info.data(), info.size())) return nullptr;
    auto width = static_cast<std::int32_t>(Little32(&info[4]));
    auto height = static_cast<std::int32_t>(Little32(&info[8]));
    unsigned bitsPerPixel = Little16(&info[14]);
    std::uint32_t compression = Little32(&info[16]);
    // Rows stored top row first (negative height) are refused; so are sides no decoder could allocate.
    if (bitsPerPixel < 8 || height < 0 || !IsSaneImageSize(width, height)) return nullptr;
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return nullptr;

    std::array<std::uint8_t, 1024> palette{};
    // Always 256 entries, whatever the header says is in use.
    if (bitsPerPixel == 8 && !source.Read(palette.data(), palette.size())) return nullptr;
    // Bytes of a row without padding, then rounded up to a multiple of 4: five 24-bit pixels take
    // 15 bytes and are stored as 16.
    const std::uint64_t rowData = std::uint64_t(width) * bitsPerPixel / 8;
    const std::uint64_t rowStride = (rowData + 3) & ~std::uint64_t(3);
    // The last row's padding may be missing.
    std::vector<std::uint8_t> pixels;
    // The length needs a height of at least 1. Three rows of those five pixels take 16 * 2 + 15 =
    // 47 bytes.
    if (!source.Read(pixels, rowStride * (height - 1) + rowData)) return nullptr;

    auto image = std::make_shared<SImageData>();
    image->formatName = BmpCompressionName(compression);
    image->Allocate(width, height, 3);
    image->pixelSize = 24;
    image->mipLevelCount = 1;
    for (std::int32_t y = 0; y < height; ++y) {
        // Rows are stored bottom up, so output row 0 comes from the last stored row.
        const std::uint8_t* row = pixels.data() + rowStride * (height - 1 - y);
        std::uint8_t* out = image->data.get() + std::size_t(y) * width * 3;
        for (std::int32_t x = 0; x < width; ++x, out += 3) {
            const std::uint8_t* bgr = nullptr;
            // A palette entry is four bytes starting with B, G, R, like a 32-bit pixel. Index 255
            // reads from offset 1020, still inside the 1024 bytes.
            if (bitsPerPixel == 8) bgr = &palette[row[x] * 4];
            else if (bitsPerPixel == 24) bgr = row + x * 3;
            else if (bitsPerPixel == 32) bgr = row + x * 4;
            // 16-bit pixels stay black.
            if (!bgr) continue;
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
        }
    }
    return image;
}

std::shared_ptr<SImageData> LoadDdsImage(const std::shared_ptr<IStreamReader>& stream) {
    if (!stream) return nullptr;
    ByteSource source(*stream);
    std::array<std::uint8_t, 4> magic;
    // Offsets below count from the end of the magic, so they are 4 less than offsets in the file.
    std::array<std::uint8_t, 124> header;
    if (!source.Read(magic.data(), magic.size()) || std::memcmp(magic.data(), "DDS ", 4) != 0) return nullptr;
    if (!source.Read(header.data(), header.size())) return nullptr;
    auto height = static_cast<std::int32_t>(Little32(&header[8]));
    auto width = static_cast<std::int32_t>(Little32(&header[12]));
    std::uint32_t pitchOrLinearSize = Little32(&header[16]);
    std::uint32_t mipMapCount = Little32(&header[24]);
    std::uint32_t formatFlags = Little32(&header[76]);
    const std::uint8_t* fourCc = &header[80];
    std::uint32_t bitsPerPixel = Little32(&header[84]);
    std::uint32_t redMask = Little32(&header[88]);
    std::uint32_t greenMask = Little32(&header[92]);
    std::uint32_t blueMask = Little32(&header[96]);
    std::uint32_t alphaMask = Little32(&header[100]);
    if (!IsSaneImageSize(width, height)) return nullptr;

    auto image = std::make_shared<SImageData>();
    image->pixelSize = 4;
    image->mipLevelCount = static_cast<std::int32_t>(mipMapCount + 1);
    // Uncompressed pixels are recognised by the bit count and the four masks alone, before the
    // four-character code is looked at. On little-endian words these masks mean B, G, R, A in the
    // file, which the inner loop reverses.
    if (bitsPerPixel == 32 && redMask == 0x00FF0000 && greenMask == 0x0000FF00 && blueMask == 0x000000FF &&
        alphaMask == 0xFF000000) {
        // Rows follow the header's pitch; a pitch too small for a row means packed rows.
        std::uint64_t rowBytes = std::uint64_t(width) * 4;
        // A width of 100 needs 400 bytes: a pitch of 512 skips 112 bytes after each row, while a
        // pitch of 0 becomes 400.
        std::uint64_t pitch = std::max<std::uint64_t>(pitchOrLinearSize, rowBytes);
        std::vector<std::uint8_t> pixels;
        if (!source.Read(pixels, pitch * (height - 1) + rowBytes)) return nullptr;
        image->formatName = "A8R8G8B8";
        image->Allocate(width, height, 4);
        for (std::int32_t y = 0; y < height; ++y) {
            const std::uint8_t* in = pixels.data() + pitch * y;
            std::uint8_t* out = image->data.get() + rowBytes * y;
            for (std::int32_t x = 0; x < width; ++x, in += 4, out += 4) {
                out[0] = in[3];
                out[1] = in[2];
                out[2] = in[1];
                out[3] = in[0];
            }
        }
        return image;
    }
    // Partial blocks at the edges count as whole ones: 10 by 6 pixels need 3 by 2 blocks.
    const std::uint64_t blocksWide = (static_cast<std::uint32_t>(width) + 3) / 4;
    const std::uint64_t blocksHigh = (static_cast<std::uint32_t>(height) + 3) / 4;
    BlockFormat format = BlockFormat::Dxt1;
    // Bit 4 of the flags says that the four-character code is valid; without it the code is not
    // compared, even if its bytes spell DXT1.
    bool known = (formatFlags & 4) != 0;
    if (known && std::memcmp(fourCc, "DXT1", 4) == 0) format = BlockFormat::Dxt1;
    else if (known && std::memcmp(fourCc, "DXT3", 4) == 0) format = BlockFormat::Dxt3;
    else if (known && std::memcmp(fourCc, "DXT5", 4) == 0) format = BlockFormat::Dxt5;
    else known = false;
    // The caller gets an image of the header's size whose formatName is left as constructed.
    if (!known) {
        // No pixels are read, but a header whose image could not fit in the file even
        // at 4 bits per pixel is not worth a buffer of its size.
        if (source.Left() < blocksWide * blocksHigh * 8) return nullptr;
        image->Allocate(width, height, 4);
        return image;
    }

    const std::uint32_t blockBytes = format == BlockFormat::Dxt1 ? 8 : 16;
    // The file must hold every block of the image before a buffer of its size is made.
    if (source.Left() < blocksWide * blocksHigh * blockBytes) return nullptr;
    // Never more blocks than the image has, whatever the linear size claims.
    const std::uint64_t blockCount = std::min<std::uint64_t>(pitchOrLinearSize / blockBytes, blocksWide * blocksHigh);
    std::vector<std::uint8_t> blocks;
    if (!source.Read(blocks, blockCount * blockBytes)) return nullptr;
    image->formatName.assign(reinterpret_cast<const char*>(fourCc), 4);
    image->Allocate(width, height, 4);
    // Blocks run left to right, then down: with 3 blocks per row, block 4 starts at pixel 4, 4. If
    // the linear size gives fewer blocks than the image has, the remaining texels stay as Allocate
    // left them.
    for (std::uint64_t i = 0; i < blockCount; ++i) {
        auto left = static_cast<std::int32_t>(i % blocksWide * 4);
        auto top = static_cast<std::int32_t>(i / blocksWide * 4);
        DecodeBlock(blocks.data() + i * blockBytes, format, *image, left, top);
    }
    return image;
}

std::shared_ptr<SImageData> LoadJpegImage(const std::shared_ptr<IStreamReader>& stream) {
    if (!stream) return nullptr;
    ByteSource source(*stream);
    std::vector<std::uint8_t> bytes;
    if (!source.Read(bytes, source.Left()) || bytes.empty()) return nullptr;
    int width = 0, height = 0, components = 0;
    // stb_image takes the length as an int, hence the cap.
    auto length = static_cast<int>(std::min<std::size_t>(bytes.size(), 0x7fffffff));
    // The header's sides are checked before the library allocates for them.
    if (IsSixteenBitPnm(bytes.data(), bytes.size()) || UsesUndefinedHuffmanTable(bytes.data(), bytes.size()) ||
        !stbi_info_from_memory(bytes.data(), length, &width, &height, &components) || !IsSaneImageSize(width, height))
        return nullptr;
    // Past 16 megapixels the file must hold a byte per 256 pixels: a damaged
    // header must not make the library reserve gigabytes for a small file.
    const std::uint64_t pixelCount = std::uint64_t(width) * height;
    // 8192 by 8192 is 67108864 pixels, so such a file must have at least 262144 bytes.
    if (pixelCount > 4096u * 4096u && pixelCount / 256 > bytes.size()) return nullptr;
    // Asking for 3 components makes stb_image convert grey and other layouts to R, G, B, which the
    // copy of dataSize bytes below relies on.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &components, 3);
    if (!pixels) return nullptr;
    auto image = std::make_shared<SImageData>();
    image->formatName = "JPEG";
    image->pixelSize = 3;
    image->mipLevelCount = 1;
    image->Allocate(width, height, 3);
    std::memcpy(image->data.get(), pixels, image->dataSize);
    // The buffer belongs to stb_image and must go back through its own function; the image holds a
    // copy by now.
    stbi_image_free(pixels);
    return image;
}

std::shared_ptr<SImageData> LoadPngImage(const std::shared_ptr<IStreamReader>& stream) {
    if (!stream) return nullptr;
    ByteSource source(*stream);
    std::vector<std::uint8_t> bytes;
    // An empty stream is not refused here: the decoder is given zero bytes and its result decides.
    if (source.Left() != 0 && !source.Read(bytes, source.Left())) return nullptr;
    CPngDecoder decoder;
    std::vector<std::uint8_t> rgba;
    if (decoder.DecodePng(rgba, bytes.data(), bytes.size()) != kPngOk) return nullptr;
    auto image = std::make_shared<SImageData>();
    image->formatName = "PNG";
    image->pixelSize = 4;
    image->mipLevelCount = 1;
    image->Allocate(static_cast<std::int32_t>(decoder.GetInfo().width), static_cast<std::int32_t>(decoder.GetInfo().height), 4);
    std::uint8_t* out = image->data.get();
    // Moves alpha from fourth place to first. The loop is bounded by the decoder's output, not by
    // the image, so rgba must not exceed width * height * 4 bytes.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        out[i] = rgba[i + 3];
        out[i + 1] = rgba[i];
        out[i + 2] = rgba[i + 1];
        out[i + 3] = rgba[i + 2];
    }
    return image;
}

} // namespace Velto
