// The Windows cursor back end over the platform layer's colour cursors: pictures made and
// decoded by ImageMagick, the frame formulas, hot spots, sizes, the cache, animation, hiding,
// the simulator, and damaged pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "input/cursor.h"
#include "io/image_data.h"
#include "cursor_fixture.h"

namespace Velto::Test {
namespace {

// The hot spot is an offset from the middle of the picture, not from its top left corner: the
// default (0, 0) lands on pixel 15 of a 32-pixel side.
SCursorDesc Described(const std::string& name, vec2 hotSpot = {0.0f, 0.0f}) {
    SCursorDesc description;
    description.name = name;
    description.hotSpot = hotSpot;
    return description;
}

// What the frame formulas give for ImageMagick's bytes: 0xAA BB GG RR.
std::uint32_t ColourRef(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Alpha and blue are widened to unsigned 32 bits before the shift, as a plain byte would be
    // promoted to a signed int. Red 0x33, green 0x66, blue 0x99 and alpha 0xFF give 0xFF996633.
    return (std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) | (std::uint32_t{g} << 8) | r;
}

// A tint factor of the formula applied to one byte.
std::uint32_t Tinted(std::uint32_t byte, float component) {
    // The factor is truncated and masked, not clamped: 0.5 becomes 127, and 1.01 becomes 257 and
    // wraps to 1. Because of the shift by 8, a factor of 1.0 still turns 255 into 254, so an
    // untinted frame that must match exactly cannot go through this formula.
    return (byte * (static_cast<std::uint32_t>(static_cast<int>(component * 255.0f)) & 0xFFu)) >> 8;
}

using CursorImplTest = CursorFixture;

TEST_F(CursorImplTest, HandleHotSpotsFromTheDescription) {
    // The hot spot is read from the class cursor the platform layer records, which needs a real
    // window.
    if (!OpenWindow())
        GTEST_SKIP() << "no video driver";
    Make("-size 32x32 xc:'#336699'", "square.png");
    struct Case {
        vec2 hotSpot;
        int x;
        int y;
    };
    // trunc(-15.5) = -15, then 16 - 15 - 1.
    const Case cases[] = {{{-16.0f, -16.0f}, 0, 0}, {{0.0f, 0.0f}, 15, 15}, {{0.4f, 0.4f}, 15, 15}};
    for (const Case& c : cases) {
        // A new back end for each case, because a cached cursor keeps the hot spot it was first
        // made with.
        WindowsCursorImpl backEnd(Services());
        ASSERT_TRUE(backEnd.LoadCursor(Described("square.png", c.hotSpot)));
        const SClassCursorRecord shown = GetLastClassCursor();
        EXPECT_EQ(shown.handle, backEnd.GetCurrentHandle());
        EXPECT_EQ(shown.kind, ECursorKind::Colour);
        EXPECT_EQ(shown.hotX, c.x) << c.hotSpot.x;
        EXPECT_EQ(shown.hotY, c.y) << c.hotSpot.y;
        EXPECT_FALSE(backEnd.IsSystemCursorInUse());
    }
}

// No window is opened: LoadCursor also succeeds while the window service returns null, so this
// runs without a video driver. The limit is inclusive, 32 passes, and the height is checked apart
// from the width, as 32x33 shows.
TEST_F(CursorImplTest, PicturesLargerThanTheSystemCursorAreRefused) {
    Make("-size 48x48 xc:red", "large.png");
    Make("-size 32x32 xc:red", "fits.png");
    Make("-size 32x33 xc:red", "tall.png");
    WindowsCursorImpl backEnd(Services());
    EXPECT_EQ(backEnd.GetMaxCursorWidth(), 32);
    EXPECT_EQ(backEnd.GetMaxCursorHeight(), 32);
    EXPECT_FALSE(backEnd.LoadCursor(Described("large.png")));
    EXPECT_FALSE(backEnd.LoadCursor(Described("tall.png")));
    // Checked before the good picture is loaded: a refused one must leave the arrow in use and no
    // cache entry behind.
    EXPECT_TRUE(backEnd.IsSystemCursorInUse());
    EXPECT_TRUE(backEnd.GetCache().empty());
    EXPECT_TRUE(backEnd.LoadCursor(Described("fits.png")));
    EXPECT_EQ(backEnd.GetCursorSize().x, 32.0f);
}

TEST_F(CursorImplTest, ASecondRequestReusesTheFirstCursorUnchanged) {
    if (!OpenWindow())
        GTEST_SKIP() << "no video driver";
    Make("-size 32x32 xc:blue", "blue.png");
    WindowsCursorImpl backEnd(Services());
    ASSERT_TRUE(backEnd.LoadCursor(Described("blue.png", {-16.0f, -16.0f})));
    const HCURSOR first = backEnd.GetCurrentHandle();
    // Puts the arrow up first, so the second LoadCursor has to set the cursor again for the record
    // below to show it.
    backEnd.ResetToArrow();
    ASSERT_TRUE(backEnd.LoadCursor(Described("blue.png", {0.0f, 0.0f})));
    EXPECT_EQ(backEnd.GetCurrentHandle(), first);
    EXPECT_EQ(backEnd.GetCache().size(), 1u);
    // The cache does not tell hot spots apart. A cursor newly made for (0, 0) would have its hot
    // spot at 15; the 0 comes from the first request.
    EXPECT_EQ(GetLastClassCursor().hotX, 0);
}

TEST_F(CursorImplTest, OnlyTheFourExtensionsInLowerCaseAreDecoded) {
    Make("-size 8x8 xc:red", "a.png");
    // The copies hold valid PNG bytes, so the name alone can be the reason for a refusal.
    Write("a.PNG", Read("a.png"));
    Write("a.jpeg", Read("a.png"));
    Make("-size 8x8 xc:red", "b.bmp");
    Make("-size 8x8 xc:red", "c.jpg");
    Make("-size 8x8 xc:red", "d.gif");
    struct Case {
        const char* path;
        bool decoded;
    };
    const Case cases[] = {{"a.png", true},   {"a.PNG", false}, {"a.jpeg", false}, {"b.bmp", true},
                          {"c.jpg", true},   {"d.gif", false}, {"missing.png", false}, {"noextension", false}};
    WindowsCursorImpl backEnd(Services());
    for (const Case& c : cases)
        EXPECT_EQ(backEnd.LoadCursorImage(c.path) != nullptr, c.decoded) << c.path;
}

TEST_F(CursorImplTest, AnimationStepsThroughFrameDurations) {
    WindowsCursorImpl backEnd(Services());
    SCursorFramePicture picture;
    picture.width = picture.height = 2;
    picture.pixels.assign(4, 0xFF000000u);
    std::vector<HCURSOR> handles;
    for (int i = 0; i < 3; ++i)
        handles.push_back(backEnd.CreateCursorHandle(picture));
    ASSERT_NE(handles[0], nullptr);

    // The first number is the frame count, followed by width, height, handles and the seconds each
    // frame lasts.
    SCursorCacheEntry entry{2, 2, 2, {handles[0], handles[1]}, {0.1f, 0.2f}};
    backEnd.SetAnimation(entry);
    // One cycle lasts 0.3 s, so 0.35 s wraps round to frame 0 with 0.05 s used up. The next step
    // brings that to 0.11 s, past the 0.1 s of frame 0.
    backEnd.Animate(0.35f);
    EXPECT_EQ(backEnd.GetCurrentFrame(), 0);
    EXPECT_NEAR(backEnd.GetAccumulatedTime(), 0.05f, 1e-6f);
    EXPECT_EQ(backEnd.GetCurrentHandle(), handles[0]);
    backEnd.Animate(0.06f);
    EXPECT_EQ(backEnd.GetCurrentFrame(), 1);
    EXPECT_EQ(backEnd.GetCurrentHandle(), handles[1]);

    // A frame shorter than 0.0001 s is walked past inside a step: 0.15 - 0.1 - 0.00001 leaves
    // 0.04999 s on frame 2.
    SCursorCacheEntry held{3, 2, 2, handles, {0.1f, 0.00001f, 0.1f}};
    // Setting an animation starts over at frame 0 with no time kept; the 0.01 s left from the
    // steps above would otherwise show up in the 0.04999 s.
    backEnd.SetAnimation(held);
    backEnd.Animate(0.15f);
    EXPECT_EQ(backEnd.GetCurrentFrame(), 2);
    EXPECT_NEAR(backEnd.GetAccumulatedTime(), 0.04999f, 1e-6f);
    EXPECT_EQ(backEnd.GetCurrentHandle(), handles[2]);
    // A step that ends exactly on it leaves the animation there for good.
    backEnd.SetAnimation(held);
    backEnd.Animate(0.1f);
    EXPECT_EQ(backEnd.GetCurrentFrame(), 1);
    backEnd.Animate(5.0f);
    EXPECT_EQ(backEnd.GetCurrentFrame(), 1);
    EXPECT_EQ(backEnd.GetCurrentHandle(), handles[1]);

    // Nothing moves while the arrow is shown, however long the step.
    backEnd.SetAnimation(entry);
    backEnd.SetSystemCursorInUse(true);
    backEnd.Animate(1e30f);
    EXPECT_EQ(backEnd.GetCurrentFrame(), 0);
    EXPECT_EQ(backEnd.GetAccumulatedTime(), 0.0f);
    // 2^100 s over a cycle of 0.25 + 0.5 s: 2^102 = 1 (mod 3), so 0.25 s are left after the
    // whole cycles, which end the first frame exactly.
    SCursorCacheEntry exact{2, 2, 2, {handles[0], handles[1]}, {0.25f, 0.5f}};
    // This also ends the use of the arrow switched on above, or the next step would not move.
    backEnd.SetAnimation(exact);
    // Whole cycles have to be taken off at once: at this size, subtracting 0.25 leaves a float
    // unchanged, so a loop over the frames would not end. The durations and the step are exact in
    // binary, which is why the time left can be compared with plain zero.
    backEnd.Animate(std::ldexp(1.0f, 100));
    EXPECT_EQ(backEnd.GetCurrentFrame(), 1);
    EXPECT_EQ(backEnd.GetAccumulatedTime(), 0.0f);
    EXPECT_EQ(backEnd.GetCurrentHandle(), handles[1]);
    // The test made these handles itself, and the entries hold only copies of them, so each is
    // destroyed once here.
    for (HCURSOR handle : handles)
        DestroyCursor(handle);
}

TEST_F(CursorImplTest, HidingShowsTheAlmostTransparentCursor) {
    if (!OpenWindow())
        GTEST_SKIP() << "no video driver";
    Make("-size 16x16 xc:green", "green.png");
    // Held by pointer so that the back end can be destroyed in mid-test and the record read
    // afterwards.
    auto backEnd = std::make_unique<WindowsCursorImpl>(Services());
    ASSERT_TRUE(backEnd->LoadCursor(Described("green.png")));
    backEnd->Hide();
    EXPECT_FALSE(backEnd->IsShown());
    SClassCursorRecord shown = GetLastClassCursor();
    EXPECT_EQ(shown.handle, backEnd->GetHiddenHandle());
    EXPECT_EQ(shown.width, 4);
    EXPECT_EQ(shown.height, 4);
    // Grey with an alpha of 1 out of 255, for all 4 x 4 pixels.
    EXPECT_EQ(shown.pixels, std::vector<std::uint32_t>(16, 0x01808080u));
    backEnd->Show();
    EXPECT_EQ(GetLastClassCursor().handle, backEnd->GetCurrentHandle());
    backEnd->ResetToArrow();
    EXPECT_EQ(GetLastClassCursor().kind, ECursorKind::Arrow);
    // Going away puts the arrow back even when hidden.
    backEnd->LoadCursor(Described("green.png"));
    backEnd->Hide();
    backEnd.reset();
    EXPECT_EQ(GetLastClassCursor().kind, ECursorKind::Arrow);
}

// The frame picture of each format equals ImageMagick's decode through the 4- and 3-byte
// formulas; the tinted frame follows the tint formula.
TEST_F(CursorImplTest, FramePicturesEqualImageMagicksDecode) {
    // The PNG mixes empty, half-transparent and opaque areas, and its prefix forces four channels.
    // The BMP and the JPEG have no alpha and take the 3-byte path.
    Make("-size 8x6 xc:none -fill '#FF000080' -draw 'rectangle 0,0 3,2' -fill '#00FF00' -draw 'rectangle 4,0 7,1' "
         "-fill '#3366CCC0' -draw 'rectangle 0,3 2,5'",
         "mixed.png", "PNG32:");
    Make("-size 8x6 gradient:'#102030-#F0E0D0' -fill '#FF8000' -draw 'rectangle 0,0 1,5' -type TrueColor",
         "mixed.bmp", "BMP3:");
    Make("-size 8x6 gradient:'#204060-#C0A080' -fill '#00C0FF' -draw 'rectangle 0,0 2,2' -quality 95",
         "mixed.jpg");
    struct Case {
        const char* name;
        const char* format;
        int tolerance;
    };
    // PNG and BMP are lossless and must match exactly; two JPEG decoders may round differently, so
    // each byte may be off by 2.
    const Case cases[] = {{"mixed.png", "rgba", 0}, {"mixed.bmp", "rgb", 0}, {"mixed.jpg", "rgb", 2}};
    // Four different factors, 127, 63, 255 and 191 after truncation, so that swapped channels
    // show.
    const color tint{0.5f, 0.25f, 1.0f, 0.75f};
    WindowsCursorImpl backEnd(Services());
    for (const Case& c : cases) {
        const std::shared_ptr<SImageData> image = backEnd.LoadCursorImage(c.name);
        ASSERT_TRUE(image) << c.name;
        const std::vector<std::uint8_t> expected = Decode(c.name, c.format);
        // The length of the format name is the number of bytes a pixel: 4 for "rgba", 3 for "rgb".
        const std::size_t channels = std::string(c.format).size();
        ASSERT_EQ(expected.size(), 8u * 6u * channels) << c.name;

        SCursorFramePicture plain;
        ASSERT_TRUE(ICursorImpl::RenderCursorFrame(*image, rect{0, 0, 1, 1}, color{1, 1, 1, 1}, plain));
        SCursorFramePicture tinted;
        ASSERT_TRUE(ICursorImpl::RenderCursorFrame(*image, rect{0, 0, 1, 1}, tint, tinted));
        ASSERT_EQ(plain.width, 8);
        ASSERT_EQ(plain.height, 6);
        for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
            const std::uint8_t* p = &expected[i * channels];
            const std::uint8_t alpha = channels == 4 ? p[3] : 0xFF;
            const std::uint32_t want = ColourRef(p[0], p[1], p[2], alpha);
            const std::uint32_t got = plain.pixels[i];
            // Compared byte by byte, since a tolerance on the whole 32-bit value would let the low
            // byte drift and hold the high ones to almost nothing.
            for (int shift = 0; shift < 32; shift += 8) {
                const int w = static_cast<int>((want >> shift) & 0xFF);
                const int g = static_cast<int>((got >> shift) & 0xFF);
                ASSERT_LE(std::abs(w - g), c.tolerance) << c.name << " pixel " << i << " byte " << shift / 8;
            }
            // The tint scales the lowest byte by blue, the next by green, the third by red.
            const std::uint32_t wantTinted = (Tinted(got >> 24, tint.a) << 24) |
                                             (Tinted((got >> 16) & 0xFF, tint.r) << 16) |
                                             (Tinted((got >> 8) & 0xFF, tint.g) << 8) | Tinted(got & 0xFF, tint.b);
            // Exact even for the JPEG, because the expected value is built from the plain frame
            // and not from ImageMagick's bytes. An alpha of 0x80 gives 128 * 191 >> 8 = 95.
            ASSERT_EQ(tinted.pixels[i], wantTinted) << c.name << " pixel " << i;
        }
    }
}

TEST_F(CursorImplTest, TheColourCursorHoldsTheFramePictureTheRightWayUp) {
    if (!OpenWindow())
        GTEST_SKIP() << "no video driver";
    // Only the top row is red and only the left half of the bottom row is blue, so a picture
    // turned upside down or mirrored would differ.
    Make("-size 6x5 xc:none -fill '#FF000080' -draw 'rectangle 0,0 5,0' -fill '#0000FF' -draw 'rectangle 0,4 2,4' "
         "",
         "rows.png", "PNG32:");
    const std::vector<std::uint8_t> rgba = Decode("rows.png", "rgba");
    ASSERT_EQ(rgba.size(), 6u * 5u * 4u);
    WindowsCursorImpl backEnd(Services());
    ASSERT_TRUE(backEnd.LoadCursor(Described("rows.png", {-3.0f, -2.0f})));
    const SClassCursorRecord shown = GetLastClassCursor();
    ASSERT_EQ(shown.kind, ECursorKind::Colour);
    EXPECT_EQ(shown.width, 6);
    EXPECT_EQ(shown.height, 5);
    // 6 / 2 + trunc(-2.5) - 1 and 5 / 2 + trunc(-1.5) - 1.
    EXPECT_EQ(shown.hotX, 0);
    EXPECT_EQ(shown.hotY, 0);
    ASSERT_EQ(shown.pixels.size(), 30u);
    for (std::size_t i = 0; i < 30; ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        // The recorded pixels have red above green above blue, the reverse of ColourRef. The top
        // row reads 0x80FF0000, and the bottom row, from index 24, starts with 0xFF0000FF.
        const std::uint32_t want = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                                   (std::uint32_t{p[1]} << 8) | p[2];
        ASSERT_EQ(shown.pixels[i], want) << "pixel " << i;
    }
}

TEST_F(CursorImplTest, AnimatedImageFramesAreClippedToThePicture) {
    Make("-size 16x8 xc:red -fill blue -draw 'rectangle 8,0 15,7'", "strip.png");
    struct Case {
        const char* name;
        const char* frames;
        bool loads;
        int width;
    };
    // Edges are fractions of the picture, and an edge left out falls on the picture's own. From
    // 0.75 to 1.5 is columns 12 to 23, of which 12 to 15 exist, so the width is 4. Reaching out on
    // the left keeps columns 0 to 4, so 5. A frame with nothing left inside makes the whole load
    // fail.
    const Case cases[] = {
        {"two halves", "<frame source=\"strip.png\" right=\"0.5\"/><frame source=\"strip.png\" left=\"0.5\"/>", true, 8},
        {"reaching out on the right", "<frame source=\"strip.png\" left=\"0.75\" right=\"1.5\"/>", true, 4},
        // x0 = trunc(-15.5), w = trunc(20.5): columns -15 to 4.
        {"reaching out on the left", "<frame source=\"strip.png\" left=\"-1\" right=\"0.25\"/>", true, 5},
        {"wholly outside", "<frame source=\"strip.png\" left=\"2\" right=\"3\"/>", false, 0},
        {"above the picture", "<frame source=\"strip.png\" top=\"-2\" bottom=\"-1\"/>", false, 0},
        {"turned round", "<frame source=\"strip.png\" left=\"0.75\" right=\"0.25\"/>", false, 0},
        {"huge fractions", "<frame source=\"strip.png\" left=\"-1e30\" right=\"1e30\"/>", false, 0},
        {"no frames", "", false, 0},
        {"a missing source", "<frame source=\"nowhere.png\"/>", false, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "anim" + std::to_string(index++) + ".kyveimage";
        Write(name, std::string("<animatedimage fps=\"10\">") + c.frames + "</animatedimage>");
        WindowsCursorImpl backEnd(Services());
        EXPECT_EQ(backEnd.LoadCursor(Described(name)), c.loads) << c.name;
        if (c.loads)
            EXPECT_EQ(backEnd.GetAnimation().width, c.width) << c.name;
        else
            EXPECT_TRUE(backEnd.GetCache().empty()) << c.name;
    }
}

TEST_F(CursorImplTest, DamagedPicturesAreRefused) {
    Make("-size 16x16 xc:'#808000'", "good.png", "PNG32:");
    Make("-size 16x16 xc:'#808000' -type TrueColor", "good.bmp", "BMP3:");
    Make("-size 16x16 xc:'#808000'", "good.jpg");
    std::vector<std::string> names;
    for (const char* extension : {"png", "bmp", "jpg"}) {
        const std::string bytes = Read(std::string("good.") + extension);
        // Makes sure that bytes 16 to 23 exist and that half the file is more than 10 bytes, so
        // the three cuts differ.
        ASSERT_GT(bytes.size(), 40u);
        for (std::size_t keep : {std::size_t{0}, std::size_t{10}, bytes.size() / 2}) {
            const std::string name = "cut" + std::to_string(keep) + "." + extension;
            Write(name, bytes.substr(0, keep));
            names.push_back(name);
        }
        // The image sizes in the header turned into nonsense; the JPEG loses its frame marker.
        std::string flipped = bytes;
        if (std::string(extension) == "jpg") {
            const std::size_t frame = flipped.find("\xFF\xC0");
            ASSERT_NE(frame, std::string::npos);
            // 0xC0 becomes 0xE4, the marker of an application segment, so a decoder skips the
            // block that holds the picture's size.
            flipped[frame + 1] = static_cast<char>(flipped[frame + 1] ^ 0x24);
        } else {
            // In a PNG these eight bytes are the width and height; in a BMP they cover the width,
            // half of the height and part of the header's own size field.
            for (std::size_t i = 16; i < 24; ++i)
                flipped[i] = static_cast<char>(flipped[i] ^ 0xA5);
        }
        const std::string name = std::string("flipped.") + extension;
        Write(name, flipped);
        names.push_back(name);
    }
    for (const std::string& name : names) {
        // A new back end for each file, so that the arrow and the empty state cannot be left over
        // from the one before.
        WindowsCursorImpl backEnd(Services());
        EXPECT_FALSE(backEnd.LoadCursor(Described(name))) << name;
        EXPECT_TRUE(backEnd.IsSystemCursorInUse()) << name;
    }
}

TEST(CursorFrame, EmptyOrOddPicturesGiveNoFrame) {
    struct Case {
        const char* name;
        std::int32_t width;
        std::int32_t height;
        std::uint32_t dataSize;
    };
    // Bytes a pixel follow from the data size over the pixel count: 32 / 16 is 2, and 8 / 16
    // truncates to 0. Without a width or height there is no count to divide by.
    const Case cases[] = {{"no width", 0, 4, 16}, {"no height", 4, 0, 16}, {"no data", 4, 4, 0},
                          {"two bytes a pixel", 4, 4, 32}, {"less than a byte a pixel", 4, 4, 8}};
    for (const Case& c : cases) {
        SImageData image;
        image.width = c.width;
        image.height = c.height;
        image.dataSize = c.dataSize;
        // At least one byte is allocated, so "no data" is refused for its size of 0 and not for a
        // null pointer.
        image.data = std::make_unique<std::uint8_t[]>(c.dataSize ? c.dataSize : 1);
        SCursorFramePicture picture;
        EXPECT_FALSE(ICursorImpl::RenderCursorFrame(image, rect{0, 0, 1, 1}, color{1, 1, 1, 1}, picture)) << c.name;
        EXPECT_TRUE(picture.pixels.empty()) << c.name;
    }
}

TEST_F(CursorImplTest, TheSimulatorSetsTheHandOnceAndTakesEveryPicture) {
    if (!OpenWindow())
        GTEST_SKIP() << "no video driver";
    Make("-size 48x48 xc:red", "large.png");
    iPhoneSimulatorCursorImpl backEnd(Services());
    // Read before anything is loaded: the constructor alone has set the hand.
    const SClassCursorRecord hand = GetLastClassCursor();
    EXPECT_EQ(hand.kind, ECursorKind::Hand);
    EXPECT_EQ(backEnd.GetMaxCursorWidth(), 999);
    EXPECT_TRUE(backEnd.LoadCursor(Described("large.png")));
    EXPECT_EQ(backEnd.GetAnimation().handles.front(), iPhoneSimulatorCursorImpl::kDummyHandle);
    backEnd.Hide();
    backEnd.ResetToArrow();
    EXPECT_TRUE(backEnd.IsShown());
    // The count of class cursor changes has not moved, so loading, hiding and resetting all left
    // the window's cursor alone.
    EXPECT_EQ(GetLastClassCursor().changes, hand.changes);
}

} // namespace
} // namespace Velto::Test
