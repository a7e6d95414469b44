// The chart drawable over the recording renderer: its counts, the tops of stacked
// and unstacked series, the ring of rows, and absolute indices wherever its range
// lies in the shared buffer.
#include <gtest/gtest.h>

#include "gfx/chart_2d.h"
#include "gfx/gfx_scene.h"
#include "gfx_fixture.h"

namespace Velto::Test {
namespace {

class Chart2DTest : public GfxRendererFixture {
protected:
    void SetUp() override { MakeRenderer(); }

    std::shared_ptr<CGfxChart2D> MakeChart() {
        auto chart = std::dynamic_pointer_cast<CGfxChart2D>(renderer_->CreateChart2D());
        EXPECT_TRUE(chart);
        return chart;
    }
    // Activates, prepares and draws the chart alone; the recorded draw.
    SRecordedIndexedDraw Render(CGfxChart2D& chart) {
        if (!chart.IsActive())
            chart.Activate();
        const std::shared_ptr<IRenderer> device = CGfxRenderer::GetLowLevelRenderer();
        EXPECT_TRUE(chart.Prepare(device));
        LowLevel().indexedDraws.clear();
        EXPECT_TRUE(chart.Draw(device));
        EXPECT_EQ(LowLevel().indexedDraws.size(), 1u);
        return LowLevel().indexedDraws.empty() ? SRecordedIndexedDraw{} : LowLevel().indexedDraws.back();
    }
    // The vertices the draw's indices reach, in index order, relative to nothing.
    static std::vector<SGfxColorVertex> Triangles(const SRecordedIndexedDraw& draw) {
        std::vector<SGfxColorVertex> out;
        for (std::uint16_t index : draw.indices)
            out.push_back(draw.VertexAt<SGfxColorVertex>(index));
        return out;
    }
    // Vertex number k of the chart's own layout.
    static SGfxColorVertex Vertex(const SRecordedIndexedDraw& draw, int k) {
        return draw.VertexAt<SGfxColorVertex>(draw.minIndex + k);
    }
};

TEST_F(Chart2DTest, NewChartDrawsSixBandsOfTheDefaultArea) {
    auto chart = MakeChart();
    const SRecordedIndexedDraw draw = Render(*chart);
    EXPECT_EQ(draw.primitiveType, PrimTriangleList);
    EXPECT_EQ(draw.vertexCount, 24);
    EXPECT_EQ(draw.stride, 16);
    EXPECT_EQ(chart->GetIndexRange().count, 36);
    EXPECT_EQ(draw.primitives, 12);
    EXPECT_EQ(draw.stages[0].texture, "");
    EXPECT_FALSE(draw.zBuffer);
    // Band 1: y from 200/6 to 400/6 + 1, across 300, in white at 0.6.
    EXPECT_FLOAT_EQ(Vertex(draw, 4).y, 200.0f / 6.0f);
    EXPECT_FLOAT_EQ(Vertex(draw, 5).x, 300.0f);
    EXPECT_FLOAT_EQ(Vertex(draw, 7).y, 400.0f / 6.0f + 1.0f);
    EXPECT_EQ(Vertex(draw, 0).diffuse >> 24, 153u);
    EXPECT_EQ(Vertex(draw, 0).diffuse & 0xFFFFFFu, 0xFFFFFFu);
    const std::vector<std::uint16_t> firstBand(draw.indices.begin(), draw.indices.begin() + 6);
    const int q = draw.minIndex;
    EXPECT_EQ(firstBand, (std::vector<std::uint16_t>{std::uint16_t(q), std::uint16_t(q + 1), std::uint16_t(q + 2),
                                                      std::uint16_t(q + 2), std::uint16_t(q + 1), std::uint16_t(q + 3)}));
}

TEST_F(Chart2DTest, DiagnosticsSizeGivesItsCounts) {
    auto chart = MakeChart();
    ASSERT_TRUE(chart->SetSize(5, 301));
    const SRecordedIndexedDraw draw = Render(*chart);
    EXPECT_EQ(draw.vertexCount, 3034);
    EXPECT_EQ(chart->GetIndexRange().count, 9036);
    EXPECT_EQ(draw.primitives, 3012);
    // Every index reaches one of the chart's own vertices.
    for (std::uint16_t index : draw.indices) {
        ASSERT_GE(index, draw.minIndex);
        ASSERT_LT(index, draw.minIndex + draw.vertexCount);
    }
}

TEST_F(Chart2DTest, TopsOfStackedAndUnstackedSeries) {
    struct Case {
        bool stacked;
        std::int32_t minimum;
        std::vector<std::int32_t> values;
        // Top and base of each series at the rightmost sample.
        std::vector<std::pair<float, float>> spans;
    };
    const Case cases[] = {
        {true, 0, {50}, {{100.0f, 200.0f}}},
        // The minimum widens the scale; values are not offset by it.
        {true, 50, {50}, {{0.0f, 200.0f}}},
        {true, 0, {10, 20}, {{180.0f, 200.0f}, {140.0f, 180.0f}}},
        {false, 0, {10, 20}, {{180.0f, 200.0f}, {160.0f, 200.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stacked " << c.stacked << " minimum " << c.minimum);
        auto chart = MakeChart();
        const auto S = static_cast<std::uint32_t>(c.values.size());
        ASSERT_TRUE(chart->SetSize(S, 4));
        chart->SetMaximum(100);
        chart->SetMinimum(c.minimum);
        chart->SetStacked(c.stacked);
        for (std::uint32_t j = 0; j < S; ++j)
            ASSERT_TRUE(chart->SetValue(j, c.values[j]));
        chart->SetSeriesColor(0, {1, 0, 0, 1});
        ASSERT_TRUE(chart->Advance(1));
        const SRecordedIndexedDraw draw = Render(*chart);
        // The row just completed is the rightmost sample, at x = W.
        const int first = 4 * 6 + 2 * static_cast<int>(3 * S);
        for (std::uint32_t j = 0; j < S; ++j) {
            const SGfxColorVertex top = Vertex(draw, first + 2 * static_cast<int>(j));
            const SGfxColorVertex base = Vertex(draw, first + 2 * static_cast<int>(j) + 1);
            EXPECT_FLOAT_EQ(top.x, 300.0f);
            EXPECT_FLOAT_EQ(top.y, c.spans[j].first);
            EXPECT_FLOAT_EQ(base.y, c.spans[j].second);
        }
        EXPECT_EQ(Vertex(draw, first).diffuse, 0xFFFF0000u);
        // The older rows are zero: flat at the bottom.
        EXPECT_FLOAT_EQ(Vertex(draw, 24).y, 200.0f);
    }
}

TEST_F(Chart2DTest, EqualBoundsCountAsARangeOfOne) {
    auto chart = MakeChart();
    ASSERT_TRUE(chart->SetSize(1, 2));
    chart->SetMaximum(7);
    chart->SetMinimum(7);
    chart->SetValue(0, 3);
    chart->Advance(1);
    const SRecordedIndexedDraw draw = Render(*chart);
    EXPECT_FLOAT_EQ(Vertex(draw, 24 + 2).y, 200.0f - 600.0f);
}

TEST_F(Chart2DTest, RingOfRows) {
    auto chart = MakeChart();
    ASSERT_TRUE(chart->SetSize(2, 6));
    ASSERT_TRUE(chart->Advance(1));
    ASSERT_EQ(chart->GetHeadRow(), 1u);
    chart->SetValue(0, 4);
    chart->SetValue(1, 9);
    EXPECT_FALSE(chart->SetValue(2, 1));
    EXPECT_FALSE(chart->SetSeriesColor(2, {1, 0, 0, 1}));
    EXPECT_EQ(chart->GetSeriesColor(2).g, 1.0f);
    ASSERT_TRUE(chart->Advance(3));
    EXPECT_EQ(chart->GetHeadRow(), 4u);
    for (std::uint32_t row : {1u, 2u, 3u}) {
        EXPECT_EQ(chart->GetSample(row, 0), 4) << row;
        EXPECT_EQ(chart->GetSample(row, 1), 9) << row;
    }
    EXPECT_EQ(chart->GetSample(4, 0), 0);
    EXPECT_EQ(chart->GetSample(0, 1), 0);
    // Around the end of the ring.
    chart->SetValue(0, 2);
    chart->Advance(4);
    EXPECT_EQ(chart->GetHeadRow(), 2u);
    for (std::uint32_t row : {4u, 5u, 0u, 1u})
        EXPECT_EQ(chart->GetSample(row, 0), 2) << row;
    EXPECT_EQ(chart->GetSample(2, 0), 4);
    // A new size drops the values and colours.
    chart->SetSeriesColor(1, {0, 0, 1, 1});
    ASSERT_TRUE(chart->SetSize(3, 2));
    EXPECT_EQ(chart->GetHeadRow(), 0u);
    EXPECT_EQ(chart->GetSample(1, 1), 0);
    EXPECT_EQ(chart->GetSeriesColor(1).r, 1.0f);
}

TEST_F(Chart2DTest, FewerThanTwoSamplesAreRefused) {
    auto chart = MakeChart();
    ASSERT_TRUE(chart->SetSize(2, 3));
    EXPECT_FALSE(chart->SetSize(4, 1));
    EXPECT_FALSE(chart->SetSize(4, 0));
    // The chart keeps its size and still draws.
    const SRecordedIndexedDraw draw = Render(*chart);
    EXPECT_EQ(draw.vertexCount, (3 * 2 + 12) * 2);
    EXPECT_EQ(draw.primitives, 12 + 2 * 2 * 2);
}

TEST_F(Chart2DTest, BandCountChangeRebuildsBandsAndIndices) {
    auto chart = MakeChart();
    ASSERT_TRUE(chart->SetSize(1, 3));
    Render(*chart);
    ASSERT_TRUE(chart->SetBandCount(4));
    const SRecordedIndexedDraw draw = Render(*chart);
    EXPECT_EQ(draw.vertexCount, (3 + 8) * 2);
    EXPECT_EQ(draw.primitives, 8 + 2 * 2);
    EXPECT_FLOAT_EQ(Vertex(draw, 15).y, 201.0f);
    // The first series segment follows the four bands: f = 16, g = 18.
    const int b = draw.minIndex;
    const std::vector<std::uint16_t> segment(draw.indices.begin() + 24, draw.indices.begin() + 30);
    EXPECT_EQ(segment, (std::vector<std::uint16_t>{std::uint16_t(b + 17), std::uint16_t(b + 19),
                                                    std::uint16_t(b + 16), std::uint16_t(b + 16),
                                                    std::uint16_t(b + 19), std::uint16_t(b + 18)}));
}

// Two charts of the same picture, one first in the buffer and one deep in it, draw
// the same triangles.
TEST_F(Chart2DTest, ChartDeepInTheSharedBufferDrawsTheSamePicture) {
    auto fill = [](CGfxChart2D& chart) {
        chart.SetSize(2, 5);
        chart.SetMaximum(100);
        chart.SetValue(0, 30);
        chart.SetValue(1, 25);
        chart.SetSeriesColor(1, {0, 1, 0, 0.5f});
        chart.Advance(2);
        chart.SetValue(0, 60);
        chart.Advance(1);
    };
    auto first = MakeChart();
    fill(*first);
    const SRecordedIndexedDraw atStart = Render(*first);
    // The first chart keeps its range; the second lands after it.
    auto second = MakeChart();
    fill(*second);
    const SRecordedIndexedDraw deep = Render(*second);
    ASSERT_GT(deep.minIndex, atStart.minIndex);
    const std::vector<SGfxColorVertex> a = Triangles(atStart), b = Triangles(deep);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_FLOAT_EQ(a[k].x, b[k].x) << k;
        EXPECT_FLOAT_EQ(a[k].y, b[k].y) << k;
        EXPECT_EQ(a[k].diffuse, b[k].diffuse) << k;
    }
    // When its range moves, the indices follow it.
    first->Deactivate();
    second->SetSize(2, 9);
    const SRecordedIndexedDraw moved = Render(*second);
    for (std::uint16_t index : moved.indices) {
        ASSERT_GE(index, moved.minIndex);
        ASSERT_LT(index, moved.minIndex + moved.vertexCount);
    }
}

TEST_F(Chart2DTest, DrawIsRefusedWithoutRangesAndRangesGoBackOnDeactivation) {
    auto chart = MakeChart();
    const std::shared_ptr<IRenderer> device = CGfxRenderer::GetLowLevelRenderer();
    EXPECT_FALSE(chart->Draw(device));
    Render(*chart);
    EXPECT_TRUE(chart->GetVertexRange().IsValid());
    chart->Deactivate();
    EXPECT_FALSE(chart->GetVertexRange().IsValid());
    EXPECT_FALSE(chart->GetIndexRange().IsValid());
    EXPECT_FALSE(chart->Draw(device));
    // Drawn whatever its colour: only active and visible count.
    chart->Activate();
    chart->SetColor({1, 1, 1, 0});
    EXPECT_TRUE(chart->IsDrawn());
    chart->SetVisible(false);
    EXPECT_FALSE(chart->IsDrawn());
}

// Through the frame pass, in the default scene, a renderer change rebuilds it.
TEST_F(Chart2DTest, SurvivesARendererChangeInTheDefaultScene) {
    auto chart = MakeChart();
    chart->SetSize(1, 3);
    renderer_->GetDefaultScene()->AddObject(chart);
    chart->SetGroup(15);
    chart->SetOrder(168000);
    chart->Activate();
    // The default scene is drawn over a frame's jobs.
    const std::shared_ptr<IGfxScene2D> game = renderer_->CreateScene2D();
    renderer_->AddScene(nullptr, nullptr, game);
    ASSERT_TRUE(renderer_->Update());
    ASSERT_TRUE(renderer_->SetRendererType(1));
    LowLevel().indexedDraws.clear();
    renderer_->AddScene(nullptr, nullptr, game);
    ASSERT_TRUE(renderer_->Update());
    bool drawn = false;
    for (const SRecordedIndexedDraw& draw : LowLevel().indexedDraws)
        drawn = drawn || (draw.stride == 16 && draw.vertexCount == (3 + 12) * 2);
    EXPECT_TRUE(drawn);
}

} // namespace
} // namespace Velto::Test
