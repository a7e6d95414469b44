/*
 * Checks the packed YUV table and the converters that read it against known values. Unpack splits
 * a table word into signed channel amounts, so that words can be compared channel by channel with
 * a small tolerance. The conversion tests are parameterised by code path: the fixture switches to
 * the path before the test body and restores the earlier one afterwards, and a path the processor
 * lacks is skipped. Small pictures then go through the converters to check colours, the edge
 * flags, byte order, interleaved chroma and negative strides.
 */
#include "video/yuv_to_rgb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Velto {
namespace {

// What one table word adds to each channel. Green is kept in half units: luma 128 unpacks to blue
// 130, red 130 and greenHalves 261, which is 130.5.
struct SChannels {
    int blue;
    int red;
    int greenHalves;
};

// Reads the low bits of value as a two's complement number; bits has to lie between 1 and 31.
// Flipping the sign bit and taking its weight off does it: 0x7F9 in 11 bits becomes 0x3F9 = 1017,
// less 1024 is -7.
int SignExtend(std::uint32_t value, int bits) {
    const std::uint32_t sign = 1u << (bits - 1);
    value &= (1u << bits) - 1;
    return static_cast<int>(value ^ sign) - static_cast<int>(sign);
}

// Undoes the packing: the bias of the table is taken off, then each field read as signed.
SChannels Unpack(std::uint32_t word, std::uint32_t bias) {
    // Unsigned arithmetic wraps, so a bias larger than the word does no harm.
    std::uint32_t w = word - bias;
    SChannels c{};
    c.blue = SignExtend(w, 11);
    // A negative low field has borrowed from the one above it, and taking the signed value off
    // gives the borrow back. For V 0, red is -204 and the top field then reads 208; without the
    // same step for red it would read 207.
    w -= static_cast<std::uint32_t>(c.blue);
    c.red = SignExtend(w >> 11, 10);
    w -= static_cast<std::uint32_t>(c.red) << 11;
    c.greenHalves = SignExtend(w >> 21, 11);
    return c;
}

TEST(YuvToRgbTable, TellingRowsWithinOneUnit) {
    struct Row {
        const char* name;
        int index;
        std::uint32_t word;
        std::uint32_t bias;
    };
    // The table is three runs of 256 words, Y from 0, U from 256 and V from 512, and each run
    // carries its own bias. Y 240 and Y 255 share a word, as the luma amount has stopped growing
    // by then.
    const Row rows[] = {
        {"Y 16", 16, 0x80000000u, 0x80000000u},   {"Y 17", 17, 0x80400801u, 0x80000000u},
        {"Y 128", 128, 0xA0A41082u, 0x80000000u}, {"Y 235", 235, 0xBFC7F8FFu, 0x80000000u},
        {"Y 240", 240, 0xC0E82104u, 0x80000000u}, {"Y 255", 255, 0xC0E82104u, 0x80000000u},
        {"U 0", 256 + 0, 0x0C400103u, 0x200u},    {"U 128", 256 + 128, 0x00000200u, 0x200u},
        {"U 255", 256 + 255, 0xF3E002FBu, 0x200u}, {"V 0", 512 + 0, 0x1A09A000u, 0x100000u},
        {"V 128", 512 + 128, 0x00100000u, 0x100000u}, {"V 255", 512 + 255, 0xE6365800u, 0x100000u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SChannels ours = Unpack(YuvToRgbTable[row.index], row.bias);
        const SChannels given = Unpack(row.word, row.bias);
        EXPECT_NEAR(ours.blue, given.blue, 1);
        EXPECT_NEAR(ours.red, given.red, 1);
        // Two half units are the same one unit of slack that blue and red get.
        EXPECT_NEAR(ours.greenHalves, given.greenHalves, 2);
    }
    // The rows away from the range ends are exact.
    EXPECT_EQ(YuvToRgbTable[16], 0x80000000u);
    EXPECT_EQ(YuvToRgbTable[128], 0xA0A41082u);
    EXPECT_EQ(YuvToRgbTable[256], 0x0C400103u);
    EXPECT_EQ(YuvToRgbTable[512 + 255], 0xE6365800u);
    // Below 16 only blue follows the luma.
    const SChannels low = Unpack(YuvToRgbTable[10], 0x80000000u);
    // Six steps below 16, blue has gone on down to -7 while red and green stay at zero.
    EXPECT_EQ(low.red, 0);
    EXPECT_EQ(low.greenHalves, 0);
    EXPECT_EQ(low.blue, -7);
}

struct SRgb {
    int blue, green, red, alpha;
};

// Every conversion test runs on each code path the processor has.
class YuvToRgbConvert : public testing::TestWithParam<EYuvPath> {
protected:
    // GTEST_SKIP in SetUp keeps the test body from running, but TearDown still follows, so the
    // restore there happens in either case.
    void SetUp() override {
        if (!SetYuvPathForTesting(GetParam()))
            GTEST_SKIP() << "the processor lacks this path";
    }
    void TearDown() override { SetYuvPathForTesting(saved_); }

private:
    // Read while the fixture is constructed, which is before SetUp changes the path.
    EYuvPath saved_ = GetYuvPath();
};

// Converts a single pixel by passing the three arguments themselves as 1 x 1 planes. The result
// fields follow the BGRA byte order of the output.
SRgb ConvertOne(std::uint8_t y, std::uint8_t u, std::uint8_t v) {
    std::uint8_t out[4] = {};
    ConvertYuv420ToBgra(out, &y, &u, &v, 1, 1, 1, 1, 4, YuvToRgbTable, false, false);
    return SRgb{out[0], out[1], out[2], out[3]};
}

TEST_P(YuvToRgbConvert, ColourCases) {
    struct Case {
        const char* name;
        // An expected value of -1 leaves that channel unchecked.
        std::uint8_t y, u, v;
        int blue, green, red;
        int tolerance;
    };
    // Luma 16 to 235 spreads over 0 to 255, so mid grey 126 gives 110 * 255 / 219, or 128. Values
    // beyond either end clamp.
    const Case cases[] = {
        {"video black", 16, 128, 128, 0, 0, 0, 0},
        {"video white", 235, 128, 128, 255, 255, 255, 0},
        {"mid grey", 126, 128, 128, 128, 128, 128, 0},
        {"red saturates", 81, 90, 240, 0, 0, 255, 1},
        {"green saturates", 145, 54, 34, -1, 255, -1, 0},
        {"blue about 250", 41, 240, 110, 250, -1, -1, 2},
        {"above white clamps", 255, 128, 128, 255, 255, 255, 0},
        {"below black clamps", 0, 128, 128, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SRgb rgb = ConvertOne(c.y, c.u, c.v);
        if (c.blue >= 0) {
            EXPECT_NEAR(rgb.blue, c.blue, c.tolerance);
        }
        if (c.green >= 0) {
            EXPECT_NEAR(rgb.green, c.green, c.tolerance);
        }
        if (c.red >= 0) {
            EXPECT_NEAR(rgb.red, c.red, c.tolerance);
        }
        EXPECT_EQ(rgb.alpha, 255);
    }
}

// A picture of `width` × `height` with a luma ramp, converted into a 8 × 6
// destination pre-filled with 0xEE so every untouched byte shows.
std::vector<std::uint8_t> ConvertPicture(int width, int height, bool wider, bool taller) {
    // The ramp gives each pixel its own luma, so copied pixels can be told from computed ones. It
    // fits a byte for up to 24 pixels; the largest picture here has 16 and ends at 170.
    std::vector<std::uint8_t> y(static_cast<std::size_t>(width * height));
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<std::uint8_t>(20 + 10 * i);
    const int chromaWidth = (width + 1) / 2;
    std::vector<std::uint8_t> u(static_cast<std::size_t>(chromaWidth * ((height + 1) / 2)), 100);
    std::vector<std::uint8_t> v(u.size(), 150);
    std::vector<std::uint8_t> dst(8 * 4 * 6, 0xEE);
    ConvertYuv420ToRgba(dst.data(), y.data(), u.data(), v.data(), width, height, width, chromaWidth, 8 * 4,
                        YuvToRgbTable, wider, taller);
    return dst;
}

// A converted pixel has alpha 255 while the fill leaves 0xEE, so the alpha byte alone tells them
// apart. The 32 is the row size of ConvertPicture's 8-pixel destination.
bool Written(const std::vector<std::uint8_t>& dst, int x, int y) {
    return dst[static_cast<std::size_t>(y * 32 + x * 4 + 3)] == 255;
}

bool SamePixel(const std::vector<std::uint8_t>& dst, int x0, int y0, int x1, int y1) {
    for (int i = 0; i < 4; ++i) {
        if (dst[static_cast<std::size_t>(y0 * 32 + x0 * 4 + i)] != dst[static_cast<std::size_t>(y1 * 32 + x1 * 4 + i)])
            return false;
    }
    return true;
}

TEST_P(YuvToRgbConvert, EdgeFlagsOnFiveByThree) {
    const std::vector<std::uint8_t> dst = ConvertPicture(5, 3, true, true);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x < 5 && y < 3;
            // The extra column covers the rows that come in pairs, 0 and 1. The odd last row 2
            // does not get it, nor does the corner where extra column and extra row would meet.
            const bool extraColumn = x == 5 && y < 2;
            const bool extraRow = y == 3 && x < 5;
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_EQ(Written(dst, x, y), inside || extraColumn || extraRow);
        }
    }
    EXPECT_TRUE(SamePixel(dst, 5, 0, 4, 0));
    EXPECT_TRUE(SamePixel(dst, 5, 1, 4, 1));
    for (int x = 0; x < 5; ++x)
        EXPECT_TRUE(SamePixel(dst, x, 3, x, 2));
    // Shows that neighbouring pixels do differ, so the matches above come from copying.
    EXPECT_FALSE(SamePixel(dst, 4, 0, 3, 0));
}

TEST_P(YuvToRgbConvert, TallerFlagWritesNoRowBelowAnEvenHeight) {
    const std::vector<std::uint8_t> dst = ConvertPicture(4, 4, false, true);
    for (int x = 0; x < 8; ++x)
        EXPECT_FALSE(Written(dst, x, 4)) << x;
    for (int y = 0; y < 4; ++y)
        EXPECT_FALSE(Written(dst, 4, y)) << y;
}

TEST_P(YuvToRgbConvert, ByteOrdersAndInterleavedChromaAgree) {
    const int width = 6, height = 4;
    std::vector<std::uint8_t> y(width * height), u(3 * 2), v(3 * 2), uv(6 * 2);
    // The ramps stay inside a byte, ending at 223 for Y, 185 for U and 70 for V.
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<std::uint8_t>(16 + 9 * i);
    for (std::size_t i = 0; i < u.size(); ++i) {
        u[i] = static_cast<std::uint8_t>(60 + 25 * i);
        v[i] = static_cast<std::uint8_t>(220 - 30 * i);
        uv[2 * i] = u[i];
        uv[2 * i + 1] = v[i];
    }
    std::vector<std::uint8_t> bgra(width * height * 4), rgba(bgra.size()), nv12(bgra.size());
    ConvertYuv420ToBgra(bgra.data(), y.data(), u.data(), v.data(), width, height, width, 3, width * 4,
                        YuvToRgbTable, false, false);
    ConvertYuv420ToRgba(rgba.data(), y.data(), u.data(), v.data(), width, height, width, 3, width * 4,
                        YuvToRgbTable, false, false);
    ConvertNv12ToBgra(nv12.data(), y.data(), uv.data(), uv.data() + 1, width, height, width, 6, width * 4,
                      YuvToRgbTable, false, false);
    EXPECT_EQ(nv12, bgra);
    // The two byte orders swap bytes 0 and 2 and share green in byte 1.
    for (std::size_t p = 0; p < bgra.size(); p += 4) {
        EXPECT_EQ(bgra[p], rgba[p + 2]);
        EXPECT_EQ(bgra[p + 1], rgba[p + 1]);
        EXPECT_EQ(bgra[p + 2], rgba[p]);
    }
}

TEST_P(YuvToRgbConvert, BottomUpPlanesWithNegativeStrides) {
    // Two rows stored bottom-up: the top row sits last in memory.
    const std::uint8_t y[4] = {200, 200, 30, 30};
    const std::uint8_t u[1] = {128}, v[1] = {128};
    std::uint8_t out[16] = {};
    // The luma pointer starts at the top row, the last two bytes, and steps back by 2. There is a
    // single chroma row, so its stride of 0 is enough.
    ConvertYuv420ToBgra(out, y + 2, u, v, 2, 2, -2, 0, 8, YuvToRgbTable, false, false);
    // Luma 30 on the top row comes out near 16, and luma 200 on the bottom row, which starts at
    // byte 8, near 214.
    EXPECT_LT(out[0], 30);
    EXPECT_GT(out[8], 200);
}

// The three paths are listed whatever the processor; SetUp skips those it lacks.
INSTANTIATE_TEST_SUITE_P(Paths, YuvToRgbConvert, testing::Values(EYuvPath::Scalar, EYuvPath::Sse2, EYuvPath::Avx2),
                         [](const testing::TestParamInfo<EYuvPath>& info) {
                             return info.param == EYuvPath::Scalar ? "Scalar"
                                    : info.param == EYuvPath::Sse2 ? "Sse2"
                                                                   : "Avx2";
                         });

} // namespace
} // namespace Velto
