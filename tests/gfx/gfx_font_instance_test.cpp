#include "gfx/gfx_font_instance.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Source/LowLevel/renderer_resources.h"
#include "gfx/gfx_fixture.h"
#include "support/gfx_file_access_double.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

const char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu";

class FontInstanceTest : public GfxRendererFixture {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(kDejaVuFolder) + "/DejaVuSans.ttf"))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        MakeRenderer();
    }
};

TEST_F(FontInstanceTest, PageTexturesLiveWhileAHandleDoes) {
    ScopedFolderAccess access(kDejaVuFolder);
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
    EXPECT_EQ(instance.GetPageTexture(0), nullptr);

    {
        auto handle = instance.AcquireTextures();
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
        EXPECT_EQ(box.page, instance.GetPageCount());
        EXPECT_EQ(instance.GetPageTexture(box.page), renderer_->GetDefaultTexture());
        EXPECT_EQ(instance.GetGlyph(0xA0).advance, instance.GetGlyph(' ').advance);
    }
    EXPECT_EQ(instance.GetPageTexture(0), nullptr);
    auto again = instance.AcquireTextures();
    EXPECT_TRUE(instance.GetPageTexture(0));
}

TEST_F(FontInstanceTest, DescriptionFileIsUsedOnlyWhenWhole) {
    TempDir dir;
    ScopedFolderAccess access(dir.Path());
    std::string bytes(kDescriptionHeaderSize + kDescriptionRecordSize, '\0');
    bytes[0] = 1;
    bytes.replace(4, 9, "title.png");
    bytes[260] = 24;
    bytes[264] = 19;
    bytes[266] = static_cast<char>(-5);
    bytes[266 + 1] = static_cast<char>(0xFF);
    bytes[kDescriptionHeaderSize] = 'A';
    bytes[kDescriptionHeaderSize + 4] = 2; // state ready, as stored
    bytes[kDescriptionHeaderSize + 6] = 9; // width
    std::filesystem::create_directories(dir.Path() / "FONTS");
    WriteFileBytes(dir.File("FONTS/TITLE_TTF_24.desc"), bytes);
    WriteFileBytes(dir.File("FONTS/CUT_TTF_24.desc"), bytes.substr(0, bytes.size() - 1));

    CGfxFontInstance whole;
    ASSERT_TRUE(whole.LoadDescription("FONTS/TITLE_TTF_24"));
    EXPECT_TRUE(whole.IsPrerendered());
    EXPECT_EQ(whole.GetSourceName(), "title.png");
    EXPECT_EQ(whole.GetMetrics().descender, -5);
    EXPECT_EQ(whole.GetGlyph('A').state, kGlyphReady);
    EXPECT_EQ(whole.GetGlyph('A').width, 9);
    EXPECT_EQ(whole.GetGlyph('B').page, 1);

    CGfxFontInstance cut;
    EXPECT_FALSE(cut.LoadDescription("FONTS/CUT_TTF_24"));
    EXPECT_FALSE(cut.IsReady());
    CGfxFontInstance none;
    EXPECT_FALSE(none.LoadDescription("FONTS/NONE_TTF_24"));
    EXPECT_FALSE(none.IsReady());
}

} // namespace
} // namespace Velto::Test
