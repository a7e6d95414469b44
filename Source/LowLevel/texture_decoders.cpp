/*
 * Turns PVRTC and ETC1 blocks into 32-bit pixels and repacks plain layouts into B, G, R, A order.
 * The decoders work out how many bytes the picture's block grid needs and refuse shorter input
 * before they write a pixel. PVRTC then takes two passes, first the modulation weights of the
 * whole grid, then the block colours blended by them; ETC1 handles its blocks independently. The
 * compressed converters run a decoder and then swap red and blue in place. No state is kept
 * between calls, and the caller sizes the output at width x height x 4 bytes.
 */
#include "Source/LowLevel/texture_decoders.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace Velto {

namespace {

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t ReadLittleEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

// Rounds up, so 5 gives 8 and 8 stays 8; anything up to 1 gives 1.
int NextPowerOfTwo(int value) {
    int result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

std::uint8_t ClampByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// PVRTC ------------------------------------------------------------------

struct SColor4 {
    int r, g, b, a;
};

// The top bits are repeated in the low ones so that the full range is reached: 31 gives 248 | 7 =
// 255 and 16 gives 128 | 4 = 132. The arguments must already be cut to their bit width.
int Expand5(int v) { return (v << 3) | (v >> 2); }
int Expand4(int v) { return (v << 4) | v; }
int Expand3(int v) { return (v << 5) | (v << 2) | (v >> 1); }

// Colour A: the low half of the colour word (bit 0 is the modulation mode).
SColor4 PvrtcColorA(std::uint32_t word) {
    // Bit 15 set means an opaque colour with 5 bits for red and green. Blue has only 4, since bit
    // 0 is taken by the mode, so it is widened to 5 first: 8 becomes 17, then 140.
    if (word & 0x8000) {
        const int r = (word >> 10) & 0x1F;
        const int g = (word >> 5) & 0x1F;
        const int b4 = (word >> 1) & 0x0F;
        return {Expand5(r), Expand5(g), Expand5((b4 << 1) | (b4 >> 3)), 255};
    }
    // The translucent form gives three bits to alpha and shortens the colours to 4, 4 and 3 bits.
    const int a = (word >> 12) & 0x7;
    const int r = (word >> 8) & 0xF;
    const int g = (word >> 4) & 0xF;
    const int b3 = (word >> 1) & 0x7;
    return {Expand4(r), Expand4(g), Expand3(b3), Expand3(a)};
}

// Colour B: the high half of the colour word.
SColor4 PvrtcColorB(std::uint32_t word) {
    // Same layout as colour A, but bit 0 of this half belongs to blue, so blue keeps its full 5 or
    // 4 bits.
    const std::uint32_t half = word >> 16;
    if (half & 0x8000)
        return {Expand5((half >> 10) & 0x1F), Expand5((half >> 5) & 0x1F), Expand5(half & 0x1F), 255};
    return {Expand4((half >> 8) & 0xF), Expand4((half >> 4) & 0xF), Expand4(half & 0xF), Expand3((half >> 12) & 0x7)};
}

// Blocks are stored in Morton order: the bits of y go to the even places and those of x to the odd
// ones. Both sides must be powers of two, or indices could leave the grid.
std::uint32_t MortonIndex(int blocksX, int blocksY, int x, int y) {
    const int minSide = std::min(blocksX, blocksY);
    std::uint32_t index = 0;
    int shift = 0;
    for (int bit = 1; bit < minSide; bit <<= 1, ++shift) {
        if (y & bit)
            index |= 1u << (2 * shift);
        if (x & bit)
            index |= 1u << (2 * shift + 1);
    }
    // Once the shorter side runs out of bits, the rest of the longer coordinate goes on top. In an
    // 8 x 4 grid, x = 5 and y = 2 interleave to 6, the rest is 5 >> 2 = 1, and the index is 6 + 16
    // = 22.
    const int rest = (blocksX > blocksY ? x : y) >> shift;
    return index | (static_cast<std::uint32_t>(rest) << (2 * shift));
}

// A view of the caller's block data, which it neither copies nor bounds-checks; DecodePVRTC checks
// the size before building one.
struct SPvrtcGrid {
    const std::uint8_t* data;
    int blocksX, blocksY;
    bool wrap;

    void Word(int bx, int by, std::uint32_t& modulation, std::uint32_t& colors) const {
        if (wrap) {
            // The second modulo is there because % keeps the sign in C++: with 4 blocks, -1
            // becomes (-1 + 4) % 4 = 3.
            bx = (bx % blocksX + blocksX) % blocksX;
            by = (by % blocksY + blocksY) % blocksY;
        } else {
            bx = std::clamp(bx, 0, blocksX - 1);
            by = std::clamp(by, 0, blocksY - 1);
        }
        const std::uint8_t* word = data + std::size_t{MortonIndex(blocksX, blocksY, bx, by)} * 8;
        modulation = ReadLittleEndian32(word);
        colors = ReadLittleEndian32(word + 4);
    }
};

// Modulation weight out of 8 for the pixel at (x, y) inside its block, or -1 for
// punch-through (weight 4, alpha 0). Returns -2 when the value must be
// interpolated from neighbours (2 bits a pixel, interpolated mode).
int PvrtcWeight(std::uint32_t modulation, std::uint32_t colors, bool twoBitsPerPixel, int x, int y) {
    // Eighths of colour B; the remainder up to 8 is colour A.
    static const int kStandard[4] = {0, 3, 5, 8};
    if (!twoBitsPerPixel) {
        // Two bits a pixel in row order: pixel (1, 2) sits at bit (2 * 4 + 1) * 2 = 18.
        const int value = (modulation >> ((y * 4 + x) * 2)) & 3;
        if (colors & 1) {
            static const int kPunch[4] = {0, 4, -1, 8};
            return kPunch[value];
        }
        return kStandard[value];
    }
    if (!(colors & 1))
        return ((modulation >> (y * 8 + x)) & 1) ? 8 : 0;
    // Interpolated mode: 2-bit values for the pixels of one checkerboard colour.
    if (((x + y) & 1) != 0)
        return -2;
    // Only pixels with x + y even are stored, four to a row, so halving the pixel number gives the
    // slot: (1, 1) is pixel 9 and slot 4, at bit 8.
    const int slot = (y * 8 + x) / 2;
    return kStandard[(modulation >> (slot * 2)) & 3];
}

} // namespace

std::size_t PvrtcDataBytes(bool twoBitsPerPixel, int width, int height) {
    if (width <= 0 || height <= 0)
        return 0;
    const int blockWidth = twoBitsPerPixel ? 8 : 4;
    // At least two blocks a side, even for tiny pictures: 8 x 8 at 2 bits a pixel is one block
    // wide but counts as 2 x 2 blocks, 32 bytes. DecodePVRTC builds its grid with the same
    // formula, and the two must stay equal for its size check to hold.
    const int blocksX = std::max(2, NextPowerOfTwo((width + blockWidth - 1) / blockWidth));
    const int blocksY = std::max(2, NextPowerOfTwo((height + 3) / 4));
    return std::size_t(blocksX) * std::size_t(blocksY) * 8;
}

bool DecodePVRTC(std::uint8_t* output, const std::uint8_t* input, std::size_t inputSize, bool twoBitsPerPixel,
                 int width, int height, bool wrap) {
    const std::size_t needed = PvrtcDataBytes(twoBitsPerPixel, width, height);
    if (needed == 0 || inputSize < needed)
        return false;
    const int blockWidth = twoBitsPerPixel ? 8 : 4;
    SPvrtcGrid grid{input, std::max(2, NextPowerOfTwo((width + blockWidth - 1) / blockWidth)),
                    std::max(2, NextPowerOfTwo((height + 3) / 4)), wrap};
    // The grid can be larger than the picture; the weights cover all of it, while only width x
    // height pixels are written.
    const int fullWidth = grid.blocksX * blockWidth;
    const int fullHeight = grid.blocksY * 4;

    // Weights first, over the whole block grid, so interpolated pixels can see their neighbours.
    std::vector<int> weights(std::size_t(fullWidth) * fullHeight);
    for (int py = 0; py < fullHeight; ++py) {
        for (int px = 0; px < fullWidth; ++px) {
            std::uint32_t modulation, colors;
            grid.Word(px / blockWidth, py / 4, modulation, colors);
            weights[std::size_t(py) * fullWidth + px] =
                PvrtcWeight(modulation, colors, twoBitsPerPixel, px % blockWidth, py % 4);
        }
    }
    // Reads a neighbour's weight under the same edge rule as the grid. Negative markers count as
    // 4, the middle weight, so -1 and -2 never enter the average; at a clamped edge the neighbour
    // may be the unresolved pixel itself.
    auto weightAt = [&](int px, int py) {
        if (wrap) {
            px = (px % fullWidth + fullWidth) % fullWidth;
            py = (py % fullHeight + fullHeight) % fullHeight;
        } else {
            px = std::clamp(px, 0, fullWidth - 1);
            py = std::clamp(py, 0, fullHeight - 1);
        }
        const int w = weights[std::size_t(py) * fullWidth + px];
        return w < 0 ? 4 : w;
    };

    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            // Colours live at block centres; interpolate between the four nearest.
            const int sx = px - blockWidth / 2;
            const int sy = py - 2;
            // Division rounds towards zero, so a negative offset is sent to block -1 explicitly.
            // With 4-pixel blocks, px = 0 gives sx = -2, bx = -1 and fx = 2, halfway between block
            // -1 and block 0.
            const int bx = sx >= 0 ? sx / blockWidth : -1;
            const int by = sy >= 0 ? sy / 4 : -1;
            const int fx = sx - bx * blockWidth;
            const int fy = sy - by * 4;
            SColor4 a[4], b[4];
            for (int i = 0; i < 4; ++i) {
                std::uint32_t modulation, colors;
                grid.Word(bx + (i & 1), by + (i >> 1), modulation, colors);
                a[i] = PvrtcColorA(colors);
                b[i] = PvrtcColorB(colors);
            }
            // Bilinear mix of one channel. The four factors add up to blockWidth * 4, so the
            // division brings the result back to 0 to 255.
            auto blend = [&](const SColor4* c, int SColor4::*channel) {
                const int top = (c[0].*channel) * (blockWidth - fx) + (c[1].*channel) * fx;
                const int bottom = (c[2].*channel) * (blockWidth - fx) + (c[3].*channel) * fx;
                return (top * (4 - fy) + bottom * fy) / (blockWidth * 4);
            };
            const SColor4 colorA{blend(a, &SColor4::r), blend(a, &SColor4::g), blend(a, &SColor4::b),
                                 blend(a, &SColor4::a)};
            const SColor4 colorB{blend(b, &SColor4::r), blend(b, &SColor4::g), blend(b, &SColor4::b),
                                 blend(b, &SColor4::a)};
            int weight = weights[std::size_t(py) * fullWidth + px];
            bool punchThrough = false;
            // Punch-through still mixes the colours half and half; only alpha is forced to 0
            // below.
            if (weight == -1) {
                weight = 4;
                punchThrough = true;
            } else if (weight == -2) {
                // Adding 2 rounds the average: weights 3, 5, 8 and 8 give 26 / 4 = 6.
                weight = (weightAt(px - 1, py) + weightAt(px + 1, py) + weightAt(px, py - 1) + weightAt(px, py + 1) +
                          2) / 4;
            }
            std::uint8_t* out = output + (std::size_t(py) * width + px) * 4;
            out[0] = ClampByte((colorA.r * (8 - weight) + colorB.r * weight) / 8);
            out[1] = ClampByte((colorA.g * (8 - weight) + colorB.g * weight) / 8);
            out[2] = ClampByte((colorA.b * (8 - weight) + colorB.b * weight) / 8);
            out[3] = punchThrough ? 0 : ClampByte((colorA.a * (8 - weight) + colorB.a * weight) / 8);
        }
    }
    return true;
}

std::size_t Etc1DataBytes(int width, int height) {
    if (width <= 0 || height <= 0)
        return 0;
    // Partial blocks count in full: 5 x 5 pixels take 2 x 2 blocks, 32 bytes.
    return std::size_t((width + 3) / 4) * std::size_t((height + 3) / 4) * 8;
}

bool DecodeETC1(const std::uint8_t* input, std::size_t inputSize, std::uint8_t* output, int width, int height) {
    const std::size_t needed = Etc1DataBytes(width, height);
    if (needed == 0 || inputSize < needed)
        return false;
    // Columns 2 and 3 negate columns 0 and 1, so the high index bit acts as the sign and the low
    // one picks the larger step.
    static const int kModifiers[8][4] = {{2, 8, -2, -8},     {5, 17, -5, -17},   {9, 29, -9, -29},
                                         {13, 42, -13, -42}, {18, 60, -18, -60}, {24, 80, -24, -80},
                                         {33, 106, -33, -106}, {47, 183, -47, -183}};
    const int blocksX = (width + 3) / 4;
    const int blocksY = (height + 3) / 4;
    for (int by = 0; by < blocksY; ++by) {
        for (int bx = 0; bx < blocksX; ++bx) {
            const std::uint8_t* block = input + (std::size_t(by) * blocksX + bx) * 8;
            const std::uint32_t high = ReadBigEndian32(block);
            const std::uint32_t low = ReadBigEndian32(block + 4);
            int base[2][3];
            // Bit 1 selects the differential mode: a 5-bit colour for the first half-block and a
            // signed 3-bit difference for the second. Otherwise both halves have their own 4-bit
            // colours.
            if (high & 2) {
                for (int c = 0; c < 3; ++c) {
                    const int shift = 27 - c * 8;
                    const int value = (high >> shift) & 0x1F;
                    int delta = (high >> (shift - 3)) & 0x7;
                    // Two's complement in three bits: 6 stands for -2.
                    if (delta >= 4)
                        delta -= 8;
                    base[0][c] = Expand5(value);
                    base[1][c] = Expand5((value + delta) & 0x1F);
                }
            } else {
                for (int c = 0; c < 3; ++c) {
                    base[0][c] = Expand4((high >> (28 - c * 8)) & 0xF);
                    base[1][c] = Expand4((high >> (24 - c * 8)) & 0xF);
                }
            }
            const int tables[2] = {static_cast<int>((high >> 5) & 7), static_cast<int>((high >> 2) & 7)};
            const bool flip = (high & 1) != 0;
            for (int x = 0; x < 4; ++x) {
                for (int y = 0; y < 4; ++y) {
                    const int px = bx * 4 + x;
                    const int py = by * 4 + y;
                    if (px >= width || py >= height)
                        continue;
                    // With the flip bit the halves lie one above the other, otherwise side by
                    // side.
                    const int sub = flip ? (y >= 2) : (x >= 2);
                    // Pixels are numbered down the columns, not along the rows: (1, 2) is number
                    // 6, with its low index bit at bit 6 and its high one at bit 22.
                    const int bit = x * 4 + y;
                    const int index = (((low >> (bit + 16)) & 1) << 1) | ((low >> bit) & 1);
                    const int modifier = kModifiers[tables[sub]][index];
                    std::uint8_t* out = output + (std::size_t(py) * width + px) * 4;
                    out[0] = ClampByte(base[sub][0] + modifier);
                    out[1] = ClampByte(base[sub][1] + modifier);
                    out[2] = ClampByte(base[sub][2] + modifier);
                    out[3] = 255;
                }
            }
        }
    }
    return true;
}

void SwapRedBlue(int width, int height, std::uint8_t* pixels) {
    // A negative side counts as 0, so nothing is touched.
    CopySwappingRedBlue(pixels, pixels, std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)));
}

void CopySwappingRedBlue(const std::uint8_t* from, std::uint8_t* to, std::size_t count) {
    // Two pixels a word: green and alpha stay, red and blue trade places.
    static_assert(std::endian::native == std::endian::little, "the masks take the first byte as the lowest");
    std::size_t i = 0;
    for (; i + 8 <= count * 4; i += 8) {
        std::uint64_t pair;
        // memcpy lets the pointers have any alignment. Both pixels are loaded before either is
        // stored, which is what allows from and to to be the same buffer.
        std::memcpy(&pair, from + i, 8);
        constexpr std::uint64_t kKept = 0xFF00FF00FF00FF00ull;
        constexpr std::uint64_t kLow = 0x000000FF000000FFull;
        // In one pixel, bytes 11 22 33 44 load as 0x44332211 and become 0x44112233, stored as 33
        // 22 11 44.
        pair = (pair & kKept) | ((pair >> 16) & kLow) | ((pair & kLow) << 16);
        std::memcpy(to + i, &pair, 8);
    }
    // At most one pixel is left, when count is odd. Its first byte is saved because in place the
    // next line overwrites it.
    for (; i < count * 4; i += 4) {
        const std::uint8_t red = from[i];
        to[i] = from[i + 2];
        to[i + 1] = from[i + 1];
        to[i + 2] = red;
        to[i + 3] = from[i + 3];
    }
}

void ConvertRGBA4444(int width, int height, const std::uint8_t* input, std::uint8_t* output) {
    const std::size_t count = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    for (std::size_t i = 0; i < count; ++i) {
        // Multiplying a nibble by 17 repeats it, so 15 gives 255. The value 0xF80F has red 15,
        // green 8, blue 0 and alpha 15, and is written as 0, 136, 255, 255. Output grows to twice
        // the input, so the two buffers must not overlap.
        const unsigned value = input[i * 2] | (unsigned{input[i * 2 + 1]} << 8);
        output[i * 4 + 0] = static_cast<std::uint8_t>(((value >> 4) & 0xF) * 17);
        output[i * 4 + 1] = static_cast<std::uint8_t>(((value >> 8) & 0xF) * 17);
        output[i * 4 + 2] = static_cast<std::uint8_t>(((value >> 12) & 0xF) * 17);
        output[i * 4 + 3] = static_cast<std::uint8_t>((value & 0xF) * 17);
    }
}

void ConvertA8(int width, int height, const std::uint8_t* input, std::uint8_t* output) {
    const std::size_t count = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    for (std::size_t i = 0; i < count; ++i) {
        output[i * 4 + 0] = 0xFF;
        output[i * 4 + 1] = 0xFF;
        output[i * 4 + 2] = 0xFF;
        output[i * 4 + 3] = input[i];
    }
}

void ConvertRGBA8888(int width, int height, const std::uint8_t* input, std::uint8_t* output) {
    const std::size_t count = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    // The same buffer may be given twice; other overlaps are not allowed, since memcpy does not
    // support them.
    if (output != input)
        std::memcpy(output, input, count * 4);
    SwapRedBlue(width, height, output);
}

bool ConvertETC1(int width, int height, const std::uint8_t* input, std::size_t inputSize, std::uint8_t* output) {
    // The decoder fails before its first write, so output is unchanged when this returns false.
    if (!DecodeETC1(input, inputSize, output, width, height))
        return false;
    SwapRedBlue(width, height, output);
    return true;
}

bool ConvertPVRTC2(int width, int height, const std::uint8_t* input, std::size_t inputSize, std::uint8_t* output) {
    // The 2-bit form clamps at the picture's edges, while ConvertPVRTC4 wraps round to the
    // opposite side; ReadPVRStream makes the same choice when it decodes.
    if (!DecodePVRTC(output, input, inputSize, true, width, height, false))
        return false;
    SwapRedBlue(width, height, output);
    return true;
}

bool ConvertPVRTC4(int width, int height, const std::uint8_t* input, std::size_t inputSize, std::uint8_t* output) {
    if (!DecodePVRTC(output, input, inputSize, false, width, height, true))
        return false;
    SwapRedBlue(width, height, output);
    return true;
}

} // namespace Velto
