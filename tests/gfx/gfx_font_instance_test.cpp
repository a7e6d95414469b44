/*
 * Exercises a font instance built from a font face and one loaded from a stored description.
 * BuildGlyphs yields the glyph records and the pages, while AcquireTextures makes the page
 * textures, which last as long as someone holds the returned handle. Looking up a character
 * without a record gives a default box instead of failing. Line metrics are compared with what
 * ftdump prints, and look-alike characters are tried on a face cut down with pyftsubset. Tests
 * whose font or tool is not installed are skipped.
 */
#include "gfx/gfx_font_instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Source/LowLevel/renderer_resources.h"
#include "gfx/gfx_fixture.h"
#include "support/gfx_file_access_double.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

const char kDejaVuFontFolder[] = "/usr/share/fonts/truetype/dejavu";

class FontInstanceTest : public GfxRendererFixture {
protected:
    void SetUp() override {
        // Checked before the renderer is made, so after a skip the base fixture's TearDown finds
        // none and has nothing to shut down.
        if (!std::filesystem::exists(std::string(kDejaVuFontFolder) + "/DejaVuSans.ttf"))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        MakeRenderer();
    }
};

TEST_F(FontInstanceTest, PageTexturesLiveWhileAHandleDoes) {
    // Opens the font folder for reading, which is why the definition can name the face without a
    // path.
    ScopedFolderAccess access(kDejaVuFontFolder);
    SFontDefinition definition;
    definition.source = "DejaVuSans.ttf";
    definition.gensize = 24;
    FontCharacterSet set = MakeFontCharacterSet();
    AddCodePointRange(set, 0x20, 0x7E);
    set.insert(0x2014); // present in the face
    set.insert(0x12603); // absent, without a look-alike
    CGfxFontInstance instance;
    ASSERT_TRUE(instance.BuildGlyphs(definition, set, false));
    ASSERT_TRUE(instance.IsReady());
    ASSERT_GE(instance.GetPageCount(), 1);
    // Building the glyphs fills the pages but makes no textures. Those wait for the first handle.
    EXPECT_EQ(instance.GetPageTexture(0), nullptr);

    {
        auto handle = instance.AcquireTextures();
        // While one handle is alive, asking again gives the same one rather than a second set of
        // textures.
        EXPECT_EQ(instance.AcquireTextures(), handle);
        for (int i = 0; i < instance.GetPageCount(); ++i) {
            auto texture = instance.GetPageTexture(i);
            ASSERT_TRUE(texture);
            EXPECT_EQ(texture->GetWidth(), instance.GetPages()[i].width);
            EXPECT_EQ(texture->GetHeight(), instance.GetPages()[i].height);
        }
        // The unknown character was dropped and now draws as the default box.
        EXPECT_EQ(instance.GetGlyphs().count(0x12603), 0u);
        const SGlyphInfo& box = instance.GetGlyph(0x12603);
        // The default box uses the page number just past the last real page. With one page that is
        // number 1, and GetPageTexture answers it with the renderer's default texture.
        EXPECT_EQ(box.page, instance.GetPageCount());
        EXPECT_EQ(instance.GetPageTexture(box.page), renderer_->GetDefaultTexture());
        // The no-break space lies outside the range added above and has to measure like an
        // ordinary space.
        EXPECT_EQ(instance.GetGlyph(0xA0).advance, instance.GetGlyph(' ').advance);
    }
    // The block has ended and with it the last handle, so the textures are gone. The glyph records
    // stay usable.
    EXPECT_EQ(instance.GetPageTexture(0), nullptr);
    // Textures built again leave the records where they were: a loader thread laying text out
    // with them meanwhile reads nothing freed.
    const SGlyphInfo* before = &instance.GetGlyph('A');
    auto again = instance.AcquireTextures();
    EXPECT_TRUE(instance.GetPageTexture(0));
    // Compares addresses, not contents: a caller that kept a reference from before must still be
    // looking at the same record.
    EXPECT_EQ(&instance.GetGlyph('A'), before);
    EXPECT_EQ(instance.GetGlyphs().count(0x12603), 0u);
}

// Builds a description by hand as a header followed by one glyph record, and loads it once
// complete and once a single byte short.
TEST_F(FontInstanceTest, DescriptionFileIsUsedOnlyWhenWhole) {
    TempDir dir;
    ScopedFolderAccess access(dir.Path());
    // Starts as all zeros, so the fields not set below read as 0.
    std::string bytes(kDescriptionHeaderSize + kDescriptionRecordSize, '\0');
    bytes[0] = 1;
    bytes.replace(4, 9, "title.png");
    bytes[260] = 24;
    bytes[264] = 19;
    // The descender is a signed 16-bit value with its low byte first: -5 is 0xFFFB, stored as 0xFB
    // and then 0xFF.
    bytes[266] = static_cast<char>(-5);
    bytes[266 + 1] = static_cast<char>(0xFF);
    bytes[kDescriptionHeaderSize] = 'A';
    bytes[kDescriptionHeaderSize + 4] = 2; // state ready, as stored
    bytes[kDescriptionHeaderSize + 6] = 9; // width
    std::filesystem::create_directories(dir.Path() / "FONTS");
    WriteFileBytes(dir.File("FONTS/TITLE_TTF_24.desc"), bytes);
    WriteFileBytes(dir.File("FONTS/CUT_TTF_24.desc"), bytes.substr(0, bytes.size() - 1));

    CGfxFontInstance whole;
    // The name is given without its extension, and the loader finds the .desc file written above.
    ASSERT_TRUE(whole.LoadDescription("FONTS/TITLE_TTF_24"));
    EXPECT_TRUE(whole.IsPrerendered());
    EXPECT_EQ(whole.GetSourceName(), "title.png");
    EXPECT_EQ(whole.GetMetrics().descender, -5);
    EXPECT_EQ(whole.GetGlyph('A').state, kGlyphReady);
    EXPECT_EQ(whole.GetGlyph('A').width, 9);
    // There is no record for 'B', so it gets the default box and with it the page number after the
    // last page.
    EXPECT_EQ(whole.GetGlyph('B').page, 1);

    CGfxFontInstance cut;
    // A record cut short makes the load fail as a whole, and the instance stays not ready, just as
    // with a file that does not exist.
    EXPECT_FALSE(cut.LoadDescription("FONTS/CUT_TTF_24"));
    EXPECT_FALSE(cut.IsReady());
    CGfxFontInstance none;
    EXPECT_FALSE(none.LoadDescription("FONTS/NONE_TTF_24"));
    EXPECT_FALSE(none.IsReady());
}

// What ftdump prints of the face, in font units.
struct SFaceUnits {
    int em = 0, ascender = 0, descender = 0, height = 0;
};

// Runs ftdump on the face and picks four numbers out of its text. Returns false when the tool
// fails or when one of the labels is not found, in which case the fields after it are left
// untouched.
bool ReadFtdump(const std::string& face, const TempDir& dir, SFaceUnits& out) {
    const std::string dump = dir.File("ftdump.txt");
    if (RunTool("ftdump '" + face + "' > '" + dump + "' 2>/dev/null") != 0)
        return false;
    const std::string text = ReadFileBytes(dump);
    auto field = [&](const char* name, int& value) {
        // The spaces before the name and the colon after it keep "height" from matching a longer
        // label that merely ends in that word.
        const std::size_t at = text.find(std::string("   ") + name + ":");
        if (at == std::string::npos)
            return false;
        // atoi skips the blanks after the colon and reads a sign, which the descender needs.
        value = std::atoi(text.c_str() + text.find(':', at) + 1);
        return true;
    };
    return field("EM size", out.em) && field("ascender", out.ascender) && field("descender", out.descender) &&
           field("height", out.height);
}

TEST_F(FontInstanceTest, LineMetricsAgreeWithFtdump) {
    if (RunTool("command -v ftdump > /dev/null") != 0)
        GTEST_SKIP() << "freetype2-demos is not installed";
    TempDir dir;
    ScopedFolderAccess access(kDejaVuFontFolder);
    FontCharacterSet set = MakeFontCharacterSet();
    AddCodePointRange(set, 0x20, 0x7E);
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSerif-Bold.ttf"}) {
        SFaceUnits units;
        ASSERT_TRUE(ReadFtdump(std::string(kDejaVuFontFolder) + "/" + face, dir, units)) << face;
        for (const int gensize : {7, 24, 48}) {
            SFontDefinition definition;
            definition.source = face;
            definition.gensize = gensize;
            CGfxFontInstance instance;
            ASSERT_TRUE(instance.BuildGlyphs(definition, set, false));
            // Pixels per em at 96 dots per inch; FreeType rounds the scaled units to whole pixels.
            const double ppem = gensize * 96.0 / 72.0;
            const SCacheMetrics& m = instance.GetMetrics();
            // Font units divided by the em size and multiplied by the pixels per em give pixels. A
            // difference below one whole pixel is accepted because the instance stores rounded
            // values.
            EXPECT_LT(std::abs(m.ascender - units.ascender * ppem / units.em), 1.0) << face << " " << gensize;
            EXPECT_LT(std::abs(m.descender - units.descender * ppem / units.em), 1.0) << face << " " << gensize;
            EXPECT_LT(std::abs(m.lineHeight - units.height * ppem / units.em), 1.0) << face << " " << gensize;
        }
    }
}

TEST_F(FontInstanceTest, AFaceWithoutTypographicQuotesDrawsThemAsTheirLookAlikes) {
    if (RunTool("command -v pyftsubset > /dev/null") != 0)
        GTEST_SKIP() << "fonttools is not installed";
    TempDir dir;
    // Printable ASCII only: no dashes U+2010-U+2015, no quotes U+2018-U+201F.
    ASSERT_EQ(RunTool("pyftsubset '" + std::string(kDejaVuFontFolder) + "/DejaVuSans.ttf' --unicodes=U+0020-007E "
                      "--output-file='" + dir.File("ascii.ttf") + "' 2>/dev/null"),
              0);
    ScopedFolderAccess access(dir.Path());
    SFontDefinition definition;
    definition.source = "ascii.ttf";
    definition.gensize = 24;
    FontCharacterSet set = MakeFontCharacterSet();
    AddCodePointRange(set, 0x20, 0x7E);
    // The first three have an ASCII look-alike and the last has none, so both outcomes are
    // covered. All four are absent from the cut-down face.
    for (const std::uint32_t c : {0x2019u, 0x201Cu, 0x2014u, 0x2603u})
        set.insert(c);
    CGfxFontInstance instance;
    ASSERT_TRUE(instance.BuildGlyphs(definition, set, false));
    // Text laid out before the first draw measures as it will after it.
    const std::int16_t advanceBeforeTextures = instance.GetGlyph(0x2019).advance;
    // The look-alike's advance has to be known before any texture exists, or a line broken early
    // would no longer fit once it is drawn.
    EXPECT_EQ(advanceBeforeTextures, instance.GetGlyph('\'').advance);
    const auto handle = instance.AcquireTextures();
    EXPECT_EQ(instance.GetGlyph(0x2019).advance, advanceBeforeTextures);

    const struct {
        std::uint32_t missing, lookAlike;
    } cases[] = {{0x2019, '\''}, {0x201C, '"'}, {0x2014, '-'}};
    for (const auto& c : cases) {
        const SGlyphInfo& glyph = instance.GetGlyph(c.missing);
        const SGlyphInfo& original = instance.GetGlyph(c.lookAlike);
        // The substitute is marked as such but has the look-alike's page, offset and texture
        // coordinate, so both characters show the same picture.
        EXPECT_EQ(glyph.state, kGlyphSubstituted) << std::hex << c.missing;
        EXPECT_EQ(glyph.advance, original.advance);
        EXPECT_EQ(glyph.x, original.x);
        EXPECT_EQ(glyph.uMin, original.uMin);
        EXPECT_EQ(glyph.page, original.page);
    }
    // Without a look-alike: removed, so the default box.
    EXPECT_EQ(instance.GetGlyphs().count(0x2603), 0u);
    EXPECT_EQ(instance.GetGlyph(0x2603).page, instance.GetPageCount());
}

} // namespace
} // namespace Velto::Test
