// The text drawable over the recording renderer and DejaVu Sans: ranges and their
// blocks, vertices, batches by glyph page, pixel snapping, the draw's states, lazy
// measuring, font handles and device events.
#include "gfx/text_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gfx/font_fixture.h"
#include "gfx/gfx_scene.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

// Works on the fonts of the base fixture. The tests use body as a plain font, and large as one
// whose glyphs each bring a shadow quad.
class Text2DTest : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one must stop by
        // itself before it uses the renderer.
        if (IsSkipped())
            return;
        scene_ = renderer_->CreateScene2D();
    }
    // Font and text are set before activation, so the drawable becomes active with both known. The
    // scene shares ownership, which keeps a text drawn in later frames even after the test drops
    // its pointer. A font name that is not known still gives a drawable, but one without a font
    // handle.
    std::shared_ptr<CGfxText2D> Make(const std::string& text, const std::string& font = "body") {
        auto drawable = std::dynamic_pointer_cast<CGfxText2D>(renderer_->CreateText2D());
        drawable->SetFont(font);
        drawable->SetText(text);
        drawable->Activate();
        scene_->AddObject(drawable);
        return drawable;
    }
    // Returns the recorder's live log, cleared at the start of each call, so compare an earlier
    // result before drawing again.
    const std::vector<SRecordedIndexedDraw>& DrawFrame() {
        LowLevel().indexedDraws.clear();
        renderer_->AddScene(nullptr, nullptr, scene_);
        renderer_->Update();
        return LowLevel().indexedDraws;
    }

    std::shared_ptr<IGfxScene2D> scene_;
};

// One block holds 20 quads, which makes 80 vertices and 120 indices. The range counts tell what is
// reserved, the built arrays what is filled: 2 quads give 8 and 12. Preparing also has to clear
// both dirty flags.
TEST_F(Text2DTest, TwoCharactersFillEightOfEightyVerticesAndTwelveOfAHundredTwentyIndices) {
    auto text = Make("AB");
    ASSERT_TRUE(text->Prepare(installation_.Latest()));
    EXPECT_EQ(text->GetVertexRange().count, 80);
    EXPECT_EQ(text->GetIndexRange().count, 120);
    ASSERT_EQ(text->GetBuiltVertices().size(), 8u);
    ASSERT_EQ(text->GetBuiltIndices().size(), 12u);
    EXPECT_FALSE(text->GetVertexRange().dirty);
    EXPECT_FALSE(text->GetIndexRange().dirty);

    const auto font = text->GetFontHandle();
    const SGlyphInfo& a = font->GetGlyph('A');
    const SGlyphInfo& b = font->GetGlyph('B');
    // Vertex y grows downwards while a glyph's top is measured upwards from the baseline, so the
    // top is subtracted.
    const int baseline = font->GetUnscaledAscender() - font->GetBaselineOffset();
    const auto& v = text->GetBuiltVertices();
    EXPECT_EQ(v[0].x, static_cast<float>(a.left));
    EXPECT_EQ(v[0].y, static_cast<float>(baseline - a.top));
    // Corners run top-left, top-right, bottom-left, bottom-right, so vertex 3 is the far corner, 1
    // has the right texture edge and 2 the lower one.
    EXPECT_EQ(v[3].x, static_cast<float>(a.left + a.width));
    EXPECT_EQ(v[3].y, static_cast<float>(baseline - a.top + a.height));
    EXPECT_EQ(v[1].u, a.uMax);
    EXPECT_EQ(v[2].v, a.vMax);
    EXPECT_EQ(v[4].x, static_cast<float>(a.advance + b.left)) << "the pen moves by the advance";
    EXPECT_EQ(v[0].diffuse, 0xFFFFFFFFu);
    // The expected indices include the range's offset, because they address the shared buffer and
    // not the text's own first vertex.
    const int q = text->GetVertexRange().offset;
    const std::vector<std::uint16_t> expected = {
        static_cast<std::uint16_t>(q),     static_cast<std::uint16_t>(q + 1), static_cast<std::uint16_t>(q + 2),
        static_cast<std::uint16_t>(q + 1), static_cast<std::uint16_t>(q + 3), static_cast<std::uint16_t>(q + 2),
        static_cast<std::uint16_t>(q + 4), static_cast<std::uint16_t>(q + 5), static_cast<std::uint16_t>(q + 6),
        static_cast<std::uint16_t>(q + 5), static_cast<std::uint16_t>(q + 7), static_cast<std::uint16_t>(q + 6)};
    EXPECT_EQ(text->GetBuiltIndices(), expected);
}

TEST_F(Text2DTest, RangesComeInBlocksOfTwentyQuads) {
    // Capacity is the quad count rounded up to a multiple of 20, and an exact multiple gets no
    // spare block. The large font needs two quads per character: 11 characters make 22 quads and
    // take 40, while 10 make exactly 20. An empty text reserves nothing.
    const struct {
        int characters;
        const char* font;
        int capacity;
    } cases[] = {{0, "body", 0}, {1, "body", 20}, {20, "body", 20}, {21, "body", 40}, {20, "large", 40},
                 {11, "large", 40}, {10, "large", 20}};
    for (const auto& c : cases) {
        auto text = Make(std::string(static_cast<std::size_t>(c.characters), 'x'), c.font);
        EXPECT_EQ(text->GetQuadCapacity(), c.capacity) << c.characters << " " << c.font;
    }
    // A multi-byte character is one quad.
    EXPECT_EQ(Make("\xE2\x80\x99\xC3\xA9")->GetQuadCount(), 2);
}

TEST_F(Text2DTest, ALengthWithinTheBlockKeepsTheRangesAndRefillsThem) {
    auto text = Make("AB");
    text->Prepare(nullptr);
    // Taken by value, since a reference would follow the text's own range and the offset
    // comparison below could not fail.
    const SGfxVertexRange before = text->GetVertexRange();
    // Seven characters still fit the block of 20, so the change marks the range dirty and the next
    // Prepare refills it in place: 7 * 4 = 28 vertices.
    text->SetText("ABCDEFG");
    EXPECT_TRUE(text->GetVertexRange().dirty);
    text->Prepare(nullptr);
    EXPECT_EQ(text->GetVertexRange().offset, before.offset);
    EXPECT_EQ(text->GetBuiltVertices().size(), 28u);

    text->SetText("ABCDEFG");
    text->SetColor(*text->GetColor());
    EXPECT_FALSE(text->GetVertexRange().dirty) << "equal text and colour change nothing";
    EXPECT_FALSE(text->GetIndexRange().dirty);
    // A new colour is stored in the vertices, so it must mark them dirty. The built colour changes
    // only with the next Prepare.
    text->SetColor({1, 0, 0, 1});
    EXPECT_TRUE(text->GetVertexRange().dirty);
    text->Prepare(nullptr);
    EXPECT_EQ(text->GetBuiltVertices()[0].diffuse, 0xFFFF0000u);
}

// Batches are sorted by page and not by the order of the text, so the indices are regrouped while
// the vertices stay in text order. The first character here belongs to the later page, which makes
// the two orders differ.
TEST_F(Text2DTest, OneBatchPerGlyphPageInPageOrder) {
    // The character outside the set is the default box, on the page after the last.
    auto text = Make("\xE4\xB8\xAD" "A");
    text->Prepare(nullptr);
    const auto font = text->GetFontHandle();
    // With one real page, numbered 0, the page after the last is number 1, as the second batch
    // expects.
    ASSERT_EQ(font->GetPageCount(), 1);
    ASSERT_EQ(text->GetBatches().size(), 2u);
    EXPECT_EQ(text->GetBatches()[0].page, 0);
    EXPECT_EQ(text->GetBatches()[0].firstIndex, 0);
    EXPECT_EQ(text->GetBatches()[0].primitiveCount, 2);
    EXPECT_EQ(text->GetBatches()[1].page, 1);
    // The page-0 batch holds one quad, so the next batch starts after its six indices.
    EXPECT_EQ(text->GetBatches()[1].firstIndex, 6);
    // The page-0 batch draws the second quad.
    EXPECT_EQ(text->GetBuiltIndices()[0], text->GetVertexRange().offset + 4);

    const auto& draws = DrawFrame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].primitiveType, PrimTriangleList);
    EXPECT_EQ(draws[0].stages[0].texture, font->GetPageTexture(0)->GetName());
    // No page texture exists for the number after the last, so that batch is drawn with the
    // renderer's default texture.
    EXPECT_EQ(draws[1].stages[0].texture, renderer_->GetDefaultTexture()->GetName());
    EXPECT_EQ(draws[0].indices, std::vector<std::uint16_t>(text->GetBuiltIndices().begin(),
                                                           text->GetBuiltIndices().begin() + 6));
    EXPECT_EQ(draws[0].minIndex, text->GetVertexRange().offset);
    // The vertex count passed is that of the whole reserved range, not of the quads in the batch.
    // Only the start index and the primitive count differ between batches.
    EXPECT_EQ(draws[0].vertexCount, 80);
    EXPECT_EQ(draws[1].startIndex, text->GetIndexRange().offset + 6);
}

// Two characters with shadows make 4 quads, so 16 vertices and 8 triangles. The glyph of A sits
// right after its shadow, and the indices keep that order; otherwise the shadow would cover the
// glyph.
TEST_F(Text2DTest, ShadowQuadsComeFirstAndAreDrawnBeforeTheirGlyphs) {
    auto text = Make("AB", "large");
    text->SetColor({1, 1, 1, 0.5f});
    text->Prepare(nullptr);
    const auto& v = text->GetBuiltVertices();
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(v[0].x, v[4].x + 2.0f);
    EXPECT_EQ(v[0].y, v[4].y + 2.0f);
    EXPECT_EQ(v[0].diffuse, 0x3F00007Fu) << "the shadow's alpha times the text's";
    // White at alpha 0.5 gives 127.5, which is cut down to 0x7F in the top byte.
    EXPECT_EQ(v[4].diffuse, 0x7FFFFFFFu);
    ASSERT_EQ(text->GetBatches().size(), 1u);
    EXPECT_EQ(text->GetBatches()[0].primitiveCount, 8);
    const int q = text->GetVertexRange().offset;
    EXPECT_EQ(text->GetBuiltIndices()[0], q);
    EXPECT_EQ(text->GetBuiltIndices()[6], q + 4);
    EXPECT_EQ(text->GetBuiltIndices()[12], q + 8);
    // The baseline sits at the unscaled ascender less the scaled offset.
    const auto font = text->GetFontHandle();
    EXPECT_EQ(v[4].y, static_cast<float>(font->GetUnscaledAscender() - font->GetBaselineOffset() -
                                         font->GetGlyph('A').top));
}

// The states are first set to values the draw must change, such as alpha test on and blending off,
// so that a missing restore shows up. Draw is called directly, so that nothing else in a frame
// touches the states between setting and checking.
TEST_F(Text2DTest, DrawBlendsByAlphaAndRestoresItsSevenStates) {
    auto text = Make("Hi");
    IRenderer& low = LowLevel();
    low.EnableAlphaTest(true);
    low.EnableAlphaBlend(false);
    low.SetSrcBlend(BlendOne);
    low.SetDstBlend(BlendZero);
    low.SetColorArg(0, 0, ArgDiffuse);
    low.SetColorOp(0, StageSelectArg1);
    low.SetStageConstColor(0, {0.25f, 0.5f, 0.75f, 1});
    // Draw uses what Prepare has built, so this call has to come first when no frame runs the two
    // steps.
    text->Prepare(nullptr);
    LowLevel().indexedDraws.clear();
    ASSERT_TRUE(text->Draw(installation_.Latest()));
    ASSERT_EQ(LowLevel().indexedDraws.size(), 1u);
    const SRecordedIndexedDraw& draw = LowLevel().indexedDraws[0];
    // The recorded draw holds the states as they were at the moment of drawing; the checks on low
    // further down read what is left afterwards.
    EXPECT_EQ(draw.srcBlend, BlendSrcAlpha);
    EXPECT_EQ(draw.dstBlend, BlendInvSrcAlpha);
    EXPECT_FALSE(draw.alphaTest);
    EXPECT_TRUE(draw.alphaBlend);
    EXPECT_TRUE(low.IsAlphaTestEnabled());
    EXPECT_FALSE(low.IsAlphaBlendEnabled());
    EXPECT_EQ(low.GetSrcBlend(), BlendOne);
    EXPECT_EQ(low.GetDstBlend(), BlendZero);
    EXPECT_EQ(low.GetColorArg(0, 0), ArgDiffuse);
    EXPECT_EQ(low.GetColorOp(0), StageSelectArg1);
    EXPECT_EQ(low.GetStageConstColor(0).g, 0.5f);
}

// Nothing to draw counts as success: both Prepare and Draw return true although no range exists.
TEST_F(Text2DTest, EmptyTextDrawsNothingAndSucceeds) {
    auto text = Make("");
    EXPECT_TRUE(text->Prepare(nullptr));
    EXPECT_FALSE(text->GetVertexRange().IsValid());
    EXPECT_TRUE(text->Draw(installation_.Latest()));
    EXPECT_TRUE(DrawFrame().empty());
}

// A missing font makes Draw return false, unlike an empty text.
TEST_F(Text2DTest, WithoutAFontNothingIsDrawnAndMetricsAreZero) {
    auto text = Make("AB", "no such font");
    EXPECT_FALSE(text->GetFontHandle());
    text->Prepare(nullptr);
    EXPECT_FALSE(text->Draw(installation_.Latest()));
    EXPECT_EQ(text->GetWidth(), 0.0f);
    // Asking for the width does not clear the flag when there was no font to measure with, so the
    // zero is not kept as a finished measurement.
    EXPECT_TRUE(text->IsMeasureDirty());
    EXPECT_EQ(text->GetFontHeight(), 0.0f);
    EXPECT_EQ(text->GetLineHeight(), 0.0f);
    EXPECT_EQ(text->GetFont(), nullptr);
}

// The text is neither activated nor added to a scene, so the measuring has to find the font by its
// name alone.
TEST_F(Text2DTest, MeasuringIsLazyAndWorksWithoutAHandle) {
    auto text = std::dynamic_pointer_cast<CGfxText2D>(renderer_->CreateText2D());
    text->SetFont("large");
    text->SetText("Ag");
    EXPECT_FALSE(text->GetFontHandle()) << "inactive: only the name changes";
    const auto font = std::dynamic_pointer_cast<CGfxFont>(renderer_->GetFont("large"));
    float top = 0, bottom = 0;
    const float width = font->MeasureString("Ag", &top, &bottom);
    EXPECT_EQ(text->GetWidth(), width);
    EXPECT_EQ(text->GetTextTop(), top);
    EXPECT_EQ(text->GetTextBottom(), bottom);
    // Top and bottom are measured upwards, so the height is top minus bottom, the reverse of the
    // vertices' y.
    EXPECT_EQ(text->GetTextHeight(), top - bottom);
    EXPECT_FALSE(text->IsMeasureDirty());
    EXPECT_EQ(text->GetFontHeight(), static_cast<float>(font->GetFullHeight()));
    EXPECT_EQ(text->GetFontTop(), static_cast<float>(font->GetTop()));
    EXPECT_EQ(text->GetFontBottom(), static_cast<float>(font->GetBottom()));
    // Width and height need only the glyph metrics, so a layout can be measured before any texture
    // is loaded.
    EXPECT_FALSE(font->HoldsTextures()) << "measuring loads no pages";
}

TEST_F(Text2DTest, TheFontHandleIsReplacedOnlyWhileActive) {
    auto text = Make("AB");
    // Not a copy of the handle, which would keep the pages.
    CGfxFont* const body = text->GetFontHandle().get();
    ASSERT_TRUE(body);
    // Deactivation frees the ranges but keeps the font handle. The name set while inactive is only
    // stored.
    text->Deactivate();
    EXPECT_FALSE(text->GetVertexRange().IsValid());
    text->SetFont("large");
    EXPECT_EQ(text->GetFontHandle().get(), body);
    text->Activate();
    EXPECT_EQ(text->GetFontHandle().get(), body) << "a held handle stays at activation";
    // The stored name is already large, set while inactive. Going to body and back makes a real
    // change of name while the text is active, and that replaces the handle.
    text->SetFont("body");
    text->SetFont("large");
    EXPECT_EQ(text->GetFontHandle()->GetName(), "large");
    // The raw pointer is read after the text has let go of the font, so this check relies on the
    // font object outliving the text's handle. Only its textures are dropped.
    EXPECT_FALSE(body->HoldsTextures()) << "the last handle of the old font is gone";
}

// Indices have 16 bits, so a text whose vertices would pass that reach gets no range at all, and
// Draw reports failure instead of showing a part of it.
TEST_F(Text2DTest, TextsPastSixteenBitIndicesDrawNothing) {
    auto longest = Make(std::string(kMaxTextQuads, 'i'));
    longest->Prepare(nullptr);
    EXPECT_TRUE(longest->GetVertexRange().IsValid());
    // The range is exactly one full buffer, so rounding up to blocks of 20 quads must stop at the
    // buffer's limit.
    EXPECT_EQ(longest->GetVertexRange().count, kMaxVerticesPerBuffer);
    longest->Deactivate();

    auto tooLong = Make(std::string(kMaxTextQuads + 1, 'i'));
    tooLong->Prepare(nullptr);
    EXPECT_FALSE(tooLong->GetVertexRange().IsValid());
    EXPECT_FALSE(tooLong->Draw(installation_.Latest()));
    // Shadows double the quads: 8192 characters make 16384 quads and are refused, while 8191 make
    // 16382. Rounded up to a block those would be 16400 quads or 65600 vertices, too many for 16
    // bits, so the last block has to be cut short.
    auto shadowed = Make(std::string(8192, 'i'), "large");
    shadowed->Prepare(nullptr);
    EXPECT_FALSE(shadowed->GetVertexRange().IsValid());
    // The same drawable recovers once its text is short enough; it need not be activated again.
    shadowed->SetText(std::string(8191, 'i'));
    shadowed->Prepare(nullptr);
    EXPECT_TRUE(shadowed->GetVertexRange().IsValid());
    for (const std::uint16_t index : shadowed->GetBuiltIndices())
        ASSERT_LT(index, shadowed->GetVertexRange().offset + shadowed->GetVertexRange().count);
}

// The text gets no call of its own after either event, yet it must have a valid range and draw
// again. The page's texture name is looked up anew each time, as the page may have been loaded
// again.
TEST_F(Text2DTest, DeviceEventsRebuildTheRangesAndThePages) {
    auto text = Make("AB");
    ASSERT_EQ(DrawFrame().size(), 1u);
    renderer_->OnRendererEvent(1);
    EXPECT_TRUE(text->GetVertexRange().IsValid());
    const auto& afterReset = DrawFrame();
    ASSERT_EQ(afterReset.size(), 1u);
    EXPECT_EQ(afterReset[0].stages[0].texture, text->GetFontHandle()->GetPageTexture(0)->GetName());

    ASSERT_TRUE(renderer_->SetRendererType(1));
    const auto& afterSwitch = DrawFrame();
    ASSERT_EQ(afterSwitch.size(), 1u);
    EXPECT_EQ(afterSwitch[0].stages[0].texture, text->GetFontHandle()->GetPageTexture(0)->GetName());
    // Two characters of two triangles each: nothing is lost or doubled by the rebuild.
    EXPECT_EQ(afterSwitch[0].primitives, 4);
}

TEST_F(Text2DTest, AStoredPageIndexNoPageHasDrawsWithTheDefaultTexture) {
    // A description whose one record names page 7 of a cache that has one page.
    TempDir dir;
    std::string bytes(kDescriptionHeaderSize + kDescriptionRecordSize, '\0');
    bytes[0] = 1;
    bytes.replace(4, 9, "title.png");
    bytes[260] = 24;
    bytes[264] = 20;
    // The record starts right after the header with the character, and the glyph's fields begin
    // four bytes further on, hence the + 4 in the offsets below. Bytes not set here stay zero.
    bytes[kDescriptionHeaderSize] = 'A';
    bytes[kDescriptionHeaderSize + 4] = kGlyphReady;
    bytes[kDescriptionHeaderSize + 4 + 2] = 9;  // width
    bytes[kDescriptionHeaderSize + 4 + 10] = 10; // advance
    bytes[kDescriptionHeaderSize + 4 + 16] = 7;  // page
    // The file must exist before Make, which is where the text gets its font and the stored
    // description is read.
    WriteFileBytes(dir.File("DEJAVUSANS_TTF_24.desc"), bytes);
    // Declared after the folder, so the access ends before the folder object is destroyed.
    ScopedFolderAccess access(dir.Path());
    auto text = Make("AA", "fixed");
    ASSERT_TRUE(text->GetFontHandle());
    ASSERT_EQ(text->GetFontHandle()->GetPageCount(), 1);
    text->Prepare(nullptr);
    ASSERT_EQ(text->GetBatches().size(), 1u);
    // The stored 7 becomes 1, the page count, which is the same batch that characters outside the
    // set use. Both letters therefore share one batch, and no lookup is made with the stored
    // number.
    EXPECT_EQ(text->GetBatches()[0].page, 1);
    const auto& draws = DrawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].stages[0].texture, renderer_->GetDefaultTexture()->GetName());
}

Matrix4 Translated(float x, float y) { return Matrix4::MakeTranslation({x, y, 0}); }

// Snapping applies when one texel covers one pixel after sizes, world and view are combined. In
// the other cases the translation has to come back unchanged.
TEST(TextMatrixTest, SnapsWholePixelsOnlyAtOneTexelPerPixel) {
    const Matrix4 view;
    // This is not plain rounding: the step up lies close to a fraction of 0.6. So 0.5 goes to 0
    // and 99.59 to 99, while 10.6 goes to 11. Negative values follow the same rule counted from
    // the whole number below: -1.3 is 0.7 above -2 and goes up to -1, -1.7 is 0.3 above it and
    // goes down.
    const struct {
        float x, y, snappedX, snappedY;
    } translations[] = {{10.45f, 20.7f, 10, 21}, {10.39f, 3.3f, 10, 3}, {10.6f, 0.5f, 11, 0},
                        {-1.3f, -1.7f, -1, -2}, {0.0f, 99.59f, 0, 99}};
    for (const auto& t : translations) {
        const Matrix4 m = ComputeTextMatrix(Translated(t.x, t.y), 24, 24, true, view);
        EXPECT_EQ(m(3, 0), t.snappedX) << t.x;
        EXPECT_EQ(m(3, 1), t.snappedY) << t.y;
    }
    // Off: the matrix as it is.
    EXPECT_EQ(ComputeTextMatrix(Translated(10.45f, 0), 24, 24, false, view)(3, 0), 10.45f);

    // A quarter turn is snapped to the exact matrix.
    const Matrix4 turned = Matrix4::Multiply(Matrix4::MakeRotationZ(std::numbers::pi_v<float> / 2),
                                             Translated(5.2f, 7.8f));
    const Matrix4 snapped = ComputeTextMatrix(turned, 24, 24, true, view);
    // The float cosine of a quarter turn is a tiny number and not zero, so an exact 0 proves that
    // the rotation part was snapped too.
    EXPECT_EQ(snapped(0, 0), 0.0f);
    EXPECT_EQ(std::fabs(snapped(0, 1)), 1.0f);
    EXPECT_EQ(snapped(0, 1), -snapped(1, 0));
    EXPECT_EQ(snapped(1, 1), 0.0f);
    EXPECT_EQ(snapped(3, 0), 5.0f);
    EXPECT_EQ(snapped(3, 1), 8.0f);

    // 45 degrees and a scale of 1.1 are left alone.
    const Matrix4 diagonal = Matrix4::MakeRotationZ(std::numbers::pi_v<float> / 4);
    EXPECT_EQ(ComputeTextMatrix(diagonal, 24, 24, true, view)(0, 0), diagonal(0, 0));
    // Scaling before translating leaves 10.45 unscaled, so an unchanged value shows that no
    // snapping took place.
    const Matrix4 scaled = Matrix4::Multiply(Matrix4::MakeScale(1.1f, 1.1f, 1), Translated(10.45f, 0));
    EXPECT_EQ(ComputeTextMatrix(scaled, 24, 24, true, view)(3, 0), 10.45f);

    // Display size 36 at generation size 24 is drawn 1.5 times larger, not snapped...
    const Matrix4 large = ComputeTextMatrix(Translated(10.45f, 0), 36, 24, true, view);
    EXPECT_EQ(large(0, 0), 1.5f);
    EXPECT_EQ(large(3, 0), 10.45f);
    // ...unless the view takes the scale back.
    const Matrix4 shrink = Matrix4::MakeScale(1 / 1.5f, 1 / 1.5f, 1);
    // The sizes give 36 / 24 = 1.5 and the view 1 / 1.5, together one texel per pixel again, so
    // the 10.45 that was left alone above now becomes 10.
    const Matrix4 compensated = ComputeTextMatrix(Translated(10.45f, 0), 36, 24, true, shrink);
    EXPECT_EQ(compensated(0, 0), 1.0f);
    EXPECT_EQ(compensated(3, 0), 10.0f);
}

} // namespace
} // namespace Velto::Test
