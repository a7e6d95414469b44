/*
 * Checks the rules that movie decoders share without running a decoder: how a companion file is
 * named, how its luma becomes alpha, and which texture bytes a copied frame fills. Picture makes
 * small planar images with known samples and lends them out as an SMovieFrame, which is valid only
 * while the Picture lives. CopyMovieFrame writes them to a fake texture that counts locks and
 * unlocks, and the tests read its pixels back by position. Pixels that still hold the fill value
 * 0xCD show where the copy stopped.
 */
#include "video/movie_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_movie_texture.h"
#include "video/movie_frame.h"
#include "video/movie_texture.h"
#include "video/yuv_to_rgb.h"

namespace Velto {
namespace {

using Test::FakeMovieTexture;

TEST(MovieDecoderContract, AlphaCompanionNames) {
    struct Case {
        const char* name;
        const char* companion;
    };
    // The suffix goes before the last dot only, so a.b.ogv keeps its first dot. A name without a
    // dot gets it at the end, and an empty name becomes the suffix alone.
    const Case cases[] = {
        {"intro.webm", "intro_alpha.webm"},
        {"clip", "clip_alpha"},
        {"movies/a.b.ogv", "movies/a.b_alpha.ogv"},
        {"", "_alpha"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeAlphaCompanionName(c.name), c.companion) << c.name;
}

TEST(MovieDecoderContract, AlphaFromLumaTable) {
    const std::uint8_t* alpha = AlphaFromLuma();
    struct Case {
        int luma;
        int alpha;
    };
    // Luma up to 16 is fully transparent. The top is reached a step before 235: 233 gives 253 and
    // 234 already 255.
    const Case cases[] = {{0, 0}, {15, 0}, {16, 0}, {17, 1}, {125, 127}, {233, 253}, {234, 255}, {235, 255}, {255, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(alpha[c.luma], c.alpha) << c.luma;
    // A second call must return the same address, so a pointer taken earlier still names the table
    // in use.
    EXPECT_EQ(AlphaFromLuma(), alpha);
}

// A synthetic planar picture; luma varies by column and row so copies show.
struct Picture {
    Picture(int w, int h, int lumaBase = 40) : width(w), height(h) {
        y.resize(static_cast<std::size_t>(w * h));
        u.resize(static_cast<std::size_t>(((w + 1) / 2) * ((h + 1) / 2)));
        v.resize(u.size());
        // Luma rises by 1 per column and 3 per row, so a shift by one either way changes the
        // value. With the base of 40 it stays within 40 to 189; with base 0 it starts below 16,
        // where alpha is 0.
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                y[static_cast<std::size_t>(r * w + c)] = static_cast<std::uint8_t>(lumaBase + (c + 3 * r) % 150);
        // U runs upwards from 90 to at most 139 and V downwards from 170 to at least 111, so
        // swapped planes show at once.
        for (std::size_t i = 0; i < u.size(); ++i) {
            u[i] = static_cast<std::uint8_t>(90 + i % 50);
            v[i] = static_cast<std::uint8_t>(170 - i % 60);
        }
    }
    SMovieFrame Frame() const {
        SMovieFrame f;
        f.y = y.data();
        f.u = u.data();
        f.v = v.data();
        f.yStride = width;
        f.uvStride = (width + 1) / 2;
        f.width = width;
        f.height = height;
        return f;
    }
    int width, height;
    std::vector<std::uint8_t> y, u, v;
};

bool Untouched(const FakeMovieTexture& t, int x, int y) {
    const std::uint8_t* p = t.Pixel(x, y);
    return p[0] == 0xCD && p[1] == 0xCD && p[2] == 0xCD && p[3] == 0xCD;
}

bool Same(const FakeMovieTexture& t, int x0, int y0, int x1, int y1) {
    return std::equal(t.Pixel(x0, y0), t.Pixel(x0, y0) + 4, t.Pixel(x1, y1));
}

TEST(MovieFrameLayout, RegionInALargerTexture) {
    const Picture picture(320, 240);
    struct Case {
        const char* name;
        int format;
        bool rowBelow;
    };
    // Both formats repeat the last column, but only the raw one repeats the last row when there is
    // no companion.
    const Case cases[] = {{"raw YUVA", IMovieTexture::FormatYuva, true}, {"32-bit colour", IMovieTexture::FormatArgb, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMovieTexture texture(c.format, 512, 256);
        ASSERT_TRUE(CopyMovieFrame(&texture, picture.Frame(), nullptr));
        EXPECT_EQ(texture.locks, 1);
        EXPECT_EQ(texture.unlocks, 1);
        // Columns 0 to 319 hold the picture. Column 320 must repeat 319, and column 321 must stay
        // unwritten.
        for (int y = 0; y < 240; ++y)
            ASSERT_TRUE(Same(texture, 320, y, 319, y)) << y;
        EXPECT_TRUE(Untouched(texture, 321, 0));
        EXPECT_TRUE(Untouched(texture, 511, 100));
        EXPECT_TRUE(Untouched(texture, 0, 241));
        if (c.rowBelow) {
            // Going up to x = 320 takes in the corner, where the extra column and the extra row
            // meet.
            for (int x = 0; x <= 320; ++x)
                ASSERT_TRUE(Same(texture, x, 240, x, 239)) << x;
        } else {
            EXPECT_TRUE(Untouched(texture, 0, 240));
            EXPECT_TRUE(Untouched(texture, 320, 240));
        }
    }
}

TEST(MovieFrameLayout, RawYuvaBytesAndCompanionAlpha) {
    const Picture picture(6, 4);
    Picture companion(6, 4, 0);
    // Three samples set by hand pin both ends and the middle of the alpha table: 16, 235 and 125
    // must come out as 0, 255 and 127.
    companion.y[0] = 16;
    companion.y[1] = 235;
    companion.y[2] = 125;
    FakeMovieTexture yuva(IMovieTexture::FormatYuva, 6, 4);
    const SMovieFrame companionFrame = companion.Frame();
    ASSERT_TRUE(CopyMovieFrame(&yuva, picture.Frame(), &companionFrame));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const std::uint8_t* p = yuva.Pixel(x, y);
            EXPECT_EQ(p[0], picture.y[y * 6 + x]);
            // A chroma row is 3 samples wide here and each sample serves a 2 × 2 block. Pixel (5,
            // 3) reads index 1 * 3 + 2 = 5, the last of the six.
            EXPECT_EQ(p[1], picture.u[(y / 2) * 3 + x / 2]);
            EXPECT_EQ(p[2], picture.v[(y / 2) * 3 + x / 2]);
            EXPECT_EQ(p[3], AlphaFromLuma()[companion.y[y * 6 + x]]);
        }
    }
    EXPECT_EQ(yuva.Pixel(0, 0)[3], 0);
    EXPECT_EQ(yuva.Pixel(1, 0)[3], 255);
    EXPECT_EQ(yuva.Pixel(2, 0)[3], 127);

    // Colour textures get the same alpha over the converter's output, and the
    // extra column and row take theirs from the companion's last samples.
    for (bool argb : {true, false}) {
        SCOPED_TRACE(argb ? "BGRA" : "RGBA");
        FakeMovieTexture colour(IMovieTexture::FormatArgb, 8, 8, argb);
        ASSERT_TRUE(CopyMovieFrame(&colour, picture.Frame(), &companionFrame));
        std::uint8_t expected[4] = {};
        // Pixel (1, 1) has luma index 1 * 6 + 1 = 7 and shares chroma sample 0, so converting it
        // as a 1 × 1 picture gives its expected colour.
        const std::uint8_t y = picture.y[7], u = picture.u[0], v = picture.v[0];
        (argb ? ConvertYuv420ToBgra : ConvertYuv420ToRgba)(expected, &y, &u, &v, 1, 1, 1, 1, 4, YuvToRgbTable,
                                                          false, false);
        EXPECT_TRUE(std::equal(expected, expected + 3, colour.Pixel(1, 1)));
        EXPECT_EQ(colour.Pixel(1, 1)[3], AlphaFromLuma()[companion.y[7]]);
        // Column 6 is one past the picture and takes sample 17, the end of row 2. In the next line
        // row 4 is one below it and takes sample 21, from row 3.
        EXPECT_EQ(colour.Pixel(6, 2)[3], AlphaFromLuma()[companion.y[2 * 6 + 5]]);
        EXPECT_EQ(colour.Pixel(3, 4)[3], AlphaFromLuma()[companion.y[3 * 6 + 3]]);
        EXPECT_TRUE(Untouched(colour, 7, 0));
        EXPECT_TRUE(Untouched(colour, 0, 5));
    }
}

TEST(MovieFrameLayout, RefusalsAndLimits) {
    const Picture picture(8, 8);
    // Formats other than 0 and 11 are refused without a lock.
    FakeMovieTexture alphaOnly(2, 8, 8);
    EXPECT_FALSE(CopyMovieFrame(&alphaOnly, picture.Frame(), nullptr));
    EXPECT_EQ(alphaOnly.locks, 0);
    EXPECT_FALSE(CopyMovieFrame(nullptr, picture.Frame(), nullptr));

    // A texture that will not lock is left alone, and that still counts.
    FakeMovieTexture locked(IMovieTexture::FormatArgb, 8, 8);
    locked.lockable = false;
    EXPECT_TRUE(CopyMovieFrame(&locked, picture.Frame(), nullptr));
    EXPECT_TRUE(Untouched(locked, 0, 0));

    // A texture smaller than the picture gets only what fits (ASan watches the bounds).
    FakeMovieTexture small(IMovieTexture::FormatYuva, 4, 4);
    EXPECT_TRUE(CopyMovieFrame(&small, picture.Frame(), nullptr));
    // The source index uses the picture's stride of 8, not the texture's width of 4: the last
    // pixel that fits is sample 27.
    EXPECT_EQ(small.Pixel(3, 3)[0], picture.y[3 * 8 + 3]);

    // A companion smaller than the picture is left out: the frame is opaque.
    const Picture companion(4, 4);
    const SMovieFrame companionFrame = companion.Frame();
    FakeMovieTexture opaque(IMovieTexture::FormatYuva, 8, 8);
    EXPECT_TRUE(CopyMovieFrame(&opaque, picture.Frame(), &companionFrame));
    // The first corner lies inside the 4 × 4 companion and the second outside it. Both must be
    // 255, so the companion is dropped whole, not used where it reaches.
    EXPECT_EQ(opaque.Pixel(0, 0)[3], 255);
    EXPECT_EQ(opaque.Pixel(7, 7)[3], 255);
}

} // namespace
} // namespace Velto
