/*
 * Builds fonts in memory and checks them against FreeType run directly on the same faces, against
 * stored hashes and against each other. A build has two steps: RasterizeGlyphs fills the metrics,
 * the page sizes and the glyph records, then RenderGlyphPages turns that font into page pixels.
 * The memo switch, its hit counter and the count of rendered glyphs belong to the whole process,
 * so tests that depend on them set the switch first and compare counters as differences. Tests
 * that change a face rewrite it in a temporary folder that the builder is pointed at.
 */
#include "gfx/glyph_rasterizer.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "support/gfx_file_access_double.h"
#include "support/test_support.h"

namespace Velto {
namespace {

const char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu";

// Gives 320 distinct code points: 95 from 0x20 to 0x7E, 223 from 0xA1 to 0x17F, and two single
// ones. The last is 0x12603, which shares its low 16 bits with 0x2603, so a lookup that dropped
// the high bits would ask for a different character instead of finding none.
std::vector<std::uint32_t> LatinSet() {
    std::vector<std::uint32_t> set;
    for (std::uint32_t c = 0x20; c < 0x7F; ++c) set.push_back(c);
    for (std::uint32_t c = 0xA1; c < 0x180; ++c) set.push_back(c);
    set.push_back(0x2019);
    set.push_back(0x2603 + 0x10000); // not in the face
    return set;
}

class DejaVuFace : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so the tests of this fixture
        // can take the face for granted.
        if (!std::filesystem::exists(std::string(kDejaVuFolder) + "/DejaVuSans.ttf"))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    Velto::Test::ScopedFolderAccess access_{kDejaVuFolder};
};

// The coverage a plain FreeType run gives for one character.
struct SReference {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // FreeType takes the size in 1/64 points, hence the factor 64, and a width of 0 means the same
    // as the height. At 96 dpi a size of 24 points comes to 24 * 96 / 72 = 32 pixels per em.
    explicit SReference(int genSize) {
        FT_Init_FreeType(&library);
        FT_New_Face(library, (std::string(kDejaVuFolder) + "/DejaVuSans.ttf").c_str(), 0, &face);
        FT_Set_Char_Size(face, 0, genSize * 64, 96, 96);
    }
    // The face belongs to the library, so it is released first.
    ~SReference() {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
};

// Builds the font at the given size and compares the pages pixel by pixel with what SReference
// renders. It returns void because the fatal ASSERT macros leave the function with a bare return.
void ExpectPagesHoldFreeTypeBitmaps(int genSize) {
    SRasterizedFont font;
    ASSERT_TRUE(RasterizeGlyphs("DejaVuSans.ttf", genSize, LatinSet(), false, font));
    std::vector<std::vector<std::uint32_t>> pixels;
    ASSERT_TRUE(RenderGlyphPages("DejaVuSans.ttf", font, pixels));
    ASSERT_FALSE(font.pages.empty());
    SReference reference(genSize);
    ASSERT_NE(reference.face, nullptr);
    // FreeType's size metrics are in 1/64 pixel; the shift gives whole pixels rounded down. A
    // descender of -500 becomes -8, where a division by 64 would give -7.
    EXPECT_EQ(font.metrics.ascender, reference.face->size->metrics.ascender >> 6);
    EXPECT_EQ(font.metrics.descender, reference.face->size->metrics.descender >> 6);
    EXPECT_EQ(font.metrics.lineHeight, reference.face->size->metrics.height >> 6);
    for (const auto& page : font.pages) {
        EXPECT_LE(page.width, 1024);
        EXPECT_LE(page.height, 1024);
    }
    // Sizes below 8 are expected in one-bit coverage, so the reference has to ask for the mono
    // target there or it would hold grey levels that the pages lack.
    const FT_Int32 flags = FT_LOAD_RENDER | (genSize < 8 ? FT_LOAD_TARGET_MONO : 0);
    int checked = 0;
    for (const auto& [codePoint, glyph] : font.glyphs) {
        if (glyph.state != kGlyphReady) continue;
        // Each load overwrites the face's single glyph slot, so the bitmap reference taken next
        // holds good until the following iteration.
        ASSERT_EQ(FT_Load_Char(reference.face, codePoint, flags), 0);
        const FT_Bitmap& bitmap = reference.face->glyph->bitmap;
        ASSERT_EQ(glyph.width, static_cast<int>(bitmap.width)) << codePoint;
        ASSERT_EQ(glyph.height, static_cast<int>(bitmap.rows)) << codePoint;
        EXPECT_EQ(glyph.top, reference.face->glyph->bitmap_top);
        const auto& page = font.pages[glyph.page];
        for (int row = 0; row < glyph.height; ++row) {
            for (int col = 0; col < glyph.width; ++col) {
                // Pages are stored row by row without gaps. For a glyph at x = 10, y = 5 on a page
                // 256 wide, row 2 and column 3 lie at index 7 * 256 + 13 = 1805.
                const std::uint32_t argb = pixels[glyph.page][(glyph.y + row) * page.width + glyph.x + col];
                // Rows are stepped by pitch rather than width, since FreeType may pad them and
                // packs eight pixels to a byte in mono bitmaps.
                const unsigned char* src = bitmap.buffer + row * bitmap.pitch;
                // Mono rows keep the leftmost pixel in the highest bit: column 10 is in byte 1
                // under the mask 0x80 >> 2 = 0x20. Set bits count as full coverage, 255, and clear
                // ones as 0.
                const std::uint8_t want = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                              ? ((src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0)
                                              : src[col];
                ASSERT_EQ(argb >> 24, want) << "U+" << std::hex << codePoint << " at " << col << "," << row;
                // The colour stays white even where coverage is 0; the glyph's shape is carried by
                // the alpha byte alone.
                ASSERT_EQ(argb & 0xFFFFFFu, 0xFFFFFFu);
                // Fails if the reference itself came out grey, in which case the comparison above
                // would not have tested one-bit coverage.
                if (genSize < 8) {
                    ASSERT_TRUE(want == 0 || want == 255);
                }
            }
        }
        ++checked;
    }
    // The loop passes over records that are not ready, so without this count a font with no ready
    // glyph would pass unchecked. The set holds 320 code points.
    EXPECT_GT(checked, 300);
    // Present in the face, so never substituted; the absent one leaves the map.
    EXPECT_EQ(font.glyphs.at(0x2019).state, kGlyphReady);
    EXPECT_EQ(font.glyphs.count(0x2603 + 0x10000), 0u);
}

TEST_F(DejaVuFace, PagesHoldFreeTypesOwnCoverage) { ExpectPagesHoldFreeTypeBitmaps(24); }

TEST_F(DejaVuFace, SmallGenerationSizeRendersOneBitCoverage) { ExpectPagesHoldFreeTypeBitmaps(7); }

TEST_F(DejaVuFace, BadInputLeavesNothingBuilt) {
    SRasterizedFont font;
    // Three separate reasons to refuse a build: an empty character set, a size of 0 and a face
    // that cannot be opened.
    EXPECT_FALSE(RasterizeGlyphs("DejaVuSans.ttf", 24, {}, true, font));
    EXPECT_FALSE(RasterizeGlyphs("DejaVuSans.ttf", 0, LatinSet(), true, font));
    EXPECT_FALSE(RasterizeGlyphs("NoSuchFace.ttf", 24, LatinSet(), true, font));
}

// FreeType checks the tables a face needs against the file's size when it opens it, so a
// cut into them is refused. DejaVu Sans ends with its hinting program, which a face can do
// without: a cut there is read, and each glyph is what FreeType alone renders from the same
// bytes (not the whole face's: without the program 'g' is a row taller).
TEST(TruncatedFace, CutsIntoNeededTablesAreRefusedAndOthersReadAsFreeTypeReadsThem) {
    Velto::Test::TempDir dir;
    const std::string bytes = Velto::Test::ReadFileBytes(std::string(kDejaVuFolder) + "/DejaVuSans.ttf");
    if (bytes.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Velto::Test::ScopedFolderAccess access(dir.Path());
    const std::vector<std::uint32_t> set = {'A', 'g', 0x2019};
    struct Case {
        const char* name;
        std::size_t cut;
        bool read;
    };
    const Case cases[] = {{"empty", 0, false},
                          {"inside the header", 11, false},
                          {"inside the table directory", 200, false},
                          {"after the first tables", 4096, false},
                          {"a third, inside the outlines", bytes.size() / 3, false},
                          {"inside the hinting program", bytes.size() - 1000, true},
                          {"all but the last byte", bytes.size() - 1, true}};
    for (const Case& c : cases) {
        const std::string cut = bytes.substr(0, c.cut);
        Velto::Test::WriteFileBytes(dir.File("cut.ttf"), cut);
        SRasterizedFont font;
        // The assertion covers both directions: a cut that should be refused must fail, and a cut
        // past the needed tables must still build.
        ASSERT_EQ(RasterizeGlyphs("cut.ttf", 16, set, true, font), c.read) << c.name;
        std::vector<std::vector<std::uint32_t>> pixels;
        // This runs after a refused build too: a font that RasterizeGlyphs could not fill must not
        // give pages either.
        ASSERT_EQ(RenderGlyphPages("cut.ttf", font, pixels), c.read) << c.name;
        if (!c.read) {
            EXPECT_TRUE(font.glyphs.empty()) << c.name;
            continue;
        }
        FT_Library library = nullptr;
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        FT_Face face = nullptr;
        // FreeType reads a memory face from the caller's buffer without copying it, so cut has to
        // outlive the FT_Done_Face at the end of the iteration.
        ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(cut.data()),
                                     static_cast<FT_Long>(cut.size()), 0, &face), 0) << c.name;
        FT_Set_Char_Size(face, 0, 16 * 64, 96, 96);
        // All three characters are in the face, so none may drop out of the map.
        ASSERT_EQ(font.glyphs.size(), set.size()) << c.name;
        for (std::uint32_t codePoint : set) {
            const SGlyphInfo& glyph = font.glyphs.at(codePoint);
            ASSERT_EQ(glyph.state, kGlyphReady) << c.name << " U+" << std::hex << codePoint;
            ASSERT_EQ(FT_Load_Char(face, codePoint, FT_LOAD_RENDER), 0);
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            ASSERT_EQ(glyph.width, static_cast<int>(bitmap.width)) << c.name << " U+" << std::hex << codePoint;
            ASSERT_EQ(glyph.height, static_cast<int>(bitmap.rows)) << c.name << " U+" << std::hex << codePoint;
            EXPECT_EQ(glyph.top, face->glyph->bitmap_top) << c.name;
            EXPECT_EQ(glyph.advance, face->glyph->advance.x >> 6) << c.name;
            const int pageWidth = font.pages[glyph.page].width;
            // Size 16 is rendered in grey levels, one byte per pixel, so the reference byte is
            // compared directly, with no bit unpacking.
            for (int row = 0; row < glyph.height; ++row)
                for (int col = 0; col < glyph.width; ++col)
                    ASSERT_EQ(pixels[glyph.page][(glyph.y + row) * pageWidth + glyph.x + col] >> 24,
                              bitmap.buffer[row * bitmap.pitch + col])
                        << c.name << " U+" << std::hex << codePoint << " at " << col << "," << row;
        }
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
}

// One build as the game's font instance makes it: the records, then the pages drawn from them.
struct SBuiltFont {
    bool built = false;
    SRasterizedFont font;
    std::vector<std::vector<std::uint32_t>> pixels;
};

SBuiltFont BuildFont(const std::string& source, int genSize, const std::vector<std::uint32_t>& set,
                     bool nonPowerOfTwo) {
    SBuiltFont out;
    // Pages are drawn only if the records were built; after a failure pixels stays empty and built
    // is false.
    out.built = RasterizeGlyphs(source, genSize, set, nonPowerOfTwo, out.font) &&
                RenderGlyphPages(source, out.font, out.pixels);
    return out;
}

// Byte for byte: metrics, page sizes, every record and every page pixel.
bool SameBuild(const SBuiltFont& a, const SBuiltFont& b) {
    const auto sameMetrics = [](const SCacheMetrics& x, const SCacheMetrics& y) {
        return x.ascender == y.ascender && x.descender == y.descender && x.lineHeight == y.lineHeight &&
               x.maxTop == y.maxTop && x.minBottom == y.minBottom;
    };
    // Comparing the counts first is what allows the loops below to walk both fonts in step,
    // checking the bounds of a alone.
    if (a.built != b.built || a.font.genSize != b.font.genSize || !sameMetrics(a.font.metrics, b.font.metrics) ||
        a.font.pages.size() != b.font.pages.size() || a.font.glyphs.size() != b.font.glyphs.size() ||
        a.pixels != b.pixels)
        return false;
    for (std::size_t i = 0; i < a.font.pages.size(); ++i)
        if (a.font.pages[i].width != b.font.pages[i].width || a.font.pages[i].height != b.font.pages[i].height)
            return false;
    // memcmp looks at the raw bytes of the records, so any padding inside SGlyphInfo has to match
    // as well.
    for (auto ia = a.font.glyphs.begin(), ib = b.font.glyphs.begin(); ia != a.font.glyphs.end(); ++ia, ++ib)
        if (ia->first != ib->first || std::memcmp(&ia->second, &ib->second, sizeof(SGlyphInfo)) != 0) return false;
    return true;
}

// Leaves the memo on whatever its state was before, which suits tests that run with it on; a
// caller that needs it off must switch it off again.
SBuiltFont BuildWithoutMemo(const std::string& source, int genSize, const std::vector<std::uint32_t>& set,
                            bool nonPowerOfTwo) {
    SetGlyphPageMemo(false);
    SBuiltFont built = BuildFont(source, genSize, set, nonPowerOfTwo);
    SetGlyphPageMemo(true);
    return built;
}

// What these fonts were before each glyph was rendered once for a whole build (it had been
// rendered three times: twice measuring, once drawing its page): a hash of every record, the
// metrics, the page sizes and every page pixel, built with the memo off.
std::uint64_t BuildHash(const SBuiltFont& built) {
    std::uint64_t hash = 14695981039346656037ull;
    // Every byte is xored in before a multiplication, so the result depends on the order of the
    // data and not just on its content. Unsigned overflow simply wraps.
    const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    const SCacheMetrics& m = built.font.metrics;
    // The values are copied into a plain int array, with built as 0 or 1, so that no padding
    // between fields gets into the hash.
    const int head[] = {built.built, built.font.genSize, m.ascender, m.descender, m.lineHeight, m.maxTop, m.minBottom};
    mix(head, sizeof(head));
    for (const SGlyphPageSize& page : built.font.pages) mix(&page, sizeof(page));
    // Key and record are mixed separately, which keeps padding between the two members of the
    // map's pair out of the hash. The record goes in as raw bytes, so a change to the layout of
    // SGlyphInfo changes the hash even if the font looks the same.
    for (const auto& [codePoint, glyph] : built.font.glyphs) {
        mix(&codePoint, sizeof(codePoint));
        mix(&glyph, sizeof(glyph));
    }
    for (const auto& page : built.pixels) {
        // The length goes in before the pixels, so moving a pixel from the end of one page to the
        // start of the next changes the hash. Its fixed 64-bit type keeps the width of size_t out
        // of the result.
        const std::uint64_t size = page.size();
        mix(&size, sizeof(size));
        mix(page.data(), page.size() * sizeof(std::uint32_t));
    }
    return hash;
}

TEST_F(DejaVuFace, FontsAreBuiltAsBefore) {
    std::vector<std::uint32_t> wide = LatinSet();
    // Adds the 144 code points from 0x370 to 0x3FF to the 320 of the Latin set.
    for (std::uint32_t c = 0x370; c < 0x400; ++c) wide.push_back(c);
    struct Case {
        const char* source;
        int genSize;
        // Held by reference, so latin and wide have to outlive the table and must not be changed
        // after it is made.
        const std::vector<std::uint32_t>& set;
        bool nonPowerOfTwo;
        std::uint64_t hash;
    };
    const std::vector<std::uint32_t> latin = LatinSet();
    // The hashes hold for the exact output of FreeType on the installed DejaVu files, so a
    // different version of either can change them with no change to the builder.
    const Case cases[] = {{"DejaVuSans.ttf", 24, latin, false, 16882770382216069353ull},
                          {"DejaVuSans.ttf", 7, latin, false, 6837109861060816460ull},
                          {"DejaVuSans-Bold.ttf", 56, latin, true, 15734300837948358502ull},
                          {"DejaVuSerif.ttf", 16, wide, true, 7594882416904677018ull},
                          {"DejaVuSansMono.ttf", 11, wide, false, 15698459264329123377ull}};
    SetGlyphPageMemo(false);
    for (const Case& c : cases) {
        const SBuiltFont built = BuildFont(c.source, c.genSize, c.set, c.nonPowerOfTwo);
        ASSERT_TRUE(built.built) << c.source;
        EXPECT_EQ(BuildHash(built), c.hash) << c.source << " at " << c.genSize;
    }
}

// A build renders each glyph once: the pages are drawn from the bitmaps measuring rendered.
// Pages drawn again (textures built anew), or after the face's bytes changed, render anew.
TEST(GlyphRenders, ABuildRendersEachGlyphOnceAndItsPagesAreThoseRenderedAnew) {
    Velto::Test::TempDir dir;
    const std::string sans = Velto::Test::ReadFileBytes(std::string(kDejaVuFolder) + "/DejaVuSans.ttf");
    const std::string serif = Velto::Test::ReadFileBytes(std::string(kDejaVuFolder) + "/DejaVuSerif.ttf");
    if (sans.empty() || serif.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Velto::Test::ScopedFolderAccess access(dir.Path());
    Velto::Test::WriteFileBytes(dir.File("face.ttf"), sans);
    // With the memo on, a build could be served without rendering and the counts below would mean
    // nothing.
    SetGlyphPageMemo(false);
    std::vector<std::uint32_t> set = LatinSet();
    set.push_back('A'); // asked twice
    std::size_t inFace = 0;
    {
        SReference reference(24);
        // Counts the characters of the set that the face has; FT_Get_Char_Index gives 0 for one it
        // lacks. LatinSet() is counted rather than set, so the repeated 'A' adds nothing and a
        // build that rendered it twice would exceed the count.
        for (std::uint32_t c : LatinSet()) inFace += FT_Get_Char_Index(reference.face, c) != 0;
    }
    ASSERT_GT(inFace, 300u);
    for (const int genSize : {24, 7}) {
        std::size_t before = GlyphsRendered();
        SRasterizedFont font;
        ASSERT_TRUE(RasterizeGlyphs("face.ttf", genSize, set, false, font));
        ASSERT_NE(font.bitmaps, nullptr);
        // The copy is made before the pages are drawn, because drawing drops the bitmaps from the
        // font it is given. With its own pointer reset, the copy has the records alone and must
        // render again.
        SRasterizedFont again = font;
        again.bitmaps.reset();
        std::vector<std::vector<std::uint32_t>> pixels;
        ASSERT_TRUE(RenderGlyphPages("face.ttf", font, pixels));
        // Covers measuring and drawing together: one render per character in the face means that
        // drawing added none.
        EXPECT_EQ(GlyphsRendered() - before, inFace) << genSize;
        EXPECT_EQ(font.bitmaps, nullptr) << "the bitmaps are kept only until the pages are drawn";
        before = GlyphsRendered();
        std::vector<std::vector<std::uint32_t>> anew;
        ASSERT_TRUE(RenderGlyphPages("face.ttf", again, anew));
        EXPECT_GT(GlyphsRendered() - before, 300u) << genSize;
        ASSERT_FALSE(pixels.empty());
        EXPECT_TRUE(pixels == anew) << genSize;
    }
    // Measured from one face, drawn after the file became another: drawn from the file's
    // bytes, as rendering the pages anew draws them.
    SRasterizedFont font;
    ASSERT_TRUE(RasterizeGlyphs("face.ttf", 16, set, true, font));
    // RenderGlyphPages changes the font passed to it, so each of the three drawings gets a font of
    // its own.
    SRasterizedFont records = font;
    records.bitmaps.reset();
    SRasterizedFont recordsAgain = records;
    // From here font still carries bitmaps of the first face while the file holds the second. If
    // those bitmaps were used, changed would differ from anew, which has none to draw from.
    Velto::Test::WriteFileBytes(dir.File("face.ttf"), serif);
    std::vector<std::vector<std::uint32_t>> changed;
    ASSERT_TRUE(RenderGlyphPages("face.ttf", font, changed));
    std::vector<std::vector<std::uint32_t>> anew;
    ASSERT_TRUE(RenderGlyphPages("face.ttf", records, anew));
    EXPECT_TRUE(changed == anew);
    Velto::Test::WriteFileBytes(dir.File("face.ttf"), sans);
    std::vector<std::vector<std::uint32_t>> first;
    // Shows that the two faces really give different pages for these records; otherwise the
    // equality above would hold even for stale bitmaps.
    ASSERT_TRUE(RenderGlyphPages("face.ttf", recordsAgain, first));
    EXPECT_FALSE(first == changed) << "the other face must show in the pages";
}

// The memo is the process's: each case writes faces of its own into a folder of its own, and
// what earlier cases left in the memo must not change what it gets.
class GlyphPageMemo : public ::testing::Test {
protected:
    void SetUp() override {
        sans_ = Velto::Test::ReadFileBytes(std::string(kDejaVuFolder) + "/DejaVuSans.ttf");
        serif_ = Velto::Test::ReadFileBytes(std::string(kDejaVuFolder) + "/DejaVuSerif.ttf");
        if (sans_.empty() || serif_.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        SetGlyphPageMemo(true);
    }
    // The switch outlives the fixture, so it is turned off for whatever test runs next.
    void TearDown() override { SetGlyphPageMemo(false); }

    void WriteFace(const std::string& bytes) { Velto::Test::WriteFileBytes(dir_.File("face.ttf"), bytes); }

    std::string sans_;
    std::string serif_;
    Velto::Test::TempDir dir_;
    // Declared after dir_ because it is initialised from its path; members are destroyed in
    // reverse, so the access also ends before the folder object does.
    Velto::Test::ScopedFolderAccess access_{dir_.Path()};
};

TEST_F(GlyphPageMemo, AFontBuiltAgainIsTheFontBuiltWithoutIt) {
    WriteFace(sans_);
    std::vector<std::uint32_t> digits;
    for (std::uint32_t c = '0'; c <= '9'; ++c) digits.push_back(c);
    struct Case {
        const char* name;
        int genSize;
        std::vector<std::uint32_t> set;
        bool nonPowerOfTwo;
    };
    const Case cases[] = {{"latin with a missing character", 24, LatinSet(), false},
                          {"the same on pages of any width", 24, LatinSet(), true},
                          {"one-bit coverage", 7, LatinSet(), false},
                          {"another size", 56, LatinSet(), false},
                          {"fewer characters", 24, digits, false}};
    for (const Case& c : cases) {
        const SBuiltFont plain = BuildWithoutMemo("face.ttf", c.genSize, c.set, c.nonPowerOfTwo);
        ASSERT_TRUE(plain.built) << c.name;
        // Read after the plain build and compared as a difference, since earlier cases have
        // already raised the counter.
        const std::size_t served = GlyphPageMemoHits();
        // The cases share one face, and several also share the size 24. The first build of each
        // must still miss: a hit there would take the total past served + 2, so the character set
        // and the page flag must tell entries apart.
        const SBuiltFont first = BuildFont("face.ttf", c.genSize, c.set, c.nonPowerOfTwo);
        const SBuiltFont again = BuildFont("face.ttf", c.genSize, c.set, c.nonPowerOfTwo);
        EXPECT_TRUE(SameBuild(first, plain)) << c.name;
        EXPECT_TRUE(SameBuild(again, plain)) << c.name;
        // The records and the pages of the second build both came from the memo.
        EXPECT_EQ(GlyphPageMemoHits(), served + 2) << c.name;
    }
}

TEST_F(GlyphPageMemo, AFaceWhoseBytesChangedIsBuiltFromItsNewBytes) {
    const std::vector<std::uint32_t> set = LatinSet();
    WriteFace(sans_);
    // Puts the first face's font through the memo, so a later build under the same name and size
    // could wrongly be given it.
    const SBuiltFont before = BuildFont("face.ttf", 16, set, true);
    ASSERT_TRUE(before.built);
    // The hinting program ends the file: zeroed (a run of instructions that do nothing) or cut,
    // the face still reads and 'g' comes out a row taller.
    std::string zeroedTail = sans_;
    // The file keeps its length, so a memo that told faces apart by name and size alone would
    // return the old font here.
    std::fill(zeroedTail.end() - 1000, zeroedTail.end(), '\0');
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"another face under the same name", serif_},
                          {"the hinting program's end zeroed, the size kept", zeroedTail},
                          {"the hinting program cut short", sans_.substr(0, sans_.size() - 1000)}};
    for (const Case& c : cases) {
        WriteFace(c.bytes);
        const SBuiltFont plain = BuildWithoutMemo("face.ttf", 16, set, true);
        ASSERT_TRUE(plain.built) << c.name;
        // A precondition of the check that follows: if both faces gave the same font, a stale
        // answer from the memo would go unnoticed.
        ASSERT_FALSE(SameBuild(plain, before)) << c.name << ": the change must show in the font";
        EXPECT_TRUE(SameBuild(BuildFont("face.ttf", 16, set, true), plain)) << c.name;
        // Back to the first bytes, the first font again.
        WriteFace(sans_);
        EXPECT_TRUE(SameBuild(BuildFont("face.ttf", 16, set, true), before)) << c.name;
    }
}

} // namespace
} // namespace Velto
