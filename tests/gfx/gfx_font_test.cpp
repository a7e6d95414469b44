#include "gfx/gfx_font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "Source/LowLevel/renderer_resources.h"
#include "core/async_task.h"
#include "gfx/gfx_fixture.h"
#include "gfx/font_fixture.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

TEST(Utf8CountRangeTest, LeadBytesCountTheirSequenceOthersCountOne) {
    const struct {
        const char* text;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"AB", 2},
        {"\xC3\xA9t\xC3\xA9", 3},               // été
        {"\xE2\x80\x99", 1},                     // right single quotation mark
        {"\xF0\x9F\x98\x80!", 2},                // an emoji and a mark
        {"\x80\xBF", 2},                         // stray continuation bytes
        {"\xFF\xFE", 2},                         // never lead bytes
        {"a\xE2\x80", 2},                        // a sequence cut by the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8CountRange(c.text, c.text + std::strlen(c.text)), c.count) << c.text;
}

using FontManagerTest = FontFixture;

TEST_F(FontManagerTest, DefinitionsWithOneKeyShareOneCacheAndScaleItsMetrics) {
    const auto body = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont("Body"));
    const auto large = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont("LARGE"));
    ASSERT_TRUE(body);
    ASSERT_TRUE(large);
    EXPECT_EQ(body->GetName(), "body");
    EXPECT_EQ(body->GetInstance(), large->GetInstance());
    ASSERT_EQ(Fonts().GetInstances().size(), 1u);
    EXPECT_EQ(body->GetInstance()->GetKey(), "DEJAVUSANS_TTF_24");
    EXPECT_EQ(body->GetInstance()->UseCount(), 1);

    const SCacheMetrics& cache = body->GetInstance()->GetMetrics();
    // Rounding adds a half and truncates toward zero, so negative metrics move up one.
    EXPECT_EQ(body->GetTop(), cache.ascender);
    EXPECT_EQ(body->GetFullHeight(), cache.ascender - (cache.descender + 1));
    EXPECT_EQ(body->GetInkHeight(), cache.maxTop - (cache.minBottom + 1));
    EXPECT_EQ(large->GetSize(), 36);
    EXPECT_EQ(large->GetGenSize(), 24);
    EXPECT_EQ(large->GetBaselineOffset(), RoundFontMetric(4.5f));
    EXPECT_EQ(large->GetTop(), RoundFontMetric(cache.ascender * 1.5f) - large->GetBaselineOffset());
    EXPECT_EQ(large->GetBottom(), large->GetBaselineOffset() + RoundFontMetric(cache.descender * 1.5f));
    EXPECT_EQ(large->GetLineHeight(), RoundFontMetric(cache.lineHeight * 1.5f));
    EXPECT_TRUE(large->HasShadow());
    EXPECT_FALSE(body->HasShadow());
    // Shadow alpha 0.5 times the tint's 0.5; blue 0.5 truncated.
    EXPECT_EQ(large->GetShadowColorPacked({1, 1, 1, 0.5f}), 0x3F00007Fu);
}

TEST_F(FontManagerTest, MeasuringScalesAdvancesAndExtremes) {
    const auto body = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont("body"));
    const auto large = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont("large"));
    ASSERT_TRUE(body && large);
    float top = -1, bottom = 1;
    EXPECT_EQ(body->MeasureText(0, "Ag", &top, &bottom), 0.0f);
    EXPECT_EQ(top, 0.0f);
    EXPECT_EQ(bottom, 0.0f);

    const SGlyphInfo& a = body->GetGlyph('A');
    const SGlyphInfo& g = body->GetGlyph('g');
    EXPECT_EQ(body->MeasureString("Ag", &top, &bottom), static_cast<float>(a.advance + g.advance));
    EXPECT_EQ(top, static_cast<float>(std::max(a.top, g.top)));
    EXPECT_EQ(bottom, static_cast<float>(g.top - g.height));
    EXPECT_EQ(large->MeasureString("Ag", &top, &bottom), 1.5f * static_cast<float>(a.advance + g.advance));
    EXPECT_EQ(bottom, 1.5f * static_cast<float>(g.top - g.height));
    // Only the first count characters; the no-break space measures as a space.
    EXPECT_EQ(body->MeasureText(1, "Ag", nullptr, nullptr), static_cast<float>(a.advance));
    EXPECT_EQ(body->MeasureString("\xC2\xA0", nullptr, nullptr), body->MeasureString(" ", nullptr, nullptr));
    // A character outside the set measures as the default box.
    EXPECT_EQ(body->MeasureString("\xE4\xB8\xAD", nullptr, nullptr),
              static_cast<float>(body->GetInstance()->GetGlyph(0x4E2D).advance));
    EXPECT_EQ(body->GetGlyph(0x4E2D).page, body->GetPageCount());

    float offsets[3] = {}, advances[3] = {};
    large->GetAdvances("A\xC3\xA9g", 3, offsets, advances);
    EXPECT_EQ(advances[0], 1.5f * a.advance);
    EXPECT_EQ(offsets[1], 1.5f * a.advance);
    EXPECT_EQ(offsets[2], offsets[1] + advances[1]);
    EXPECT_EQ(advances[2], 1.5f * g.advance);
    large->GetAdvances("AB", 2, nullptr, advances); // offsets may be absent
}

TEST_F(FontManagerTest, MissingDefinitionGivesNoneAndStoresNothing) {
    EXPECT_EQ(renderer_->GetFont("nothing"), nullptr);
    EXPECT_EQ(Fonts().GetCount(), 0u);
    EXPECT_TRUE(Fonts().GetInstances().empty());
}

TEST_F(FontManagerTest, AFailedCacheStaysFailedUntilItsKeyIsReleased) {
    // Not dynamic and no description file: the cache is stored, not ready.
    EXPECT_EQ(renderer_->GetFont("fixed"), nullptr);
    ASSERT_EQ(Fonts().GetInstances().count("DEJAVUSANS_TTF_24"), 1u);
    EXPECT_FALSE(Fonts().GetInstances().at("DEJAVUSANS_TTF_24")->IsReady());
    // The dynamic definition with the same key meets the failed cache.
    EXPECT_EQ(renderer_->GetFont("body"), nullptr);
    Fonts().ReleaseFontInstance("DEJAVUSANS_TTF_24");
    EXPECT_TRUE(Fonts().GetInstances().empty());
    EXPECT_TRUE(renderer_->GetFont("body"));
    Fonts().ReleaseFontInstance("NO_SUCH_KEY"); // nothing to release
}

TEST_F(FontManagerTest, EditorModeAndTheNoDescriptionsFlagBuildFromTheFace) {
    core_.editorModeListeners = true;
    EXPECT_TRUE(renderer_->GetFont("fixed"));
    Fonts().ReleaseFontInstance("DEJAVUSANS_TTF_24");
    core_.editorModeListeners = false;
    // The debug flags outlive the renderer.
    renderer_->EnableFlags(0x8000);
    auto& definition = core_.fontDefinitions["fixed2"] = core_.fontDefinitions["fixed"];
    definition.gensize = 25;
    EXPECT_TRUE(renderer_->GetFont("fixed2"));
    renderer_->DisableFlags(0x8000);
}

TEST_F(FontManagerTest, PageTexturesLiveWhileTheFontHasAUsageHandle) {
    const auto body = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont("body"));
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->HoldsTextures());
    EXPECT_EQ(body->GetPageTexture(0), nullptr);
    {
        const auto handle = renderer_->GetFontHandle("body");
        ASSERT_EQ(handle, body);
        EXPECT_TRUE(body->HoldsTextures());
        EXPECT_TRUE(body->GetPageTexture(0));
        // A second definition on the same cache shares its textures.
        const auto large = renderer_->GetFontHandle("large");
        EXPECT_EQ(large->GetPageTexture(0), body->GetPageTexture(0));
    }
    EXPECT_FALSE(body->HoldsTextures());
    EXPECT_EQ(body->GetPageTexture(0), nullptr);
}

// Fonts prepared ahead on a worker are taken as they are at first use: no face is opened
// then, and the records are those of a font built at first use. A cache prepared before the
// texts' characters changed is built again with them. With background work inline nothing is
// prepared.
TEST_F(FontManagerTest, FontsPreparedAheadNeedNoFaceAtFirstUseUnlessTheCharactersChanged) {
    const auto builtAtFirstUse = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont("large"));
    ASSERT_TRUE(builtAtFirstUse);

    MakeRenderer(0, false, &core_);
    access_.Access().opens = 0;
    SetBackgroundWorkInline(true);
    renderer_->PrepareFonts();
    SetBackgroundWorkInline(false);
    EXPECT_EQ(access_.Access().opens, 0) << "prepared while background work runs inline";

    MakeRenderer(0, false, &core_);
    renderer_->PrepareFonts();
    Fonts().WaitForPreparedFonts();
    const int opensBeforeUse = access_.Access().opens;
    EXPECT_GT(opensBeforeUse, 0);
    const auto body = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont("body"));
    ASSERT_TRUE(body);
    const auto handle = renderer_->GetFontHandle("large");
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->GetPageTexture(0));
    EXPECT_EQ(access_.Access().opens, opensBeforeUse) << "a face was read at first use";
    EXPECT_EQ(handle->GetInstance(), body->GetInstance());
    const SCacheMetrics& prepared = body->GetInstance()->GetMetrics();
    const SCacheMetrics& built = builtAtFirstUse->GetInstance()->GetMetrics();
    EXPECT_EQ(std::tie(prepared.ascender, prepared.descender, prepared.lineHeight, prepared.maxTop, prepared.minBottom),
              std::tie(built.ascender, built.descender, built.lineHeight, built.maxTop, built.minBottom));
    for (std::uint32_t c : core_.fontCharacters) {
        const SGlyphInfo& a = body->GetGlyph(c);
        const SGlyphInfo& b = builtAtFirstUse->GetGlyph(c);
        EXPECT_EQ(std::tie(a.x, a.y, a.width, a.height, a.left, a.top, a.advance, a.page),
                  std::tie(b.x, b.y, b.width, b.height, b.left, b.top, b.advance, b.page))
            << "U+" << std::hex << c;
    }

    MakeRenderer(0, false, &core_);
    renderer_->PrepareFonts();
    Fonts().WaitForPreparedFonts();
    core_.fontCharacters.push_back(0xE9);
    access_.Access().opens = 0;
    const auto changed = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont("body"));
    ASSERT_TRUE(changed);
    EXPECT_GT(access_.Access().opens, 0) << "the prepared cache lacks the new character";
    EXPECT_EQ(changed->GetInstance()->GetGlyphs().count(0xE9), 1u);
}

// One key, a dynamic and a non-dynamic definition: whichever is asked first decides the shared
// cache (none for the non-dynamic one, with no description file), and a cache prepared on a
// worker from whichever the core lists first gives exactly that.
TEST_F(FontManagerTest, APreparedCacheIsDecidedByTheDefinitionAskedFirst) {
    struct Case {
        const char* dynamicName;
        const char* fixedName;
        bool dynamicFirst;
    } cases[] = {
        {"a_dynamic", "b_fixed", true},
        {"a_dynamic", "b_fixed", false},
        {"b_dynamic", "a_fixed", true},
        {"b_dynamic", "a_fixed", false},
    };
    const SFontDefinition dynamic = core_.fontDefinitions["body"];
    const SFontDefinition fixed = core_.fontDefinitions["fixed"];
    for (const Case& c : cases) {
        core_.fontDefinitions.clear();
        core_.fontDefinitions[c.dynamicName] = dynamic;
        core_.fontDefinitions[c.fixedName] = fixed;
        const std::string first = c.dynamicFirst ? c.dynamicName : c.fixedName;
        const std::string second = c.dynamicFirst ? c.fixedName : c.dynamicName;
        const std::string label = first + " asked first, " + c.dynamicName + " and " + c.fixedName + " defined";
        for (const bool prepared : {false, true}) {
            MakeRenderer(0, false, &core_);
            if (prepared) {
                renderer_->PrepareFonts();
                Fonts().WaitForPreparedFonts();
            }
            const auto firstFont = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont(first));
            const auto secondFont = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont(second));
            EXPECT_EQ(firstFont != nullptr, c.dynamicFirst) << label << (prepared ? ", prepared" : "");
            EXPECT_EQ(secondFont != nullptr, c.dynamicFirst) << label << (prepared ? ", prepared" : "");
            if (firstFont && secondFont) {
                EXPECT_EQ(firstFont->GetInstance(), secondFont->GetInstance()) << label;
                EXPECT_EQ(firstFont->GetInstance()->GetGlyphs().count(0x2019), 1u) << label;
            }
        }
    }
}

TEST_F(FontManagerTest, RefreshReloadsOnlyFontsInUseWhoseDefinitionChanged) {
    const auto handle = renderer_->GetFontHandle("large");
    const auto idle = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont("body"));
    ASSERT_TRUE(handle && idle);
    const auto oldCache = handle->GetInstance();
    EXPECT_FALSE(handle->DefinitionChanged());
    EXPECT_TRUE(renderer_->RefreshFonts());
    EXPECT_EQ(handle->GetInstance(), oldCache);

    // Size only: the same key, so the cache released and built again is a fresh one.
    core_.fontDefinitions["large"].size = 48;
    core_.fontDefinitions["body"].size = 12;
    EXPECT_TRUE(handle->DefinitionChanged());
    EXPECT_TRUE(renderer_->RefreshFonts());
    EXPECT_EQ(handle->GetSize(), 48);
    EXPECT_NE(handle->GetInstance(), oldCache);
    EXPECT_TRUE(handle->HoldsTextures());
    EXPECT_TRUE(handle->GetPageTexture(0));
    EXPECT_EQ(handle->GetTop(), RoundFontMetric(oldCache->GetMetrics().ascender * 2.0f) - RoundFontMetric(6.0f));
    // The idle font kept its definition and its cache.
    EXPECT_EQ(idle->GetSize(), 24);
    EXPECT_EQ(idle->GetInstance(), oldCache);

    // A new source gives a new key.
    core_.fontDefinitions["large"].source = "DejaVuSans-Bold.ttf";
    EXPECT_TRUE(handle->DefinitionChanged());
    EXPECT_TRUE(handle->Reload());
    EXPECT_EQ(handle->GetInstance()->GetKey(), "DEJAVUSANS-BOLD_TTF_24");
    // A source that cannot be read keeps the cache the font has, and its pages.
    const auto boldCache = handle->GetInstance();
    core_.fontDefinitions["large"].source = "missing.ttf";
    EXPECT_TRUE(handle->Reload());
    EXPECT_EQ(handle->GetInstance(), boldCache);
    EXPECT_TRUE(handle->GetPageTexture(0));
    // An idle font takes no pages when reloaded.
    core_.fontDefinitions["body"].size = 30;
    EXPECT_TRUE(idle->Reload());
    EXPECT_FALSE(idle->HoldsTextures());
    EXPECT_EQ(idle->GetSize(), 30);
    // A definition that went away changes nothing.
    core_.fontDefinitions.erase("large");
    EXPECT_FALSE(handle->DefinitionChanged());
}

TEST_F(FontManagerTest, RendererSwitchRebuildsThePagesOfFontsInUse) {
    const auto handle = renderer_->GetFontHandle("body");
    ASSERT_TRUE(handle && handle->GetPageTexture(0));
    const auto before = handle->GetPageTexture(0);
    ASSERT_TRUE(renderer_->SetRendererType(1));
    EXPECT_TRUE(handle->HoldsTextures());
    ASSERT_TRUE(handle->GetPageTexture(0));
    EXPECT_NE(handle->GetPageTexture(0), before);
    // A font only measured takes no pages with the new renderer.
    SFontDefinition other = core_.fontDefinitions["body"];
    other.gensize = 12;
    core_.fontDefinitions["other"] = other;
    const auto idle = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont("other"));
    ASSERT_TRUE(idle);
    ASSERT_TRUE(renderer_->SetRendererType(2));
    EXPECT_FALSE(idle->HoldsTextures());
    EXPECT_EQ(idle->GetPageTexture(0), nullptr);
    EXPECT_TRUE(handle->HoldsTextures());
}

TEST_F(FontManagerTest, DescriptionFileIsPreferredOutsideTheEditor) {
    TempDir dir;
    std::filesystem::copy_file(std::string(kDejaVuFolder) + "/DejaVuSans.ttf", dir.File("DejaVuSans.ttf"));
    std::string bytes(kDescriptionHeaderSize + kDescriptionRecordSize, '\0');
    bytes[0] = 1;
    bytes.replace(4, 9, "title.png");
    bytes[260] = 24;
    bytes[264] = 20;
    bytes[266] = static_cast<char>(-6);
    bytes[267] = static_cast<char>(0xFF);
    bytes[kDescriptionHeaderSize] = 'A';
    bytes[kDescriptionHeaderSize + 4] = 2;
    bytes[kDescriptionHeaderSize + 4 + 10] = 17; // advance
    WriteFileBytes(dir.File("DEJAVUSANS_TTF_24.desc"), bytes);
    ScopedFolderAccess access(dir.Path());
    const auto fixed = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont("fixed"));
    ASSERT_TRUE(fixed);
    EXPECT_TRUE(fixed->GetInstance()->IsPrerendered());
    EXPECT_EQ(fixed->GetGlyph('A').advance, 17);
    EXPECT_EQ(fixed->GetFullHeight(), 20 - (-6 + 1));
    // The texture name stands where the source does, so the definition counts as changed.
    EXPECT_TRUE(fixed->DefinitionChanged());
}

} // namespace
} // namespace Velto::Test
