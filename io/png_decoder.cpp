#include "io/png_decoder.h"

#include "io/image_data.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace Velto {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {137, 'P', 'N', 'G', 13, 10, 26, 10};

constexpr std::array<unsigned, 7> kPassStartX = {0, 4, 0, 2, 0, 1, 0};
constexpr std::array<unsigned, 7> kPassStartY = {0, 0, 4, 0, 2, 0, 1};
constexpr std::array<unsigned, 7> kPassStepX = {8, 8, 4, 4, 2, 2, 1};
constexpr std::array<unsigned, 7> kPassStepY = {8, 8, 8, 4, 4, 2, 2};

std::uint32_t ReadBig32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint16_t ReadBig16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

unsigned ChannelCount(unsigned colourType) {
    switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

bool IsDepthAllowed(unsigned colourType, unsigned depth) {
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default: return depth == 8 || depth == 16;
    }
}

// The compressed and inflated bytes of the decodes on this thread, kept between decodes:
// fresh buffers of an image's size cost more in page faults than the decode. Buffers past
// the bound are let go after each decode.
constexpr std::size_t kKeptScratchBytes = 64u << 20;

struct DecodeScratch {
    std::vector<std::uint8_t> compressed;
    std::vector<std::uint8_t> inflated;

    void Trim() {
        if (compressed.capacity() > kKeptScratchBytes) compressed = {};
    }
    void TrimAll() {
        Trim();
        if (inflated.capacity() > kKeptScratchBytes) inflated = {};
    }
};

DecodeScratch& ThreadScratch() {
    thread_local DecodeScratch scratch;
    return scratch;
}

// An output that gets no image is left empty.
unsigned Refuse(std::vector<std::uint8_t>& outRgba, unsigned error) {
    outRgba.clear();
    return error;
}

struct TrimScratchAtEnd {
    ~TrimScratchAtEnd() { ThreadScratch().TrimAll(); }
};

std::uint64_t LineBytes(std::uint64_t width, unsigned bitsPerPixel) { return (width * bitsPerPixel + 7) / 8; }

struct PassSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

PassSize AdamPass(unsigned pass, std::uint64_t width, std::uint64_t height) {
    PassSize size;
    if (width > kPassStartX[pass]) size.width = (width - kPassStartX[pass] + kPassStepX[pass] - 1) / kPassStepX[pass];
    if (height > kPassStartY[pass]) size.height = (height - kPassStartY[pass] + kPassStepY[pass] - 1) / kPassStepY[pass];
    if (size.width == 0 || size.height == 0) size = {};
    return size;
}

std::uint8_t Paeth(int left, int up, int upLeft) {
    int estimate = left + up - upLeft;
    int toLeft = std::abs(estimate - left);
    int toUp = std::abs(estimate - up);
    int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<std::uint8_t>(left);
    if (toUp <= toUpLeft) return static_cast<std::uint8_t>(up);
    return static_cast<std::uint8_t>(upLeft);
}

// The Paeth filter over a row of four-byte pixels, a pixel's four bytes at a time in 16-bit
// lanes (the choice for each byte is the one Paeth above makes); out's first pixel is done.
void PaethRowOfPixels(std::uint8_t* out, const std::uint8_t* in, const std::uint8_t* previous, std::size_t length) {
    using Bytes4 = std::uint8_t __attribute__((vector_size(4)));
    using Lanes4 = std::int16_t __attribute__((vector_size(8)));
    auto load = [](const std::uint8_t* at) {
        Bytes4 bytes;
        std::memcpy(&bytes, at, 4);
        return __builtin_convertvector(bytes, Lanes4);
    };
    auto magnitude = [](Lanes4 value) {
        const Lanes4 sign = value >> 15;
        return (value ^ sign) - sign;
    };
    for (std::size_t i = 4; i + 4 <= length; i += 4) {
        const Lanes4 left = load(out + i - 4), up = load(previous + i), upLeft = load(previous + i - 4);
        const Lanes4 toLeft = magnitude(up - upLeft);
        const Lanes4 toUp = magnitude(left - upLeft);
        const Lanes4 toUpLeft = magnitude(left + up - upLeft - upLeft);
        const Lanes4 takeLeft = (toLeft <= toUp) & (toLeft <= toUpLeft);
        const Lanes4 takeUp = ~takeLeft & (toUp <= toUpLeft);
        const Lanes4 chosen = (left & takeLeft) | (up & takeUp) | (upLeft & ~(takeLeft | takeUp));
        Bytes4 bytes;
        std::memcpy(&bytes, in + i, 4);
        bytes += __builtin_convertvector(chosen, Bytes4);
        std::memcpy(out + i, &bytes, 4);
    }
}

// One filtered scanline into out; previous is the row above, already unfiltered, or null.
// Each filter's first pixel has no left neighbour, so it is done apart and the loop that
// follows reads left and up without a test per byte.
// out = in + previous, byte by byte: the filter most rows of a picture use, sixteen bytes at a
// time (the optimiser leaves a byte loop over three pointers that may overlap as it is).
void AddRows(std::uint8_t* out, const std::uint8_t* in, const std::uint8_t* previous, std::size_t length) {
    using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
    std::size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        Bytes16 a, b;
        std::memcpy(&a, in + i, 16);
        std::memcpy(&b, previous + i, 16);
        a += b;
        std::memcpy(out + i, &a, 16);
    }
    for (; i < length; ++i) out[i] = static_cast<std::uint8_t>(in[i] + previous[i]);
}

unsigned Unfilter(std::uint8_t* out, const std::uint8_t* in, const std::uint8_t* previous, std::size_t length,
                  std::size_t pixelBytes, unsigned filterType) {
    const std::size_t first = std::min(pixelBytes, length);
    switch (filterType) {
    case 0:
        std::memcpy(out, in, length);
        break;
    case 1:
        std::memcpy(out, in, first);
        for (std::size_t i = first; i < length; ++i) out[i] = static_cast<std::uint8_t>(in[i] + out[i - pixelBytes]);
        break;
    case 2:
        if (!previous) {
            std::memcpy(out, in, length);
            break;
        }
        AddRows(out, in, previous, length);
        break;
    case 3:
        if (!previous) {
            std::memcpy(out, in, first);
            for (std::size_t i = first; i < length; ++i) out[i] = static_cast<std::uint8_t>(in[i] + out[i - pixelBytes] / 2);
            break;
        }
        for (std::size_t i = 0; i < first; ++i) out[i] = static_cast<std::uint8_t>(in[i] + previous[i] / 2);
        for (std::size_t i = first; i < length; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + (out[i - pixelBytes] + previous[i]) / 2);
        break;
    case 4:
        if (!previous) {
            // Paeth with no row above picks the left byte.
            std::memcpy(out, in, first);
            for (std::size_t i = first; i < length; ++i) out[i] = static_cast<std::uint8_t>(in[i] + out[i - pixelBytes]);
            break;
        }
        for (std::size_t i = 0; i < first; ++i) out[i] = static_cast<std::uint8_t>(in[i] + previous[i]);
        if (pixelBytes == 4) {
            PaethRowOfPixels(out, in, previous, length);
            break;
        }
        for (std::size_t i = first; i < length; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + Paeth(out[i - pixelBytes], previous[i], previous[i - pixelBytes]));
        break;
    default:
        return kPngBadFilterType;
    }
    return kPngOk;
}

// Unfilters height rows of (1 + lineBytes) bytes from in into out, lineBytes each.
unsigned UnfilterImage(std::uint8_t* out, const std::uint8_t* in, std::size_t width, std::size_t height,
                       unsigned bitsPerPixel) {
    std::size_t lineBytes = LineBytes(width, bitsPerPixel);
    std::size_t pixelBytes = (bitsPerPixel + 7) / 8;
    const std::uint8_t* previous = nullptr;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* line = in + y * (lineBytes + 1);
        std::uint8_t* target = out + y * lineBytes;
        if (unsigned error = Unfilter(target, line + 1, previous, lineBytes, pixelBytes, line[0])) return error;
        previous = target;
    }
    return kPngOk;
}

unsigned SampleBits(const std::uint8_t* row, std::size_t index, unsigned depth) {
    std::size_t bit = index * depth;
    return (row[bit >> 3] >> (8 - depth - (bit & 7))) & ((1u << depth) - 1);
}

// Sample c of pixel x at full depth; 16-bit samples are big-endian.
template <unsigned Depth, unsigned Channels>
unsigned Sample(const std::uint8_t* row, std::size_t x, unsigned c) {
    if constexpr (Depth == 16) return ReadBig16(row + 2 * (x * Channels + c));
    else if constexpr (Depth == 8) return row[x * Channels + c];
    else return SampleBits(row, x, Depth);
}

// 16-bit samples give their high byte; packed ones are scaled to 0..255.
template <unsigned Depth>
std::uint8_t ToByte(unsigned value) {
    if constexpr (Depth == 16) return static_cast<std::uint8_t>(value >> 8);
    else if constexpr (Depth == 8) return static_cast<std::uint8_t>(value);
    else return static_cast<std::uint8_t>(value * 255 / ((1u << Depth) - 1));
}

// One unfiltered row to RGBA; answers the error number. A row that fails stops at the
// failing pixel, the ones before it written.
using RowConverter = unsigned (*)(const std::uint8_t* row, std::uint8_t* out, std::size_t width,
                                  const SPngImageInfo& info);

template <unsigned Depth>
unsigned GreyRow(const std::uint8_t* row, std::uint8_t* out, std::size_t width, const SPngImageInfo& info) {
    for (std::size_t x = 0; x < width; ++x, out += 4) {
        const unsigned grey = Sample<Depth, 1>(row, x, 0);
        out[0] = out[1] = out[2] = ToByte<Depth>(grey);
        out[3] = info.hasKey && grey == info.keyRed ? 0 : 255;
    }
    return kPngOk;
}

template <unsigned Depth>
unsigned RgbRow(const std::uint8_t* row, std::uint8_t* out, std::size_t width, const SPngImageInfo& info) {
    for (std::size_t x = 0; x < width; ++x, out += 4) {
        const unsigned red = Sample<Depth, 3>(row, x, 0);
        const unsigned green = Sample<Depth, 3>(row, x, 1);
        const unsigned blue = Sample<Depth, 3>(row, x, 2);
        out[0] = ToByte<Depth>(red);
        out[1] = ToByte<Depth>(green);
        out[2] = ToByte<Depth>(blue);
        out[3] = info.hasKey && red == info.keyRed && green == info.keyGreen && blue == info.keyBlue ? 0 : 255;
    }
    return kPngOk;
}

template <unsigned Depth>
unsigned PaletteRow(const std::uint8_t* row, std::uint8_t* out, std::size_t width, const SPngImageInfo& info) {
    const std::size_t entries = info.palette.size() / 4;
    const std::uint8_t* palette = info.palette.data();
    if constexpr (Depth == 8) {
        // Four at a time; a four holding an index past the palette goes on one at a time.
        std::size_t x = 0;
        for (; x + 4 <= width; x += 4) {
            const std::size_t a = row[x], b = row[x + 1], c = row[x + 2], d = row[x + 3];
            if ((a >= entries) | (b >= entries) | (c >= entries) | (d >= entries))
                break;
            std::memcpy(out + 4 * x, palette + 4 * a, 4);
            std::memcpy(out + 4 * x + 4, palette + 4 * b, 4);
            std::memcpy(out + 4 * x + 8, palette + 4 * c, 4);
            std::memcpy(out + 4 * x + 12, palette + 4 * d, 4);
        }
        for (; x < width; ++x) {
            const std::size_t index = row[x];
            if (index >= entries) return kPngPaletteIndexTooBig8;
            std::memcpy(out + 4 * x, palette + 4 * index, 4);
        }
        return kPngOk;
    } else {
        // A row whose indices all lie in the palette, as nearly every one does, is copied whole
        // bytes of indices at a time, then the last byte's few (its padding is not looked at);
        // otherwise the loop below finds the first that does not.
        constexpr unsigned kPerByte = 8 / Depth;
        constexpr unsigned kMask = (1u << Depth) - 1;
        const std::size_t bytes = width / kPerByte;
        unsigned largest = 0;
        if (entries <= kMask) {
            for (std::size_t i = 0; i < bytes; ++i)
                for (unsigned k = 0; k < kPerByte; ++k)
                    largest = std::max(largest, (row[i] >> (8 - Depth * (k + 1))) & kMask);
            for (std::size_t x = bytes * kPerByte; x < width; ++x)
                largest = std::max(largest, Sample<Depth, 1>(row, x, 0));
        }
        if (largest < entries) {
            std::uint8_t* to = out;
            for (std::size_t i = 0; i < bytes; ++i)
                for (unsigned k = 0; k < kPerByte; ++k, to += 4)
                    std::memcpy(to, palette + 4 * ((row[i] >> (8 - Depth * (k + 1))) & kMask), 4);
            for (std::size_t x = bytes * kPerByte; x < width; ++x, to += 4)
                std::memcpy(to, palette + 4 * Sample<Depth, 1>(row, x, 0), 4);
            return kPngOk;
        }
    }
    for (std::size_t x = 0; x < width; ++x, out += 4) {
        const unsigned index = Sample<Depth, 1>(row, x, 0);
        if (index >= entries) return Depth == 8 ? kPngPaletteIndexTooBig8 : kPngPaletteIndexTooBigPacked;
        std::memcpy(out, palette + 4 * index, 4);
    }
    return kPngOk;
}

template <unsigned Depth>
unsigned GreyAlphaRow(const std::uint8_t* row, std::uint8_t* out, std::size_t width, const SPngImageInfo&) {
    for (std::size_t x = 0; x < width; ++x, out += 4) {
        out[0] = out[1] = out[2] = ToByte<Depth>(Sample<Depth, 2>(row, x, 0));
        out[3] = ToByte<Depth>(Sample<Depth, 2>(row, x, 1));
    }
    return kPngOk;
}

template <unsigned Depth>
unsigned RgbaRow(const std::uint8_t* row, std::uint8_t* out, std::size_t width, const SPngImageInfo&) {
    if constexpr (Depth == 8) {
        std::memcpy(out, row, width * 4);
    } else {
        for (std::size_t x = 0; x < width; ++x, out += 4)
            for (unsigned c = 0; c < 4; ++c) out[c] = ToByte<Depth>(Sample<Depth, 4>(row, x, c));
    }
    return kPngOk;
}

// Chosen once per image from the header, which was checked already.
RowConverter ChooseConverter(unsigned colourType, unsigned depth) {
    switch (colourType) {
    case 0:
        switch (depth) {
        case 1: return GreyRow<1>;
        case 2: return GreyRow<2>;
        case 4: return GreyRow<4>;
        case 8: return GreyRow<8>;
        default: return GreyRow<16>;
        }
    case 2: return depth == 8 ? RgbRow<8> : RgbRow<16>;
    case 3:
        switch (depth) {
        case 1: return PaletteRow<1>;
        case 2: return PaletteRow<2>;
        case 4: return PaletteRow<4>;
        default: return PaletteRow<8>;
        }
    case 4: return depth == 8 ? GreyAlphaRow<8> : GreyAlphaRow<16>;
    default: return depth == 8 ? RgbaRow<8> : RgbaRow<16>;
    }
}

// Copies the pass's pixels of whole bytes to their places in the full row.
template <std::size_t Bytes>
void SpreadPassRow(std::uint8_t* target, const std::uint8_t* source, std::size_t count, std::size_t startX,
                   std::size_t stepX) {
    for (std::size_t px = 0; px < count; ++px) std::memcpy(target + (startX + px * stepX) * Bytes, source + px * Bytes, Bytes);
}

// Bytes 0 and 2 of each of a row's 4-byte pixels exchanged, a word at a time.
void SwapRowRedBlue(std::uint8_t* row, std::size_t width) {
    static_assert(std::endian::native == std::endian::little, "the masks take the first byte as the lowest");
    // Four pixels at a time (the optimiser leaves the word loop as it is); the rest one by one.
    using Words4 = std::uint32_t __attribute__((vector_size(16)));
    std::size_t x = 0;
    for (; x + 4 <= width; x += 4, row += 16) {
        Words4 pixels;
        std::memcpy(&pixels, row, 16);
        pixels = (pixels & 0xFF00FF00u) | ((pixels >> 16) & 0xFFu) | ((pixels & 0xFFu) << 16);
        std::memcpy(row, &pixels, 16);
    }
    for (; x < width; ++x, row += 4) {
        std::uint32_t pixel;
        std::memcpy(&pixel, row, 4);
        pixel = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
        std::memcpy(row, &pixel, 4);
    }
}

// The scanlines as the inflate makes them, unfiltered and converted into the caller's rows as
// WriteRows does, a row as soon as it is whole.
class CPngRowWriter final : public IInflateSink {
public:
    CPngRowWriter(const SPngImageInfo& info, std::uint8_t* outRows, std::size_t pitch, bool swapRedBlue)
        : info_(info), outRows_(outRows), pitch_(pitch), swapRedBlue_(swapRedBlue), width_(info.width),
          height_(info.height) {
        const unsigned bitsPerPixel = info.bitDepth * ChannelCount(info.colourType);
        lineBytes_ = LineBytes(width_, bitsPerPixel);
        pixelBytes_ = (bitsPerPixel + 7) / 8;
        convert_ = ChooseConverter(info.colourType, info.bitDepth);
        rowsAreRgba_ = info.colourType == 6 && info.bitDepth == 8;
        if (!rowsAreRgba_) lines_.resize(2 * lineBytes_);
        // A palette's entries are swapped once, not every pixel of every row.
        if (swapRedBlue_ && info.colourType == 3) {
            for (std::size_t entry = 0; entry + 4 <= info_.palette.size(); entry += 4)
                std::swap(info_.palette[entry], info_.palette[entry + 2]);
            swapConverted_ = false;
        }
    }

    std::size_t Take(const std::uint8_t* bytes, std::size_t count) override {
        const std::size_t stride = lineBytes_ + 1;
        std::size_t taken = 0;
        for (; count - taken >= stride && rows_ < height_; taken += stride, ++rows_) WriteRow(bytes + taken);
        return taken;
    }

    std::size_t Rows() const { return rows_; }

    // After the last row: a bad filter type wins over a bad palette index.
    unsigned Finish() {
        if (filterError_ != kPngOk) return filterError_;
        if (rowsAreRgba_ && swapRedBlue_ && previous_) SwapRowRedBlue(previous_, width_);
        return conversionError_;
    }

private:
    std::uint8_t* Row(std::size_t y) const { return outRows_ + y * pitch_; }

    // Every row is unfiltered even after a conversion failed; none after a bad filter type.
    void WriteRow(const std::uint8_t* line) {
        if (filterError_ != kPngOk) return;
        std::uint8_t* target = rowsAreRgba_ ? Row(rows_) : lines_.data() + (rows_ & 1) * lineBytes_;
        if (unsigned error = Unfilter(target, line + 1, previous_, lineBytes_, pixelBytes_, line[0])) {
            filterError_ = error;
            return;
        }
        if (rowsAreRgba_) {
            // Unfiltered in place; a row is swapped once the row below, which reads it, is done.
            if (swapRedBlue_ && previous_) SwapRowRedBlue(previous_, width_);
        } else if (conversionError_ == kPngOk) {
            conversionError_ = convert_(target, Row(rows_), width_, info_);
            if (swapConverted_ && conversionError_ == kPngOk) SwapRowRedBlue(Row(rows_), width_);
        }
        previous_ = target;
    }

    SPngImageInfo info_;
    std::uint8_t* outRows_;
    std::size_t pitch_;
    bool swapRedBlue_;
    bool swapConverted_ = swapRedBlue_;
    std::size_t width_;
    std::size_t height_;
    std::size_t lineBytes_ = 0;
    std::size_t pixelBytes_ = 0;
    RowConverter convert_ = nullptr;
    bool rowsAreRgba_ = false;
    std::vector<std::uint8_t> lines_;
    std::uint8_t* previous_ = nullptr;
    std::size_t rows_ = 0;
    unsigned filterError_ = kPngOk;
    unsigned conversionError_ = kPngOk;
};

// The streamed inflate's window: room for several rows past the bytes a match reaches back to
// and the longest stored block.
std::size_t StreamWindowBytes(std::size_t lineBytes) {
    return std::max<std::size_t>(256u << 10, (32u << 10) + (64u << 10) + 4 * (lineBytes + 1));
}

} // namespace

unsigned CPngDecoder::ReadHeader(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || data == nullptr) return kPngEmptyInput;
    if (size <= 28) return kPngInputTooSmall;
    if (std::memcmp(data, kSignature.data(), kSignature.size()) != 0) return kPngBadSignature;
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return kPngFirstChunkNotHeader;
    info_.width = ReadBig32(data + 16);
    info_.height = ReadBig32(data + 20);
    info_.bitDepth = data[24];
    info_.colourType = data[25];
    info_.compressionMethod = data[26];
    info_.filterMethod = data[27];
    info_.interlaceMethod = data[28];
    if (info_.compressionMethod != 0) return kPngBadCompressionMethod;
    if (info_.filterMethod != 0) return kPngBadFilterMethod;
    if (info_.interlaceMethod > 1) return kPngBadInterlaceMethod;
    unsigned type = info_.colourType;
    if (type != 0 && type != 2 && type != 3 && type != 4 && type != 6) return kPngBadColourType;
    if (!IsDepthAllowed(type, info_.bitDepth)) return kPngBadBitDepth;
    if (!IsSaneImageSize(info_.width, info_.height)) return kPngBadImageSize;
    return kPngOk;
}

unsigned CPngDecoder::ReadTransparency(const std::uint8_t* chunk, std::uint32_t length) {
    switch (info_.colourType) {
    case 3:
        if (length > info_.palette.size() / 4) return kPngTooManyPaletteAlphas;
        for (std::uint32_t i = 0; i < length; ++i) info_.palette[4 * i + 3] = chunk[i];
        return kPngOk;
    case 0:
        if (length != 2) return kPngBadGreyKeySize;
        info_.keyRed = info_.keyGreen = info_.keyBlue = ReadBig16(chunk);
        info_.hasKey = true;
        return kPngOk;
    case 2:
        if (length != 6) return kPngBadRgbKeySize;
        info_.keyRed = ReadBig16(chunk);
        info_.keyGreen = ReadBig16(chunk + 2);
        info_.keyBlue = ReadBig16(chunk + 4);
        info_.hasKey = true;
        return kPngOk;
    default:
        return kPngKeyForAlphaImage;
    }
}

unsigned CPngDecoder::ReadChunks(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& compressed) {
    std::uint64_t pos = 33;
    for (;;) {
        if (pos + 8 >= size) return kPngChunkHeaderPastEnd;
        std::uint32_t length = ReadBig32(data + pos);
        if (length > 2147483647u) return kPngChunkLengthTooBig;
        if (pos + 8 + length > size) return kPngChunkDataPastEnd;
        const std::uint8_t* type = data + pos + 4;
        const std::uint8_t* chunk = data + pos + 8;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            compressed.insert(compressed.end(), chunk, chunk + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return kPngOk;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            std::uint32_t entries = length / 3;
            if (entries > 256) return kPngPaletteTooBig;
            info_.palette.assign(entries * 4, 255);
            for (std::uint32_t i = 0; i < entries; ++i) std::memcpy(&info_.palette[4 * i], chunk + 3 * i, 3);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            if (unsigned error = ReadTransparency(chunk, length)) return error;
        } else if ((type[0] & 32) == 0) {
            return kPngUnknownCriticalChunk;
        }
        // The CRC is not checked.
        pos += 12 + std::uint64_t(length);
    }
}

unsigned CPngDecoder::DecodePng(std::vector<std::uint8_t>& outRgba, const std::uint8_t* data, std::size_t size) {
    // A reused output is written over without zeroing it first. A decode that fails after
    // writing part of it runs again into a zeroed one, so the bytes a failure leaves are
    // the same as from an empty output.
    const bool reused = !outRgba.empty();
    if (DecodeInto(outRgba, data, size) != kPngOk && reused && !outRgba.empty()) {
        outRgba.clear();
        DecodeInto(outRgba, data, size);
    }
    return error_;
}

unsigned CPngDecoder::DecodePngRows(std::uint8_t* outRows, std::uint32_t width, std::uint32_t height,
                                    std::size_t pitch, bool swapRedBlue, const std::uint8_t* data, std::size_t size) {
    const TrimScratchAtEnd trimAtEnd;
    info_ = SPngImageInfo{};
    error_ = ReadHeader(data, size);
    if (error_ != kPngOk) return error_;
    // No buffer of the whole picture between the inflate and the rows: the rows are written a few
    // at a time as the scanlines come (an interlaced picture's passes need them all first).
    if (info_.interlaceMethod == 0 && info_.width == width && info_.height == height &&
        pitch >= std::size_t(width) * 4)
        return StreamRows(outRows, pitch, swapRedBlue, data, size);
    if (Inflate(data, size) != kPngOk) return error_;
    if (info_.width != width || info_.height != height || pitch < std::size_t(width) * 4)
        return error_ = kPngRowsSizeMismatch;
    return WriteRows(outRows, pitch, swapRedBlue);
}

unsigned CPngDecoder::StreamRows(std::uint8_t* outRows, std::size_t pitch, bool swapRedBlue, const std::uint8_t* data,
                                 std::size_t size) {
    DecodeScratch& scratch = ThreadScratch();
    std::vector<std::uint8_t>& compressed = scratch.compressed;
    compressed.clear();
    error_ = ReadChunks(data, size, compressed);
    if (error_ != kPngOk) return error_;
    const unsigned bitsPerPixel = info_.bitDepth * ChannelCount(info_.colourType);
    const std::size_t lineBytes = LineBytes(info_.width, bitsPerPixel);
    CPngRowWriter writer(info_, outRows, pitch, swapRedBlue);
    error_ = InflateZlibStreamed(scratch.inflated, compressed.data(), compressed.size(),
                                 std::size_t(info_.height) * (1 + lineBytes), StreamWindowBytes(lineBytes), writer);
    if (error_ != kPngOk) return error_;
    if (writer.Rows() < info_.height) return error_ = kPngImageDataTooShort;
    return error_ = writer.Finish();
}

unsigned CPngDecoder::DecodeInto(std::vector<std::uint8_t>& outRgba, const std::uint8_t* data, std::size_t size) {
    const TrimScratchAtEnd trimAtEnd;
    if (Inflate(data, size) != kPngOk) return Refuse(outRgba, error_);
    outRgba.resize(std::size_t(info_.width) * info_.height * 4);
    // A bad filter type leaves no image; a bad palette index leaves the pixels before it.
    if (WriteRows(outRgba.data(), std::size_t(info_.width) * 4, false) == kPngBadFilterType) outRgba.clear();
    return error_;
}

unsigned CPngDecoder::Inflate(const std::uint8_t* data, std::size_t size) {
    info_ = SPngImageInfo{};
    error_ = ReadHeader(data, size);
    if (error_ != kPngOk) return error_;
    DecodeScratch& scratch = ThreadScratch();
    std::vector<std::uint8_t>& compressed = scratch.compressed;
    compressed.clear();
    error_ = ReadChunks(data, size, compressed);
    if (error_ != kPngOk) return error_;

    const std::uint64_t width = info_.width;
    const std::uint64_t height = info_.height;
    const unsigned bitsPerPixel = info_.bitDepth * ChannelCount(info_.colourType);
    std::uint64_t expected = 0;
    if (info_.interlaceMethod == 0) {
        expected = height * (1 + LineBytes(width, bitsPerPixel));
    } else {
        for (unsigned pass = 0; pass < 7; ++pass) {
            PassSize passSize = AdamPass(pass, width, height);
            expected += passSize.height * (passSize.width ? 1 + LineBytes(passSize.width, bitsPerPixel) : 0);
        }
    }

    std::vector<std::uint8_t>& inflated = scratch.inflated;
    error_ = InflateZlib(inflated, compressed.data(), compressed.size(), expected);
    if (error_ != kPngOk) return error_;
    if (inflated.size() < expected) return error_ = kPngImageDataTooShort;
    return error_ = kPngOk;
}

unsigned CPngDecoder::WriteRows(std::uint8_t* outRows, std::size_t pitch, bool swapRedBlue) {
    const std::vector<std::uint8_t>& inflated = ThreadScratch().inflated;
    const std::size_t width = info_.width;
    const std::size_t height = info_.height;
    const unsigned bitsPerPixel = info_.bitDepth * ChannelCount(info_.colourType);
    // Rows of whole bytes, no filter byte.
    const std::size_t lineBytes = LineBytes(width, bitsPerPixel);
    const std::size_t pixelBytes = (bitsPerPixel + 7) / 8;
    const RowConverter convert = ChooseConverter(info_.colourType, info_.bitDepth);
    const bool rowsAreRgba = info_.colourType == 6 && info_.bitDepth == 8;
    const auto row = [&](std::size_t y) { return outRows + y * pitch; };
    if (info_.interlaceMethod == 0) {
        if (rowsAreRgba) {
            // Unfiltered in place; a row is swapped once the row below, which reads it, is done.
            const std::uint8_t* line = inflated.data();
            std::uint8_t* previous = nullptr;
            for (std::size_t y = 0; y < height; ++y, line += lineBytes + 1) {
                std::uint8_t* target = row(y);
                if (unsigned error = Unfilter(target, line + 1, previous, lineBytes, pixelBytes, line[0]))
                    return error_ = error;
                if (swapRedBlue && previous) SwapRowRedBlue(previous, width);
                previous = target;
            }
            if (swapRedBlue && previous) SwapRowRedBlue(previous, width);
            return error_ = kPngOk;
        }
        // Two rows in turn, each converted once unfiltered. Every row is unfiltered even after a
        // conversion failed, so a bad filter type still wins over a bad palette index.
        std::vector<std::uint8_t> lines(2 * lineBytes);
        const std::uint8_t* previous = nullptr;
        unsigned conversionError = kPngOk;
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint8_t* line = inflated.data() + y * (lineBytes + 1);
            std::uint8_t* target = lines.data() + (y & 1) * lineBytes;
            if (unsigned error = Unfilter(target, line + 1, previous, lineBytes, pixelBytes, line[0]))
                return error_ = error;
            if (conversionError == kPngOk) {
                conversionError = convert(target, row(y), width, info_);
                if (swapRedBlue && conversionError == kPngOk) SwapRowRedBlue(row(y), width);
            }
            previous = target;
        }
        return error_ = conversionError;
    }

    std::vector<std::uint8_t> raw(lineBytes * height);
    std::vector<std::uint8_t> passPixels;
    std::size_t offset = 0;
    for (unsigned pass = 0; pass < 7; ++pass) {
        PassSize passSize = AdamPass(pass, width, height);
        if (passSize.width == 0) continue;
        std::size_t passLine = LineBytes(passSize.width, bitsPerPixel);
        passPixels.assign(passLine * passSize.height, 0);
        error_ = UnfilterImage(passPixels.data(), inflated.data() + offset, passSize.width, passSize.height, bitsPerPixel);
        if (error_ != kPngOk) return error_;
        offset += passSize.height * (passLine + 1);
        const std::size_t startX = kPassStartX[pass];
        const std::size_t stepX = kPassStepX[pass];
        for (std::size_t py = 0; py < passSize.height; ++py) {
            std::size_t y = kPassStartY[pass] + py * kPassStepY[pass];
            const std::uint8_t* source = passPixels.data() + py * passLine;
            std::uint8_t* target = raw.data() + y * lineBytes;
            switch (bitsPerPixel) {
            case 8: SpreadPassRow<1>(target, source, passSize.width, startX, stepX); break;
            case 16: SpreadPassRow<2>(target, source, passSize.width, startX, stepX); break;
            case 24: SpreadPassRow<3>(target, source, passSize.width, startX, stepX); break;
            case 32: SpreadPassRow<4>(target, source, passSize.width, startX, stepX); break;
            case 48: SpreadPassRow<6>(target, source, passSize.width, startX, stepX); break;
            case 64: SpreadPassRow<8>(target, source, passSize.width, startX, stepX); break;
            default:
                for (std::size_t px = 0; px < passSize.width; ++px) {
                    std::size_t x = startX + px * stepX;
                    unsigned value = SampleBits(source, px, bitsPerPixel);
                    std::size_t bit = x * bitsPerPixel;
                    target[bit >> 3] |= static_cast<std::uint8_t>(value << (8 - bitsPerPixel - (bit & 7)));
                }
                break;
            }
        }
    }
    passPixels = {};

    for (std::size_t y = 0; y < height; ++y) {
        if (unsigned error = convert(raw.data() + y * lineBytes, row(y), width, info_)) return error_ = error;
        if (swapRedBlue) SwapRowRedBlue(row(y), width);
    }
    return error_ = kPngOk;
}

} // namespace Velto
