/*
 * Turns DXT-compressed images into plain rows of four-byte pixels. DecodeBlocks walks the blocks
 * row by row, unpacks each into a scratch array of 16 texels and copies out those that fall inside
 * the image. In the 16-byte formats the colour half has to be decoded first: it writes all four
 * bytes of a texel, and the alpha decoder then replaces the fourth. BlockBytes decides which
 * formats are accepted, its 0 making DecodeBlocks refuse the rest.
 */
#include "platform/d3d9/block_decoder.h"

#include <cstring>

#include "platform/d3d9/d3d9.h"

namespace Velto {
namespace {

// Fills the low bits with a copy of the top ones so that the range ends map exactly: in five bits
// 31 gives 248 + 7 = 255, 16 gives 128 + 4 = 132 and 0 stays 0.
void Expand565(std::uint16_t value, std::uint8_t* rgb) {
    int r = (value >> 11) & 31;
    int g = (value >> 5) & 63;
    int b = value & 31;
    rgb[0] = static_cast<std::uint8_t>(r << 3 | r >> 2);
    rgb[1] = static_cast<std::uint8_t>(g << 2 | g >> 4);
    rgb[2] = static_cast<std::uint8_t>(b << 3 | b >> 2);
}

std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The colour half of every format; DXT1 alone has the three-colour mode.
void DecodeColorBlock(const std::uint8_t* block, bool allowThreeColor, std::uint8_t texels[16][4]) {
    std::uint16_t c0 = Read16(block);
    std::uint16_t c1 = Read16(block + 2);
    std::uint8_t palette[4][4] = {};
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    palette[0][3] = palette[1][3] = 255;
    // The order of the stored endpoints selects the mode; equal endpoints in DXT1 mean three
    // colours, with index 3 as transparent black.
    bool fourColor = !allowThreeColor || c0 > c1;
    for (int i = 0; i < 3; ++i) {
        if (fourColor) {
            palette[2][i] = static_cast<std::uint8_t>((2 * palette[0][i] + palette[1][i]) / 3);
            palette[3][i] = static_cast<std::uint8_t>((palette[0][i] + 2 * palette[1][i]) / 3);
        } else {
            palette[2][i] = static_cast<std::uint8_t>((palette[0][i] + palette[1][i]) / 2);
            palette[3][i] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = fourColor ? 255 : 0;
    std::uint32_t indices = static_cast<std::uint32_t>(block[4]) | static_cast<std::uint32_t>(block[5]) << 8 |
                            static_cast<std::uint32_t>(block[6]) << 16 | static_cast<std::uint32_t>(block[7]) << 24;
    // Texel 0 has the lowest two bits and texels run along the rows, so texel 5 reads bits 10 and
    // 11.
    for (int t = 0; t < 16; ++t)
        std::memcpy(texels[t], palette[(indices >> (2 * t)) & 3], 4);
}

void DecodeExplicitAlpha(const std::uint8_t* block, std::uint8_t texels[16][4]) {
    for (int t = 0; t < 16; ++t) {
        // The low nibble comes first: texel 5 is the high nibble of byte 2. Times 17 stretches 0
        // to 15 onto 0 to 255.
        int nibble = (block[t / 2] >> ((t & 1) * 4)) & 15;
        texels[t][3] = static_cast<std::uint8_t>(nibble * 17);
    }
}

void DecodeInterpolatedAlpha(const std::uint8_t* block, std::uint8_t texels[16][4]) {
    int a0 = block[0];
    int a1 = block[1];
    int alphas[8] = {a0, a1};
    // With a0 greater there are six steps between the ends: 210 and 0 give 6 * 210 / 7 = 180 at
    // index 2. Otherwise, equality included, there are four steps plus fixed 0 and 255.
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i)
            alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (int i = 1; i < 5; ++i)
            alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // Three-bit indices cross byte borders (texel 2 has bits 6 to 8), so all six bytes are joined
    // first.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    for (int t = 0; t < 16; ++t)
        texels[t][3] = static_cast<std::uint8_t>(alphas[(bits >> (3 * t)) & 7]);
}

} // namespace

int BlockBytes(std::uint32_t fourCC) {
    switch (fourCC) {
    case D3DFMT_DXT1:
        return 8;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
        return 16;
    default:
        return 0;
    }
}

std::size_t BlockLevelBytes(std::uint32_t fourCC, int width, int height) {
    if (width <= 0 || height <= 0)
        return 0;
    // Partial blocks count as whole ones: a 5 x 3 DXT1 level takes 2 * 1 * 8 = 16 bytes.
    return static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4) *
           static_cast<std::size_t>(BlockBytes(fourCC));
}

bool DecodeBlocks(std::uint32_t fourCC, const std::uint8_t* blocks, int width, int height, std::uint8_t* out) {
    int blockBytes = BlockBytes(fourCC);
    if (!blockBytes || !blocks || !out || width <= 0 || height <= 0)
        return false;
    int blocksWide = (width + 3) / 4;
    int blocksHigh = (height + 3) / 4;
    std::uint8_t texels[16][4];
    for (int by = 0; by < blocksHigh; ++by) {
        for (int bx = 0; bx < blocksWide; ++bx) {
            const std::uint8_t* block =
                blocks + (static_cast<std::size_t>(by) * blocksWide + bx) * static_cast<std::size_t>(blockBytes);
            if (fourCC == D3DFMT_DXT1) {
                DecodeColorBlock(block, true, texels);
            } else {
                DecodeColorBlock(block + 8, false, texels);
                if (fourCC == D3DFMT_DXT5)
                    DecodeInterpolatedAlpha(block, texels);
                else
                    DecodeExplicitAlpha(block, texels);
            }
            for (int t = 0; t < 16; ++t) {
                int x = bx * 4 + (t & 3);
                int y = by * 4 + t / 4;
                // Edge blocks can overhang the image: at width 5 the second block supplies only x
                // = 4. Unchecked, the others would land in the next row or past the end of out.
                if (x < width && y < height)
                    std::memcpy(out + (static_cast<std::size_t>(y) * width + x) * 4, texels[t], 4);
            }
        }
    }
    return true;
}

} // namespace Velto
