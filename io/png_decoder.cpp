#include "io/png_decoder.h"

#include "io/image_data.h"

#include <array>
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

// One filtered scanline into out; previous is the row above, already unfiltered, or null.
unsigned Unfilter(std::uint8_t* out, const std::uint8_t* in, const std::uint8_t* previous, std::size_t length,
                  std::size_t pixelBytes, unsigned filterType) {
    switch (filterType) {
    case 0:
        std::memcpy(out, in, length);
        break;
    case 1:
        for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<std::uint8_t>(in[i] + (i >= pixelBytes ? out[i - pixelBytes] : 0));
        break;
    case 2:
        for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<std::uint8_t>(in[i] + (previous ? previous[i] : 0));
        break;
    case 3:
        for (std::size_t i = 0; i < length; ++i) {
            int left = i >= pixelBytes ? out[i - pixelBytes] : 0;
            int up = previous ? previous[i] : 0;
            out[i] = static_cast<std::uint8_t>(in[i] + (left + up) / 2);
        }
        break;
    case 4:
        for (std::size_t i = 0; i < length; ++i) {
            int left = i >= pixelBytes ? out[i - pixelBytes] : 0;
            int up = previous ? previous[i] : 0;
            int upLeft = previous && i >= pixelBytes ? previous[i - pixelBytes] : 0;
            out[i] = static_cast<std::uint8_t>(in[i] + Paeth(left, up, upLeft));
        }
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
    info_ = SPngImageInfo{};
    outRgba.clear();
    error_ = ReadHeader(data, size);
    if (error_ != kPngOk) return error_;
    std::vector<std::uint8_t> compressed;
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

    std::vector<std::uint8_t> inflated;
    error_ = InflateZlib(inflated, compressed.data(), compressed.size(), expected);
    if (error_ != kPngOk) return error_;
    compressed = {};
    if (inflated.size() < expected) return error_ = kPngImageDataTooShort;

    // Rows of whole bytes, no filter byte.
    const std::size_t lineBytes = LineBytes(width, bitsPerPixel);
    std::vector<std::uint8_t> raw(lineBytes * height);
    if (info_.interlaceMethod == 0) {
        error_ = UnfilterImage(raw.data(), inflated.data(), width, height, bitsPerPixel);
        if (error_ != kPngOk) return error_;
    } else {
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
            for (std::size_t py = 0; py < passSize.height; ++py) {
                std::size_t y = kPassStartY[pass] + py * kPassStepY[pass];
                const std::uint8_t* source = passPixels.data() + py * passLine;
                std::uint8_t* target = raw.data() + y * lineBytes;
                for (std::size_t px = 0; px < passSize.width; ++px) {
                    std::size_t x = kPassStartX[pass] + px * kPassStepX[pass];
                    if (bitsPerPixel >= 8) {
                        std::size_t bytes = bitsPerPixel / 8;
                        std::memcpy(target + x * bytes, source + px * bytes, bytes);
                    } else {
                        unsigned value = SampleBits(source, px, bitsPerPixel);
                        std::size_t bit = x * bitsPerPixel;
                        target[bit >> 3] |= static_cast<std::uint8_t>(value << (8 - bitsPerPixel - (bit & 7)));
                    }
                }
            }
        }
    }
    inflated = {};

    outRgba.resize(width * height * 4);
    const unsigned depth = info_.bitDepth;
    const unsigned type = info_.colourType;
    if (type == 6 && depth == 8) {
        std::memcpy(outRgba.data(), raw.data(), raw.size());
        return error_ = kPngOk;
    }
    const unsigned channels = ChannelCount(type);
    const std::size_t paletteEntries = info_.palette.size() / 4;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = raw.data() + y * lineBytes;
        std::uint8_t* out = outRgba.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x, out += 4) {
            // Full-depth samples; 16-bit ones give their high byte to the output.
            std::array<unsigned, 4> sample{};
            for (unsigned c = 0; c < channels; ++c) {
                if (depth == 16) sample[c] = ReadBig16(row + 2 * (x * channels + c));
                else if (depth == 8) sample[c] = row[x * channels + c];
                else sample[c] = SampleBits(row, x, depth);
            }
            auto toByte = [depth](unsigned value) -> std::uint8_t {
                if (depth == 16) return static_cast<std::uint8_t>(value >> 8);
                if (depth == 8) return static_cast<std::uint8_t>(value);
                return static_cast<std::uint8_t>(value * 255 / ((1u << depth) - 1));
            };
            switch (type) {
            case 0: {
                out[0] = out[1] = out[2] = toByte(sample[0]);
                out[3] = info_.hasKey && sample[0] == info_.keyRed ? 0 : 255;
                break;
            }
            case 2:
                for (unsigned c = 0; c < 3; ++c) out[c] = toByte(sample[c]);
                out[3] = info_.hasKey && sample[0] == info_.keyRed && sample[1] == info_.keyGreen &&
                                 sample[2] == info_.keyBlue
                             ? 0
                             : 255;
                break;
            case 3:
                if (sample[0] >= paletteEntries) return error_ = depth == 8 ? kPngPaletteIndexTooBig8 : kPngPaletteIndexTooBigPacked;
                std::memcpy(out, &info_.palette[4 * sample[0]], 4);
                break;
            case 4:
                out[0] = out[1] = out[2] = toByte(sample[0]);
                out[3] = toByte(sample[1]);
                break;
            default:
                for (unsigned c = 0; c < 4; ++c) out[c] = toByte(sample[c]);
                break;
            }
        }
    }
    return error_ = kPngOk;
}

} // namespace Velto
