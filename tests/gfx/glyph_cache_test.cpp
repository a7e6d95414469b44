/*
 * Checks how a font's glyphs get from measured sizes to texture pages and back to a lookup by
 * character. Measured glyphs go through PackGlyphs, which writes position, page, texture
 * coordinates and state into the same map that FindGlyph and SubstituteMissingGlyphs work on. The
 * other source of such a map is a binary description file, built here byte by byte and then cut
 * short or damaged to test the parser. Font keys and the scaling of metrics from generation size
 * to display size are checked on their own.
 */
#include "gfx/glyph_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/font_definition.h"

namespace Velto {
namespace {

// Stands for a glyph that has been measured but not yet placed: position, page and texture
// coordinates are left to the packer.
SGlyphInfo Measured(int width, int height, int top = 0) {
    SGlyphInfo g;
    g.width = static_cast<std::int16_t>(width);
    g.height = static_cast<std::int16_t>(height);
    g.top = static_cast<std::int16_t>(top);
    return g;
}

TEST(FontKey, SourceAndGenSizeUpperCasedWithDotsMadeUnderscores) {
    SFontDefinition d;
    d.source = "fonts/main.font.ttf";
    d.gensize = 24;
    // The folder separator is kept. Only the key is changed to upper case, so an extension added
    // afterwards keeps its dot and its lower case.
    EXPECT_EQ(GetFontKey(d), "FONTS/MAIN_FONT_TTF_24");
    EXPECT_EQ(GetFontKey(d) + ".desc", "FONTS/MAIN_FONT_TTF_24.desc");
}

TEST(FontMetrics, ScaledByDisplayOverGenerationSizeAndRoundedHalfUpTowardZero) {
    struct Case {
        int ascender, descender, wantAscender, wantDescender;
    };
    // The factor is 36/24 = 1.5. Adding 0.5 and cutting the fraction turns 28.5 into 29, but -7.5
    // into -7 and -4.5 into -4, so negative halves go toward zero.
    for (const Case& c : {Case{19, -5, 29, -7}, Case{19, -3, 29, -4}}) {
        SFontDefinition d;
        d.size = 36;
        d.gensize = 24;
        SCacheMetrics cache;
        cache.ascender = c.ascender;
        cache.descender = c.descender;
        const SFontMetrics m = ScaleFontMetrics(d, cache);
        EXPECT_EQ(m.ascender, c.wantAscender) << c.ascender;
        EXPECT_EQ(m.descender, c.wantDescender) << c.descender;
    }
    EXPECT_EQ(RoundFontMetric(-7.5f), -7);
}

TEST(FontMetrics, OverridesAreTakenUnscaled) {
    SFontDefinition d;
    d.size = 48;
    d.gensize = 24;
    d.baselineyoffset = 3;
    d.hasAscender = true;
    d.ascender = 11;
    d.hasLineHeight = true;
    d.lineheight = 13;
    // The factor is 2. Ascender and line height would be 40 and 60, but the overrides 11 and 13
    // are taken as they are. The baseline offset is scaled, 3 to 6, and minBottom goes from -14
    // through -13.5 to -13.
    SCacheMetrics cache{20, -6, 30, 21, -7};
    const SFontMetrics m = ScaleFontMetrics(d, cache);
    EXPECT_EQ(m.ascender, 11);
    EXPECT_EQ(m.lineHeight, 13);
    EXPECT_EQ(m.descender, -11); // -12 + 0.5 truncates to -11
    EXPECT_EQ(m.baseline, 6);
    EXPECT_EQ(m.maxTop, 42);
    EXPECT_EQ(m.minBottom, -13);
}

TEST(FontMetrics, ZeroGenerationSizeStaysFinite) {
    SFontDefinition d;
    d.size = 36;
    // Dividing by a generation size of 0 would give infinity; the metrics are left unscaled
    // instead.
    d.gensize = 0;
    const SFontMetrics m = ScaleFontMetrics(d, SCacheMetrics{19, -5, 24, 19, -5});
    EXPECT_EQ(m.ascender, 19);
}

TEST(GlyphPacking, FourSmallGlyphsShareOneMinimumWidthPage) {
    for (bool nonPowerOfTwo : {true, false}) {
        GlyphMap glyphs;
        // Each glyph takes 10 pixels and a gap of 1, so they stand at 0, 11, 22 and 33 and fit the
        // minimum width of 64. The height is 12, or 16 when it must be a power of two.
        for (std::uint32_t c = 'A'; c < 'A' + 4; ++c) glyphs[c] = Measured(10, 12);
        const auto pages = PackGlyphs(glyphs, 4, nonPowerOfTwo);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].width, 64);
        EXPECT_EQ(pages[0].height, nonPowerOfTwo ? 12 : 16);
        int expectedX = 0;
        for (const auto& [c, g] : glyphs) {
            EXPECT_EQ(g.state, kGlyphReady);
            EXPECT_EQ(g.x, expectedX);
            EXPECT_EQ(g.y, 0);
            EXPECT_EQ(g.page, 0);
            expectedX += 11;
        }
        const SGlyphInfo& a = glyphs['A'];
        EXPECT_FLOAT_EQ(a.uMin, 0.0f);
        EXPECT_FLOAT_EQ(a.vMin, 0.0f);
        // The coordinates end at the glyph's own 10 pixels; the gap is not part of the box, so it
        // is never drawn.
        EXPECT_FLOAT_EQ(a.uMax, 10.0f / 64.0f);
        EXPECT_FLOAT_EQ(a.vMax, nonPowerOfTwo ? 1.0f : 12.0f / 16.0f);
    }
}

TEST(GlyphPacking, RowsRestOnTheSkylineAndMissingGlyphsStayOut) {
    GlyphMap glyphs;
    for (std::uint32_t c = 0; c < 8; ++c) glyphs[c] = Measured(30, 10);
    // A missing glyph has no box and must neither take up room nor be marked ready by the packer.
    glyphs[100].state = kGlyphMissing;
    const auto pages = PackGlyphs(glyphs, 40, true);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width, 64);
    // Average width 6 over 40 characters keeps the page at its 64 minimum: two
    // 30-wide glyphs per row, x 0 and 31, rows one pixel apart.
    EXPECT_EQ(glyphs[0].x, 0);
    EXPECT_EQ(glyphs[1].x, 31);
    // A third glyph would start at 62 and end at 92, past the width of 64, so it opens a new row.
    // Eight glyphs make four rows at 0, 11, 22 and 33, and 33 + 10 gives the height of 43.
    EXPECT_EQ(glyphs[2].x, 0);
    EXPECT_EQ(glyphs[2].y, 11);
    EXPECT_EQ(glyphs[7].y, 33);
    EXPECT_EQ(pages[0].height, 43);
    EXPECT_EQ(glyphs[100].state, kGlyphMissing);
}

TEST(GlyphPacking, FullPageClosesAndTheRestGoToTheNext) {
    GlyphMap glyphs;
    // 1000-wide glyphs stack one per row; 300 high, three fit in 1024.
    for (std::uint32_t c = 0; c < 4; ++c) glyphs[c] = Measured(1000, 300);
    const auto pages = PackGlyphs(glyphs, 4, false);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].width, 1024);
    EXPECT_EQ(glyphs[2].page, 0);
    // The rows start at 0, 301 and 602. A fourth would start at 903 and end at 1203, beyond 1024,
    // so it opens page 1, whose 300 used lines are rounded up to 512.
    EXPECT_EQ(glyphs[2].y, 602);
    EXPECT_EQ(glyphs[3].page, 1);
    EXPECT_EQ(glyphs[3].y, 0);
    EXPECT_EQ(pages[1].height, 512);
}

TEST(GlyphPacking, GlyphLargerThanAPageIsMarkedMissingAndPackingEnds) {
    GlyphMap glyphs;
    glyphs['a'] = Measured(10, 12);
    // One glyph is too high and the other too wide for a 1024 page. What was placed before them
    // keeps its page and stays ready.
    glyphs['b'] = Measured(10, 1100);
    glyphs['c'] = Measured(1100, 10);
    const auto pages = PackGlyphs(glyphs, 3, true);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(glyphs['a'].state, kGlyphReady);
    EXPECT_EQ(glyphs['b'].state, kGlyphMissing);
    EXPECT_EQ(glyphs['c'].state, kGlyphMissing);
    EXPECT_EQ(glyphs['c'].width, 0);
}

TEST(GlyphLookup, NoBreakSpaceIsTheSpaceAndUnknownTakesTheDefaultBox) {
    GlyphMap glyphs;
    glyphs[' '] = Measured(0, 0);
    glyphs[' '].advance = 7;
    const SGlyphInfo fallback = MakeDefaultGlyph(19, -5, 2);
    // 0xA0 has no entry of its own; it is answered with the one for the space.
    EXPECT_EQ(FindGlyph(glyphs, 0xA0, fallback).advance, 7);
    const SGlyphInfo& box = FindGlyph(glyphs, 0x4E2D, fallback);
    // The addresses are compared: the lookup returns a reference to the caller's fallback, which
    // must therefore outlive the result.
    EXPECT_EQ(&box, &fallback);
    EXPECT_EQ(box.width, 12);
    EXPECT_EQ(box.height, 23);
    EXPECT_EQ(box.top, 19);
    EXPECT_EQ(box.advance, 13);
    EXPECT_EQ(box.page, 2);
    EXPECT_FLOAT_EQ(box.uMax, 1.0f);
    EXPECT_FLOAT_EQ(box.vMax, 1.0f);
}

TEST(GlyphSubstitution, MissingCharactersBorrowTheirLookAlikeOrAreRemoved) {
    GlyphMap glyphs;
    glyphs['\''] = Measured(3, 8, 15);
    glyphs['\''].state = kGlyphReady;
    glyphs[0x2019].state = kGlyphMissing;
    glyphs[0x201C].state = kGlyphMissing; // no '"' in the map
    glyphs[0x2603].state = kGlyphMissing; // no look-alike at all
    SubstituteMissingGlyphs(glyphs);
    // The presence check has to come first, since the index operator used below would create an
    // erased entry again.
    ASSERT_TRUE(glyphs.count(0x2019));
    EXPECT_EQ(glyphs[0x2019].state, kGlyphSubstituted);
    EXPECT_EQ(glyphs[0x2019].width, 3);
    EXPECT_EQ(glyphs[0x2019].top, 15);
    EXPECT_FALSE(glyphs.count(0x201C));
    EXPECT_FALSE(glyphs.count(0x2603));
    // These are the ends of each range: dashes up to 0x2015 become '-', while 0x2016 just past
    // them has no look-alike and gives 0.
    for (std::uint32_t c : {0x2010u, 0x2015u}) EXPECT_EQ(GlyphLookAlike(c), 0x2Du);
    for (std::uint32_t c : {0x2033u, 0x2036u}) EXPECT_EQ(GlyphLookAlike(c), 0x22u);
    for (std::uint32_t c : {0x2032u, 0x2035u}) EXPECT_EQ(GlyphLookAlike(c), 0x27u);
    EXPECT_EQ(GlyphLookAlike(0x2016), 0u);
}

// A description file as a pre-rendering tool writes it.
class DescriptionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Zero filling also ends the texture name, as its 256-byte field starts at 4 and only 15
        // bytes are copied into it.
        bytes_.assign(kDescriptionHeaderSize, 0);
        Put32(0, 2);
        std::memcpy(bytes_.data() + 4, "fonts/title.png", 15);
        Put16(260, 24);
        Put16(264, 19);
        // A negative metric is stored as its 16-bit two's complement, and the parser has to read
        // it back as signed.
        Put16(266, static_cast<std::uint16_t>(-5));
        Put16(268, 28);
        AddRecord('A', 2, 14, 17, 17, 1, 15, 3, 4, 0, 0.25f, 0.5f, 0.75f, 1.0f);
        AddRecord(0x2019, 4, 3, 6, 18, 0, 4, 40, 0, 0, 0.1f, 0.2f, 0.3f, 0.4f);
    }
    // Bytes are written low byte first by shifting, so the file is the same on any host.
    void Put16(std::size_t at, std::uint16_t v) {
        bytes_[at] = static_cast<std::uint8_t>(v);
        bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void Put32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void AddRecord(std::uint32_t code, int state, int w, int h, int top, int left, int adv, int x, int y, int page,
                   float u0, float v0, float u1, float v1) {
        // Within a record the code is at 0, the nine 16-bit fields fill 4 to 21, and the four
        // floats start at 24. The two bytes between stay zero.
        const std::size_t at = bytes_.size();
        bytes_.resize(at + kDescriptionRecordSize, 0);
        Put32(at, code);
        const int fields[] = {state, w, h, top, left, adv, x, y, page};
        for (int i = 0; i < 9; ++i) Put16(at + 4 + 2 * i, static_cast<std::uint16_t>(fields[i]));
        const float uv[] = {u0, v0, u1, v1};
        for (int i = 0; i < 4; ++i) {
            std::uint32_t bits;
            std::memcpy(&bits, &uv[i], 4);
            Put32(at + 24 + 4 * i, bits);
        }
    }
    std::vector<std::uint8_t> bytes_;
};

TEST_F(DescriptionFixture, RecordsLoadAsStored) {
    SGlyphDescription d;
    ASSERT_TRUE(ParseGlyphDescription(bytes_.data(), bytes_.size(), d));
    EXPECT_EQ(d.textureName, "fonts/title.png");
    EXPECT_EQ(d.genSize, 24);
    EXPECT_EQ(d.metrics.ascender, 19);
    EXPECT_EQ(d.metrics.descender, -5);
    EXPECT_EQ(d.metrics.lineHeight, 28);
    // Neither value is set in the header; both come from the records. The tops are 17 and 18, so
    // the maximum is 18. The bottoms are 17 - 17 = 0 and 18 - 6 = 12, so the minimum is 0.
    EXPECT_EQ(d.metrics.maxTop, 18);
    EXPECT_EQ(d.metrics.minBottom, 0);
    ASSERT_EQ(d.glyphs.size(), 2u);
    const SGlyphInfo& a = d.glyphs['A'];
    EXPECT_EQ(a.state, 2);
    EXPECT_EQ(a.width, 14);
    EXPECT_EQ(a.height, 17);
    EXPECT_EQ(a.left, 1);
    EXPECT_EQ(a.advance, 15);
    EXPECT_EQ(a.x, 3);
    EXPECT_EQ(a.y, 4);
    EXPECT_FLOAT_EQ(a.uMin, 0.25f);
    EXPECT_FLOAT_EQ(a.vMax, 1.0f);
    EXPECT_EQ(d.glyphs[0x2019].state, kGlyphSubstituted);
    EXPECT_EQ(d.glyphs[0x2019].x, 40);
}

TEST_F(DescriptionFixture, EveryTruncationIsRefused) {
    // Each shorter length is tried, from an empty file to one byte too few. The result must stay
    // untouched on refusal, so the parser may fill it only once the whole file has been checked.
    for (std::size_t size = 0; size < bytes_.size(); ++size) {
        SGlyphDescription d;
        d.textureName = "untouched";
        EXPECT_FALSE(ParseGlyphDescription(bytes_.data(), size, d)) << size;
        EXPECT_EQ(d.textureName, "untouched");
    }
}

TEST_F(DescriptionFixture, FlippedBytesNeverReadPastTheFile) {
    // Under the sanitizers a read past the end would abort; a bad count or an
    // unterminated name must be refused.
    for (std::size_t at = 0; at < bytes_.size(); ++at) {
        // The masks flip the lowest bit, the sign bit and all bits of a byte. The result is not
        // looked at, because some damage, such as a changed coordinate, still leaves a readable
        // file.
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<std::uint8_t> damaged = bytes_;
            damaged[at] ^= mask;
            SGlyphDescription d;
            ParseGlyphDescription(damaged.data(), damaged.size(), d);
        }
    }
    // The count claims three records where two are stored.
    Put32(0, 3);
    SGlyphDescription d;
    EXPECT_FALSE(ParseGlyphDescription(bytes_.data(), bytes_.size(), d));
    // With the largest count, count times record size no longer fits 32 bits; a wrapped product
    // must not make the size check pass.
    Put32(0, 0xFFFFFFFFu);
    EXPECT_FALSE(ParseGlyphDescription(bytes_.data(), bytes_.size(), d));
    // The right count is put back, so the last refusal comes only from the name field, now filled
    // to its end without a terminator.
    Put32(0, 2);
    std::memset(bytes_.data() + 4, 'x', 256);
    EXPECT_FALSE(ParseGlyphDescription(bytes_.data(), bytes_.size(), d));
}

} // namespace
} // namespace Velto
