// The renderer's debug overlay over the recording renderer: the text lines and
// their panel, the debug line list, the statistics text, the FPS chart from a
// filled frame-time ring and the grey-scale strip.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/chart_2d.h"
#include "gfx/custom_2d.h"
#include "gfx/font_fixture.h"
#include "gfx/gfx_scene.h"
#include "gfx/image_2d.h"
#include "gfx/text_2d.h"

namespace Velto::Test {
namespace {

// Frame() queues a 2D scene and runs one Update(). The tests then read the results back through
// the renderer's getters and the recorder behind LowLevel(). Texts and lines have to be added
// before Frame() for that pass to show them. SetUp and TearDown disable the same flag mask, so a
// test enables the overlays it wants itself.
class DebugOverlayTest : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the code below would go on to use renderer_.
        if (IsSkipped())
            return;
        // Taken by value, so the new size applies to "default" alone and "body" keeps its own.
        SFontDefinition overlay = core_.fontDefinitions["body"];
        overlay.size = 16;
        // Resource names reach the core lower-cased.
        core_.fontDefinitions["default"] = overlay;
        renderer_->DisableFlags(7);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp and after a test that has reset renderer_
        // itself, so the pointer can be null here.
        if (renderer_)
            renderer_->DisableFlags(7);
        FontFixture::TearDown();
    }
    // A frame with one job, so the main window draws the default scene over it.
    void Frame() {
        // Made on first use and then kept, so a test can put its own scene in game_ beforehand and
        // have it drawn instead.
        if (!game_)
            game_ = renderer_->CreateScene2D();
        renderer_->AddScene(nullptr, nullptr, game_);
        // A failed ASSERT leaves only Frame(); the calling test carries on with its next
        // statement.
        ASSERT_TRUE(renderer_->Update());
    }
    // The index counts stored entries, hidden ones included, and at() throws on a bad index
    // instead of reading past the end.
    const CGfxRenderer::SDebugText& Line(std::size_t index) { return renderer_->GetDebugTexts().at(index); }
    // The position comes from the translation elements of the object's matrix, so the checks see
    // where the object was really placed.
    static vec2 At(IGfxObject& object) {
        const Matrix4& matrix = *object.GetMatrix();
        return {matrix.m[12], matrix.m[13]};
    }
    static void ExpectAt(IGfxObject& object, float x, float y) {
        EXPECT_FLOAT_EQ(At(object).x, x);
        EXPECT_FLOAT_EQ(At(object).y, y);
    }
    // Entries outlive the frame that showed them, so the texts of a frame are found by visibility
    // and not by the size of the list.
    std::vector<std::string> VisibleTexts() {
        std::vector<std::string> texts;
        for (const CGfxRenderer::SDebugText& line : renderer_->GetDebugTexts())
            if (line.text->IsVisible())
                texts.push_back(line.text->GetText());
        return texts;
    }

    std::shared_ptr<IGfxScene2D> game_;
};

TEST_F(DebugOverlayTest, AutomaticLinesStackOnThePanel) {
    const color red{1, 0, 0, 1};
    renderer_->AddDebugText("first line", red);
    renderer_->AddDebugText("a much longer second line", {1, 1, 1, 1});
    renderer_->AddDebugText("third", {1, 1, 1, 1});
    Frame();
    ASSERT_EQ(renderer_->GetDebugTexts().size(), 3u);
    // Each line starts where the heights before it end: with two heights of 18 the lines would sit
    // at y 10, 28 and 46.
    const float h1 = Line(0).text->GetFontHeight(), h2 = Line(1).text->GetFontHeight();
    ASSERT_GT(h1, 0.0f);
    ExpectAt(*Line(0).text, 10, 10);
    ExpectAt(*Line(1).text, 10, 10 + h1);
    ExpectAt(*Line(2).text, 10, 10 + h1 + h2);
    // The other lines are white, so a green of 0 shows that the entry kept its own colour.
    EXPECT_EQ(Line(0).text->GetColor()->g, 0.0f);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(Line(k).text->GetOrder(), 65100u);
        EXPECT_EQ(Line(k).text->GetGroup(), 15u);
        EXPECT_TRUE(Line(k).text->IsVisible());
    }
    const auto& panel = renderer_->GetDebugPanel();
    ASSERT_TRUE(panel);
    ExpectAt(*panel, 5, 5);
    // The second line is the widest and sets the width. The panel starts at 5 and the text at 10,
    // so the extra 10 is a margin of 5 on either side.
    EXPECT_FLOAT_EQ(panel->GetWidth(), Line(1).text->GetWidth() + 10);
    EXPECT_FLOAT_EQ(panel->GetHeight(), h1 + h2 + Line(2).text->GetFontHeight() + 10);
    EXPECT_EQ(panel->GetColor()->r, 0.0f);
    EXPECT_EQ(panel->GetColor()->a, 0.75f);
    EXPECT_EQ(panel->GetBlendMode(), GfxBlendNormal);
    EXPECT_EQ(panel->GetOrder(), 65000u);
    EXPECT_EQ(panel->GetGroup(), 15u);
    EXPECT_TRUE(panel->IsVisible());
    // Consumed by the pass: the next one shows nothing.
    EXPECT_EQ(renderer_->GetDebugTextCount(), 0);
    // No text is added before this frame, so the lines and the panel have to disappear by
    // themselves.
    Frame();
    EXPECT_TRUE(VisibleTexts().empty());
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(DebugOverlayTest, FixedPositionsAreNotLaidOut) {
    // One coordinate of 0xFFFF is a position, not the automatic mark.
    renderer_->AddDebugTextAt("fixed", {1, 1, 1, 1}, 0xFFFF, 0);
    renderer_->AddDebugText("auto", {1, 1, 1, 1});
    renderer_->AddDebugTextCentered({100, 50}, "centred", {1, 1, 1, 1});
    Frame();
    // Had the x of 0xFFFF alone counted as automatic, this line would be at 10, 10 and the next
    // one below it.
    ExpectAt(*Line(0).text, 65535, 0);
    ExpectAt(*Line(1).text, 10, 10);
    CGfxText2D& centred = *Line(2).text;
    // Centring uses the line height, whereas stacking uses the font height. A text 40 wide and 20
    // high centred on 100, 50 starts at 80, 40.
    ExpectAt(centred, 100 - centred.GetWidth() / 2, 50 - centred.GetLineHeight() / 2);
    // Only the automatic line sizes the panel.
    EXPECT_FLOAT_EQ(renderer_->GetDebugPanel()->GetWidth(), Line(1).text->GetWidth() + 10);
    EXPECT_FLOAT_EQ(renderer_->GetDebugPanel()->GetHeight(), Line(1).text->GetFontHeight() + 10);
}

TEST_F(DebugOverlayTest, TheEightyFirstLineIsIgnored) {
    for (int k = 0; k < 81; ++k)
        renderer_->AddDebugText("line " + std::to_string(k), {1, 1, 1, 1});
    EXPECT_EQ(renderer_->GetDebugTextCount(), 80);
    Frame();
    EXPECT_EQ(renderer_->GetDebugTexts().size(), 80u);
    EXPECT_EQ(VisibleTexts().back(), "line 79");
    // Storage is kept: a smaller frame reuses the first entries and hides the rest.
    renderer_->AddDebugText("again", {1, 1, 1, 1});
    Frame();
    EXPECT_EQ(renderer_->GetDebugTexts().size(), 80u);
    // Comparing the whole list also proves that the 79 other entries are hidden, although they
    // still hold their old texts.
    EXPECT_EQ(VisibleTexts(), std::vector<std::string>{"again"});
}

TEST_F(DebugOverlayTest, ClearingMidFrameHidesThePanelAtTheNextPass) {
    renderer_->AddDebugText("shown", {1, 1, 1, 1});
    Frame();
    // The panel has to be showing first, otherwise the check after the clear would prove nothing.
    ASSERT_TRUE(renderer_->GetDebugPanel()->IsVisible());
    renderer_->AddDebugText("dropped", {1, 1, 1, 1});
    renderer_->AddDebugLine({0, 0}, {5, 5}, {1, 1, 1, 1});
    // Clearing drops both the waiting text and the waiting line before a pass has seen them.
    EXPECT_TRUE(renderer_->ClearDebugOutput());
    Frame();
    EXPECT_FALSE(renderer_->GetDebugPanel()->IsVisible());
    EXPECT_TRUE(VisibleTexts().empty());
    // Still null, not just hidden: no pass of this test had a line to draw, so the drawable was
    // never made.
    EXPECT_FALSE(renderer_->GetDebugLineDrawable());
}

TEST_F(DebugOverlayTest, DebugLinesAreOneLineList) {
    const color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    renderer_->AddDebugLine({1, 2}, {3, 4}, red);
    renderer_->AddDebugLine({5, 6}, {7, 8}, green);
    Frame();
    const auto& lines = renderer_->GetDebugLineDrawable();
    ASSERT_TRUE(lines);
    const SGfxShapeGeometry& shape = lines->GetGeometry();
    EXPECT_EQ(shape.type, kGfxShapeLines);
    // Two vertices for each line, in the order added: 0 and 1 belong to the red line, 2 and 3 to
    // the green one.
    ASSERT_EQ(shape.positions.size(), 4u);
    EXPECT_EQ(shape.positions[2].x, 5.0f);
    EXPECT_EQ(shape.positions[3].y, 8.0f);
    ASSERT_EQ(shape.colors.size(), 4u);
    // The colour is stored per vertex, and both ends of a line carry it. Vertices 1 and 2 lie on
    // either side of the change from red to green.
    EXPECT_EQ(shape.colors[1].r, 1.0f);
    EXPECT_EQ(shape.colors[2].r, 0.0f);
    EXPECT_EQ(shape.colors[3].g, 1.0f);
    EXPECT_EQ(shape.indices, (std::vector<std::uint16_t>{0, 1, 2, 3}));
    EXPECT_FALSE(lines->GetTextured());
    EXPECT_TRUE(lines->IsVisible());
    // Drawn by the pass as two lines.
    bool drawn = false;
    // The recorder holds the other draws of the frame too, so the list is searched for one draw
    // that carries both lines.
    for (const SRecordedIndexedDraw& draw : LowLevel().indexedDraws)
        drawn = drawn || (draw.primitiveType == PrimLineList && draw.primitives == 2);
    EXPECT_TRUE(drawn);
    Frame();
    EXPECT_FALSE(lines->IsVisible());
}

TEST_F(DebugOverlayTest, OrderAndGroupOfTheOverlayDrawables) {
    // All three flags are needed, since the table below expects the chart and the strip to exist
    // as well as the text, panel and lines.
    renderer_->EnableFlags(GfxFlagStatistics | GfxFlagFpsChart | GfxFlagGreyScale);
    renderer_->AddDebugText("t", {1, 1, 1, 1});
    renderer_->AddDebugLine({0, 0}, {1, 1}, {1, 1, 1, 1});
    Frame();
    struct Row {
        IGfxObject2D* object;
        std::uint32_t order, group;
        std::int32_t blend;
    };
    const Row rows[] = {
        {Line(0).text.get(), 65100, 15, GfxBlendNormal},
        {renderer_->GetDebugPanel().get(), 65000, 15, GfxBlendNormal},
        {renderer_->GetFpsChart().get(), 65000, 7, GfxBlendOpaque},
        {renderer_->GetDebugLineDrawable().get(), 100, 7, GfxBlendNormal},
        {renderer_->GetGreyScaleStrip().get(), 0, 7, GfxBlendOpaque},
    };
    for (const Row& row : rows) {
        // Ends the test on a missing drawable before the checks below dereference it.
        ASSERT_TRUE(row.object);
        EXPECT_EQ(row.object->GetOrder(), row.order);
        EXPECT_EQ(row.object->GetGroup(), row.group);
        EXPECT_EQ(row.object->GetBlendMode(), row.blend);
        EXPECT_TRUE(row.object->IsActive());
    }
}

TEST_F(DebugOverlayTest, StatisticsTextLinesAndColumns) {
    auto stats = std::make_shared<SRendererStatistics>();
    stats->texturesUsed = 12;
    stats->textureBytesUsed = 5 << 20;
    stats->liveTextures = 20;
    stats->liveTextureBytes = 9 << 20;
    stats->cacheCount = 3;
    // The odd 1023 bytes show where rounding happens. The total is 9437184 - 1049599 = 8387585
    // bytes, which truncates to 8191 KB; converting each side to KB first would give 9216 - 1024 =
    // 8192.
    stats->cacheBytes = (1 << 20) + 1023;
    stats->vertexBuffersUsed = 4;
    // 3000 / 1024 is 2.93 and is shown as 2 KB, so sizes are cut off and not rounded.
    stats->vertexBufferBytesUsed = 3000;
    stats->liveVertexBuffers = 6;
    stats->liveVertexBufferBytes = 7 << 10;
    stats->indexBuffersUsed = 2;
    // One byte short of a kilobyte, which has to read 0 KB.
    stats->indexBufferBytesUsed = 1023;
    stats->liveIndexBuffers = 5;
    stats->liveIndexBufferBytes = 65536;
    LowLevel().statistics = stats;
    LowLevel().rendererType = RendererDirect3D9;
    renderer_->EnableFlags(GfxFlagStatistics);
    Frame();
    const int W = LowLevel().GetDefaultRenderTarget()->GetWidth();
    const float x = static_cast<float>(W - 280), indent = x + 40;
    const struct {
        bool indented;
        const char* text;
    } expected[] = {
        {false, "Renderer : DirectX 9"},
        {false, "Texture usage stats :"},
        {true, "Memory : 5120 KB"},
        {true, "Count  : 12"},
        {false, "Texture total stats :"},
        {true, "Memory : 8191 KB (+ 1024 KB on stack)"},
        {true, "Count  : 17 (+ 3 on stack)"},
        {false, "Vertex buffer usage stats :"},
        {true, "Memory : 2 KB"},
        {true, "Count  : 4"},
        {false, "Vertex buffer total stats :"},
        {true, "Memory : 7 KB"},
        {true, "Count  : 6"},
        {false, "Index buffer usage stats :"},
        {true, "Memory : 0 KB"},
        {true, "Count  : 2"},
        {false, "Index buffer total stats :"},
        {true, "Memory : 64 KB"},
        {true, "Count  : 5"},
    };
    ASSERT_GE(renderer_->GetDebugTexts().size(), 19u);
    for (std::size_t k = 0; k < 19; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Line(k).text->GetText(), expected[k].text);
        // Rows are 15 apart whatever the font height, so the last one, k = 18, is at y 270.
        ExpectAt(*Line(k).text, expected[k].indented ? indent : x, 15.0f * static_cast<float>(k));
        EXPECT_TRUE(Line(k).text->IsVisible());
    }
    // Shown in the frame that adds them: they wait in the first entries.
    EXPECT_EQ(renderer_->GetDebugTextCount(), 19);

    // A type with no display name leaves just the prefix. The second pass must also rewrite the
    // first entry instead of keeping the earlier text.
    LowLevel().rendererType = RendererNull;
    Frame();
    EXPECT_EQ(Line(0).text->GetText(), "Renderer : ");
}

TEST_F(DebugOverlayTest, StatisticsColumnWrapsOnANarrowTarget) {
    renderer_->EnableFlags(GfxFlagStatistics);
    const std::shared_ptr<IRenderTarget> narrow = LowLevel().CreateRenderTexture(200, 100, "narrow");
    ASSERT_TRUE(narrow);
    LowLevel().SetRenderTarget(narrow);
    ASSERT_TRUE(renderer_->Update());
    // 200 - 280 is -80, and a negative x comes out as 16 bits: 65536 - 80 = 65456.
    ExpectAt(*Line(0).text, 65456, 0);
    ExpectAt(*Line(2).text, 65496, 30);
    // The indented column wraps on its own: 200 - 280 + 40 + 65536.
    const std::shared_ptr<IRenderTarget> narrower = LowLevel().CreateRenderTexture(250, 100, "narrower");
    LowLevel().SetRenderTarget(narrower);
    ASSERT_TRUE(renderer_->Update());
    ExpectAt(*Line(0).text, 65506, 0);
    // 250 - 280 + 40 is 10, which is not negative, so the indented lines stay on the target while
    // the headings wrap to 65506.
    ExpectAt(*Line(2).text, 10, 30);
}

TEST_F(DebugOverlayTest, FpsChartNeedsBothFlagBits) {
    renderer_->EnableFlags(GfxFlagFpsChart);
    Frame();
    ASSERT_TRUE(renderer_->GetFpsChart());
    // With the chart bit alone the chart object exists but stays hidden, and no average text is
    // written either.
    EXPECT_FALSE(renderer_->GetFpsChart()->IsVisible());
    EXPECT_TRUE(VisibleTexts().empty());
    renderer_->EnableFlags(GfxFlagStatistics);
    Frame();
    EXPECT_TRUE(renderer_->GetFpsChart()->IsVisible());
    renderer_->DisableFlags(GfxFlagFpsChart);
    Frame();
    EXPECT_FALSE(renderer_->GetFpsChart()->IsVisible());
}

TEST_F(DebugOverlayTest, FpsChartFromTheFrameRing) {
    float ring[200];
    // Oldest first from index 37: the oldest is 0 (counted as 50 fps), then 20 ms, 10 ms, 5 ms, ...
    const float pattern[4] = {20000.0f, 10000.0f, 5000.0f, 25000.0f};
    // Sample k lands at (37 + k) % 200, so the ring wraps at k = 163, which goes to index 0. A
    // chart that read from index 0 would get the order wrong.
    for (int k = 0; k < 200; ++k)
        ring[(37 + k) % 200] = k == 0 ? 0.0f : pattern[k % 4];
    renderer_->EnableFlags(GfxFlagStatistics | GfxFlagFpsChart);
    // The statistics of one pass hold the first entries of the next, so from the second
    // pass on the average follows them.
    Frame();
    renderer_->SetFrameTimes(ring, 37);
    Frame();
    const auto& chart = renderer_->GetFpsChart();
    const SGfxShapeGeometry& shape = chart->GetGeometry();
    const int W = LowLevel().GetDefaultRenderTarget()->GetWidth();
    const float x0 = static_cast<float>(W - 450);
    EXPECT_EQ(shape.type, kGfxShapeLines);
    // Four vertices for the axes and the reference line, then one for each of the 200 samples.
    ASSERT_EQ(shape.positions.size(), 204u);
    EXPECT_EQ(shape.positions[0].x, x0);
    EXPECT_EQ(shape.positions[1].y, 450.0f);
    EXPECT_EQ(shape.positions[2].x, x0 + 400);
    EXPECT_EQ(shape.positions[3].y, 300.0f);
    // The frame takes three segments, 0-1, 1-2 and 3-2. The 200 samples are then joined by 199
    // segments, and each segment has its own pair of indices.
    ASSERT_EQ(shape.indices.size(), 6u + 199u * 2u);
    EXPECT_EQ(std::vector<std::uint16_t>(shape.indices.begin(), shape.indices.begin() + 8),
              (std::vector<std::uint16_t>{0, 1, 1, 2, 3, 2, 4, 5}));
    EXPECT_EQ(shape.indices.back(), 203);
    float sum = 0;
    for (int k = 0; k < 200; ++k) {
        // The ring holds microseconds: 10000 becomes 0.01 s and so 100 fps.
        const float fps = k == 0 ? 50.0f : 1.0f / (pattern[k % 4] * 0.000001f);
        sum += fps;
        EXPECT_FLOAT_EQ(shape.positions[4 + k].x, x0 + 2.0f * static_cast<float>(k)) << k;
        // 100 fps is 150 units high. 50 fps gives y 375 and 200 fps gives y 150, above the line at
        // 300, so high rates are not clamped to it.
        EXPECT_NEAR(shape.positions[4 + k].y, 450.0f - fps / 100.0f * 150.0f, 1e-3f) << k;
    }
    EXPECT_FLOAT_EQ(shape.positions[4].y, 375.0f);
    EXPECT_FALSE(chart->GetTextured());
    // The average, truncated: (50 + 50 x 50 + 100 x 50 + 200 x 50 + 40 x 49) / 200 = 97.55.
    EXPECT_EQ(static_cast<int>(sum / 200.0f), 97);
    const std::vector<std::string> texts = VisibleTexts();
    ASSERT_NE(std::find(texts.begin(), texts.end(), "Avg Fps 97"), texts.end());
    // The entry is looked up by its text because the statistics lines share the list.
    for (const CGfxRenderer::SDebugText& line : renderer_->GetDebugTexts())
        if (line.text->GetText() == "Avg Fps 97")
            ExpectAt(*line.text, static_cast<float>(W - 400) - line.text->GetWidth() / 2,
                     480 - line.text->GetLineHeight() / 2);
}

TEST_F(DebugOverlayTest, FpsChartIsMadeAgainAtARendererChange) {
    // A copy of the pointer keeps the old chart alive, so a new chart cannot reuse its address and
    // make the comparison below fail.
    const std::shared_ptr<CGfxCustom2D> before = renderer_->GetFpsChart();
    ASSERT_TRUE(before);
    renderer_->AddDebugText("x", {1, 1, 1, 1});
    Frame();
    ASSERT_TRUE(renderer_->SetRendererType(1));
    EXPECT_TRUE(renderer_->GetFpsChart());
    EXPECT_NE(renderer_->GetFpsChart(), before);
    // The chart is back at once, but the texts and the panel are dropped and wait for a later
    // pass.
    EXPECT_TRUE(renderer_->GetDebugTexts().empty());
    EXPECT_FALSE(renderer_->GetDebugPanel());
}

TEST_F(DebugOverlayTest, GreyScaleStripAndTint) {
    auto image = std::dynamic_pointer_cast<CGfxImage2D>(renderer_->CreateImage2D());
    image->Activate();
    image->SetSize(10, 10);
    // Set before Frame(), which would otherwise make an empty scene of its own.
    game_ = renderer_->CreateScene2D();
    game_->AddObject(image);
    EXPECT_FALSE(renderer_->GetGreyScaleStrip());
    renderer_->EnableFlags(GfxFlagGreyScale);
    // Emptied so that the search for the tint call sees this frame alone.
    LowLevel().calls.clear();
    Frame();
    const auto& strip = renderer_->GetGreyScaleStrip();
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->IsVisible());
    EXPECT_FALSE(strip->GetTextured());
    const SGfxShapeGeometry& shape = strip->GetGeometry();
    EXPECT_EQ(shape.type, kGfxShapeTriangles);
    // Fifteen quads with 4 vertices and 6 indices each.
    ASSERT_EQ(shape.positions.size(), 60u);
    ASSERT_EQ(shape.indices.size(), 90u);
    for (int k = 0; k < 15; ++k) {
        SCOPED_TRACE(k);
        // Each step keeps 87 % of the one before: 1 for the first quad, 0.87 for the second and
        // about 0.14 for the last.
        const float grey = static_cast<float>(std::pow(0.87, k));
        EXPECT_FLOAT_EQ(shape.colors[4 * k + 3].r, grey);
        EXPECT_EQ(shape.colors[4 * k].a, 1.0f);
        // Corner 3 is the bottom right one. Quads are 50 wide and touch, so the last ends at x
        // 750.
        EXPECT_EQ(shape.positions[4 * k + 3].x, 50.0f * static_cast<float>(k) + 50);
        EXPECT_EQ(shape.positions[4 * k + 3].y, 15.0f);
        // The two triangles share the diagonal from q + 1 to q + 2. The sums are cast because q +
        // 1 is an int, which a braced list of uint16_t does not accept.
        const std::uint16_t q = static_cast<std::uint16_t>(4 * k);
        EXPECT_EQ(std::vector<std::uint16_t>(shape.indices.begin() + 6 * k, shape.indices.begin() + 6 * k + 6),
                  (std::vector<std::uint16_t>{q, std::uint16_t(q + 1), std::uint16_t(q + 2), std::uint16_t(q + 2),
                                              std::uint16_t(q + 1), std::uint16_t(q + 3)}));
    }
    EXPECT_EQ(shape.colors[0].r, 1.0f);
    const auto& calls = LowLevel().calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "EnableConstantTint 1"), calls.end());
    renderer_->DisableFlags(GfxFlagGreyScale);
    // Without this the tint call of the earlier frame would still be found.
    LowLevel().calls.clear();
    Frame();
    EXPECT_FALSE(strip->IsVisible());
    EXPECT_EQ(std::find(LowLevel().calls.begin(), LowLevel().calls.end(), "EnableConstantTint 1"),
              LowLevel().calls.end());
}

TEST_F(DebugOverlayTest, ListedStatisticsChartsGetAPhaseRowEachFrameAndDrawInTheDefaultScene) {
    const auto chart = std::dynamic_pointer_cast<CGfxChart2D>(renderer_->CreateChart2D());
    ASSERT_TRUE(chart);
    ASSERT_TRUE(chart->SetSize(CGfxRenderer::kStatisticsPhases, 8));
    for (std::uint32_t series = 0; series < CGfxRenderer::kStatisticsPhases; ++series)
        chart->SetValue(series, 77);
    renderer_->AddStatisticsChart(chart);
    // Adding the same chart again must not list it twice, or each frame would write two rows.
    renderer_->AddStatisticsChart(chart);
    EXPECT_EQ(renderer_->GetStatisticsChartCount(), 1u);
    // The list is read again after the chart is removed. The cast pointer is gone after this
    // statement, so the scene has to stay alive through the renderer.
    const auto& drawn = std::dynamic_pointer_cast<CGfxScene2D>(renderer_->GetDefaultScene())->GetObjects();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), chart.get()), drawn.end());

    const std::uint32_t head = chart->GetHeadRow();
    Frame();
    Frame();
    // The head moves one row per frame and wraps at 8 rows: from 7 two frames lead to 1.
    EXPECT_EQ(chart->GetHeadRow(), (head + 2) % 8);
    // The rows hold milliseconds, so a quick frame writes small times over the old values.
    for (std::uint32_t series = 0; series < CGfxRenderer::kStatisticsPhases; ++series) {
        EXPECT_GE(chart->GetSample(head, series), 0) << series;
        // 77 is the marker written above, so this holds as long as each phase takes less than 77
        // ms.
        EXPECT_LT(chart->GetSample(head, series), 77) << series;
    }

    renderer_->RemoveStatisticsChart(chart);
    EXPECT_EQ(renderer_->GetStatisticsChartCount(), 0u);
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), chart.get()), drawn.end());
    Frame();
    // The head is where it was before this frame, so a removed chart gets no more rows.
    EXPECT_EQ(chart->GetHeadRow(), (head + 2) % 8);

    // A chart dropped by its owner leaves the list at the next frame.
    std::shared_ptr<IGfxChart2D> passing = renderer_->CreateChart2D();
    ASSERT_TRUE(passing->SetSize(CGfxRenderer::kStatisticsPhases, 4));
    renderer_->AddStatisticsChart(passing);
    // This drops the test's own pointer. If the renderer's list owned the chart, the count would
    // remain 1.
    passing.reset();
    Frame();
    EXPECT_EQ(renderer_->GetStatisticsChartCount(), 0u);
}

TEST_F(DebugOverlayTest, NothingIsTakenWithoutADefaultScene) {
    renderer_->Shutdown();
    renderer_->AddDebugText("late", {1, 1, 1, 1});
    renderer_->AddDebugTextCentered({0, 0}, "late", {1, 1, 1, 1});
    EXPECT_EQ(renderer_->GetDebugTextCount(), 0);
    // Leaves renderer_ null, so TearDown skips its flag call on a renderer that has been shut
    // down.
    renderer_.reset();
}

} // namespace
} // namespace Velto::Test
