/*
 * Checks pixel conversion, resizing, cropping and blending on small byte vectors whose results can
 * be worked out by hand. ViewOf describes a vector as an image for the code under test, and
 * PixelAt reads single pixels back out of a packed three-byte result. Resizing and cropping are
 * each split into a yes-or-no question and a worker, so refusals are tested on CanResizeRGB and
 * CanCropRGB alone and the workers run just on accepted input. The conversions and the blend
 * answer through their own return value, so their refusals are also checked for bytes written by
 * mistake.
 */
#include "core/pixel_view.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Velto {
namespace {

using Rgb = std::array<int, 3>;

// The vector's length is not passed on, so it must hold at least width * height * bytesPerPixel
// bytes whenever the pixels are read. Refusal cases may describe fewer pixels than the vector
// holds.
PixelView ViewOf(const std::vector<std::uint8_t>& pixels, int width, int height, unsigned bytesPerPixel) {
    return PixelView{pixels.data(), width, height, bytesPerPixel};
}

// Expects rows packed without padding, three bytes per pixel. Channels widen to int, so a case can
// write Rgb{c.x, c.y, 9} from int fields without a narrowing error.
Rgb PixelAt(const std::vector<std::uint8_t>& rgb, int width, int x, int y) {
    std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

TEST(PixelViewTest, ConversionsBetweenThreeAndFourBytePixels) {
    // Bytes run alpha, red, green, blue. The alphas 128 and 0 show that dropping alpha leaves the
    // colours unscaled: the fully transparent second pixel still yields 255, 1, 2.
    std::vector<std::uint8_t> argb = {128, 10, 20, 30, 0, 255, 1, 2};
    std::vector<std::uint8_t> rgb(6);
    ASSERT_TRUE(CopyPixelsAsRGB(ViewOf(argb, 2, 1, 4), rgb.data()));
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{10, 20, 30, 255, 1, 2}));

    std::vector<std::uint8_t> back(8);
    ASSERT_TRUE(CopyPixelsAsARGB(ViewOf(rgb, 2, 1, 3), back.data()));
    // The lost alpha comes back as 255, not as the 128 and 0 of the start, so only the colours
    // survive a round trip.
    EXPECT_EQ(back, (std::vector<std::uint8_t>{255, 10, 20, 30, 255, 255, 1, 2}));

    std::vector<std::uint8_t> again(6);
    ASSERT_TRUE(CopyPixelsAsRGB(ViewOf(back, 2, 1, 4), again.data()));
    EXPECT_EQ(again, rgb);

    // Same-size copies keep the bytes as they are.
    std::vector<std::uint8_t> same(8);
    ASSERT_TRUE(CopyPixelsAsARGB(ViewOf(argb, 2, 1, 4), same.data()));
    EXPECT_EQ(same, argb);

    // The filler 7 differs from every byte in argb, so a refused copy that wrote something would
    // show. The size 5 proves that having more than four bytes is not enough either.
    std::vector<std::uint8_t> untouched(8, 7);
    for (unsigned bytesPerPixel : {0u, 1u, 2u, 5u}) {
        EXPECT_FALSE(CopyPixelsAsRGB(ViewOf(argb, 1, 1, bytesPerPixel), untouched.data())) << bytesPerPixel;
        EXPECT_FALSE(CopyPixelsAsARGB(ViewOf(argb, 1, 1, bytesPerPixel), untouched.data())) << bytesPerPixel;
    }
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(8, 7));
}

TEST(PixelViewTest, BilinearUpscaleSamplesFirstNeighbourhoodWithTruncation) {
    // Made with /usr/bin/python3, single-precision steps, int() truncation: x = i * (1 / 4),
    // so the fractions along each axis are 0, .25, .5, .75 and column/row 1 is never reached.
    std::vector<std::uint8_t> source = {0, 10, 255, 100, 21, 0, 200, 33, 7, 255, 47, 90};
    const Rgb expected[4][4] = {
        {{0, 10, 255}, {25, 12, 191}, {50, 15, 127}, {75, 18, 63}},
        {{50, 15, 193}, {72, 18, 150}, {94, 21, 107}, {116, 24, 65}},
        {{100, 21, 131}, {119, 24, 109}, {138, 27, 88}, {158, 30, 66}},
        {{150, 27, 69}, {166, 30, 68}, {183, 33, 68}, {199, 37, 67}},
    };
    // Pixel (1, 1) has both fractions at .25. Its red is 0 * .5625 + 100 * .1875 + 200 * .1875 +
    // 255 * .0625 = 72.19, cut to 72.
    PixelView view = ViewOf(source, 2, 2, 3);
    ASSERT_TRUE(CanResizeRGB(view, 4, 4));
    std::vector<std::uint8_t> out(4 * 4 * 3);
    ResizePixelsRGB(view, 4, 4, out.data());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(out, 4, x, y), expected[y][x]) << x << "," << y;
}

TEST(PixelViewTest, ResizeRefusals) {
    // Large enough for the biggest source in the table, 4 x 4 at four bytes. Only the question is
    // asked here, so no output buffer is needed.
    std::vector<std::uint8_t> pixels(4 * 4 * 4);
    struct Case {
        const char* name;
        int sourceWidth, sourceHeight;
        unsigned bytesPerPixel;
        int width, height;
        bool resizes;
    } cases[] = {
        {"one column", 1, 4, 3, 8, 8, false},
        {"one row", 4, 1, 3, 8, 8, false},
        {"same size", 4, 4, 3, 4, 4, false},
        {"zero width", 4, 4, 3, 0, 4, false},
        {"negative height", 4, 4, 3, 4, -1, false},
        {"four-byte pixels", 4, 4, 4, 8, 8, false},
        {"down to one pixel", 4, 4, 3, 1, 1, true},
        {"width only", 4, 4, 3, 5, 4, true},
    };
    // A source with a single column or row is refused, since there is no second neighbour to
    // interpolate with. A target of one pixel is fine, and changing one axis is enough to count as
    // a resize.
    for (const auto& c : cases)
        EXPECT_EQ(CanResizeRGB(ViewOf(pixels, c.sourceWidth, c.sourceHeight, c.bytesPerPixel), c.width, c.height),
                  c.resizes)
            << c.name;
}

TEST(PixelViewTest, DownscaleStepsBySourceSpanOverTargetSize) {
    // 5 x 3 to 3 x 2: the step is (5 - 1) / 3 across and (3 - 1) / 2 down, so the samples
    // fall at x = 0, 1.333, 2.667 and y = 0, 1. Expected values made with /usr/bin/python3
    // (single-precision steps, int() truncation); channel c of (x, y) is (61x + 37y + 17c) % 256.
    std::vector<std::uint8_t> source;
    // The formula passes 255 only at texels that carry no weight here. The largest one sampled is
    // 183 + 37 + 34 = 254 at (3, 1), so interpolation stays linear: red at x = 1.333 is 61 + 61 /
    // 3 = 81.33, cut to 81.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c)
                source.push_back(static_cast<std::uint8_t>((x * 61 + y * 37 + c * 17) % 256));
    const Rgb expected[2][3] = {
        {{0, 17, 34}, {81, 98, 115}, {162, 179, 196}},
        {{37, 54, 71}, {118, 135, 152}, {199, 216, 233}},
    };
    std::vector<std::uint8_t> out(3 * 2 * 3);
    ResizePixelsRGB(ViewOf(source, 5, 3, 3), 3, 2, out.data());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(PixelAt(out, 3, x, y), expected[y][x]) << x << "," << y;
}

TEST(PixelViewTest, CropBounds) {
    const int width = 100, height = 50;
    std::vector<std::uint8_t> source(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each pixel stores its own coordinates, which fit a byte because x ends at 99 and y
            // at 49. A cropped pixel therefore tells where it came from.
            std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            source[at] = static_cast<std::uint8_t>(x);
            source[at + 1] = static_cast<std::uint8_t>(y);
            source[at + 2] = 9;
        }
    PixelView view = ViewOf(source, width, height, 3);
    struct Case {
        const char* name;
        int x, y, w, h;
        bool crops;
    } cases[] = {
        {"past the right edge", 90, 0, 20, 10, false},
        {"past the bottom", 0, 45, 10, 6, false},
        {"whole image", 0, 0, 100, 50, false},
        {"negative x", -1, 0, 10, 10, false},
        {"negative y", 0, -1, 10, 10, false},
        {"zero width", 10, 10, 0, 5, false},
        {"zero height", 10, 10, 5, 0, false},
        {"x at the width", 100, 0, 1, 1, false},
        {"width wraps", 1, 0, 0x7fffffff, 1, false},
        {"last pixel", 99, 49, 1, 1, true},
        {"inner block", 90, 5, 10, 20, true},
        {"full rows", 0, 10, 100, 5, true},
    };
    // The whole image is refused although it fits, while full-width rows of less height are
    // accepted. In the wrapping case 1 + 0x7fffffff exceeds int, so a bounds check that adds x and
    // w in int would go wrong.
    for (const auto& c : cases) {
        ASSERT_EQ(CanCropRGB(view, c.x, c.y, c.w, c.h), c.crops) << c.name;
        if (!c.crops)
            continue;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(c.w) * c.h * 3);
        CropPixelsRGB(view, c.x, c.y, c.w, c.h, out.data());
        EXPECT_EQ(PixelAt(out, c.w, 0, 0), (Rgb{c.x, c.y, 9})) << c.name;
        // The first and last pixels together pin down the offset and the row stride: the inner
        // block must end at (90 + 10 - 1, 5 + 20 - 1) = (99, 24).
        EXPECT_EQ(PixelAt(out, c.w, c.w - 1, c.h - 1), (Rgb{c.x + c.w - 1, c.y + c.h - 1, 9})) << c.name;
    }
    // The 25 x 50 x 4 view fits inside the vector and the rectangle inside the view, so the pixel
    // size alone causes the refusal.
    EXPECT_FALSE(CanCropRGB(ViewOf(source, 25, 50, 4), 0, 0, 10, 10));
}

TEST(PixelViewTest, BlendWithTruncation) {
    // Destination (200, 100, 50) under overlay colour (10, 250, 99); expected values made with
    // /usr/bin/python3: int(old * (1 - A / 255) + new * A / 255).
    struct Case {
        int alpha;
        Rgb expected;
    } cases[] = {
        {0, {200, 100, 50}}, {1, {199, 100, 50}}, {128, {104, 175, 74}}, {254, {10, 249, 98}}, {255, {10, 250, 99}},
    };
    // Alpha 128 gives red 200 * 127 / 255 + 10 * 128 / 255 = 104.6, cut to 104. The overlay goes
    // to x = 1 of three pixels, so the neighbours on both sides reveal a blend that spills over.
    for (const auto& c : cases) {
        std::vector<std::uint8_t> destination = {1, 2, 3, 200, 100, 50, 4, 5, 6};
        std::vector<std::uint8_t> overlay = {static_cast<std::uint8_t>(c.alpha), 10, 250, 99};
        ASSERT_TRUE(BlendPixelsARGBOverRGB(destination.data(), 3, 1, 3, ViewOf(overlay, 1, 1, 4), 1, 0)) << c.alpha;
        EXPECT_EQ(PixelAt(destination, 3, 1, 0), c.expected) << c.alpha;
        EXPECT_EQ(PixelAt(destination, 3, 0, 0), (Rgb{1, 2, 3})) << c.alpha;
        EXPECT_EQ(PixelAt(destination, 3, 2, 0), (Rgb{4, 5, 6})) << c.alpha;
    }
}

TEST(PixelViewTest, BlendPlacementAndRefusals) {
    // Opaque white over a black destination turns each covered byte into 255, which makes the
    // touched bytes countable.
    std::vector<std::uint8_t> overlay(2 * 2 * 4, 255);
    PixelView square = ViewOf(overlay, 2, 2, 4);
    struct Case {
        const char* name;
        PixelView overlay;
        int destinationWidth, destinationHeight;
        unsigned destinationBytesPerPixel;
        int x, y;
        bool blends;
    } cases[] = {
        {"bottom-right corner", square, 4, 3, 3, 2, 1, true},
        {"one column too far", square, 4, 3, 3, 3, 1, false},
        {"one row too far", square, 4, 3, 3, 0, 2, false},
        {"larger than the destination", ViewOf(overlay, 2, 2, 4), 1, 1, 3, 0, 0, false},
        {"negative x", square, 4, 3, 3, -1, 0, false},
        {"x at the width", ViewOf(overlay, 0, 1, 4), 4, 3, 3, 4, 0, false},
        {"zero-height overlay", ViewOf(overlay, 2, 0, 4), 4, 3, 3, 0, 0, false},
        {"three-byte overlay", ViewOf(overlay, 2, 2, 3), 4, 3, 3, 0, 0, false},
        {"four-byte destination", square, 4, 3, 4, 0, 0, false},
    };
    for (const auto& c : cases) {
        // Sized for four bytes per pixel so that every case fits. Three-byte cases use the first
        // 36 of the 48 bytes, and the rest catches writes past the end.
        std::vector<std::uint8_t> destination(4 * 3 * 4, 0);
        EXPECT_EQ(BlendPixelsARGBOverRGB(destination.data(), c.destinationWidth, c.destinationHeight,
                                         c.destinationBytesPerPixel, c.overlay, c.x, c.y),
                  c.blends)
            << c.name;
        std::size_t changed = 0;
        for (std::uint8_t byte : destination)
            changed += byte != 0;
        // An accepted 2 x 2 overlay changes 2 * 2 * 3 = 12 bytes, a refused one none. The
        // zero-width overlay at x = 4 satisfies 4 + 0 <= 4, yet must still be refused.
        EXPECT_EQ(changed, c.blends ? 12u : 0u) << c.name;
        if (c.blends) {
            EXPECT_EQ(PixelAt(destination, 4, 2, 1), (Rgb{255, 255, 255})) << c.name;
            EXPECT_EQ(PixelAt(destination, 4, 3, 2), (Rgb{255, 255, 255})) << c.name;
            EXPECT_EQ(PixelAt(destination, 4, 1, 1), (Rgb{0, 0, 0})) << c.name;
        }
    }
}

} // namespace
} // namespace Velto
