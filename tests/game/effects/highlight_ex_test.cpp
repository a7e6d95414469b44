// The multi-spot highlight: the dark rectangles around its spots, the shade's mesh, its
// timeline and clicks, and fades of no length.
#include "game/effects/highlight_ex.h"

#include "game/effects/highlight_spot.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "widgets/panel.h"

#include <array>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

class HighlightExTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        installed_ = std::make_unique<RendererInstallation>(renderer);
    }
    void TearDown() override {
        GameKit::TearDown();
        installed_.reset();
    }
    // A spot at the absolute centre with the radius: its offset from the screen's middle.
    std::shared_ptr<CHighLightSpot> AddSpot(const std::shared_ptr<CHighLightEx>& overlay, const std::string& name,
                                            vec2 centre, float radius) {
        auto spot = Make<CHighLightSpot>(name, overlay);
        spot->SetOffset({centre.x - CHighLightSpot::kUntargetedCenter.x, centre.y - CHighLightSpot::kUntargetedCenter.y});
        spot->SetRadius(radius);
        return spot;
    }
    static RecordingGfxObject& Shade(const CHighLightEx& overlay) {
        return dynamic_cast<RecordingGfxObject&>(*overlay.GetShade());
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();

private:
    std::unique_ptr<RendererInstallation> installed_;
};

std::vector<std::array<float, 4>> Flat(const std::vector<rect>& rects) {
    std::vector<std::array<float, 4>> out;
    for (const rect& r : rects)
        out.push_back({r.left, r.top, r.right, r.bottom});
    return out;
}

using Rects = std::vector<std::array<float, 4>>;

TEST_F(HighlightExTest, DarkRectanglesBandTheScreenAroundTheSpots) {
    const auto overlay = Make<CHighLightEx>("Overlay");
    // No spots: the whole 1024 x 768 screen.
    EXPECT_EQ(Flat(overlay->ComputeDarkRects()), (Rects{{0, 0, 1024, 768}}));

    // Worked by hand: ys = 250, 350, 768; the band 250-350 is cut at 150 and 250.
    const auto spot = AddSpot(overlay, "One", {200.0f, 300.0f}, 50.0f);
    ASSERT_EQ(overlay->GetSpots().size(), 1u);
    EXPECT_EQ(Flat(overlay->ComputeDarkRects()),
              (Rects{{0, 0, 1024, 250}, {0, 250, 150, 350}, {250, 250, 1024, 350}, {0, 350, 1024, 768}}));

    // Worked by hand: a spot of radius 100 at (800, 200) and one of radius 0 add ys 100 and
    // 300 only; the spots sort by left edge (150, 500, 700).
    AddSpot(overlay, "Two", {800.0f, 200.0f}, 100.0f);
    AddSpot(overlay, "Nothing", {500.0f, 500.0f}, 0.0f);
    EXPECT_EQ(Flat(overlay->ComputeDarkRects()), (Rects{{0, 0, 1024, 100},
                                                        {0, 100, 700, 250},
                                                        {900, 100, 1024, 250},
                                                        {0, 250, 150, 300},
                                                        {250, 250, 700, 300},
                                                        {900, 250, 1024, 300},
                                                        {0, 300, 150, 350},
                                                        {250, 300, 1024, 350},
                                                        {0, 350, 1024, 768}}));
    ASSERT_EQ(overlay->GetSpots().size(), 3u);
    EXPECT_EQ(overlay->GetSpots()[1]->GetName(), "Nothing");
    EXPECT_EQ(overlay->GetSpots().front()->GetName(), "One");
    EXPECT_EQ(overlay->GetSpots().back()->GetName(), "Two");
}

TEST_F(HighlightExTest, TheMeshHoldsTheSpotsThenTheDarkRectanglesWithTheirTextureParts) {
    const auto overlay = Make<CHighLightEx>("Overlay");
    ASSERT_TRUE(overlay->GetShade());
    RecordingGfxObject& shade = Shade(*overlay);
    EXPECT_EQ(shade.reservedVertices, 4u);
    EXPECT_EQ(shade.primitiveCount, 2u);
    // A radius-0 spot: no band, but a degenerate quad of its own.
    AddSpot(overlay, "Point", {100.0f, 100.0f}, 0.0f);
    EXPECT_EQ(overlay->ComputeDarkRects().size(), 1u);
    // One spot of radius 50 at (200, 300) after it: 2 spots + 4 rectangles, so 24 vertices
    // written by an update into arrays grown by the reservation.
    AddSpot(overlay, "One", {200.0f, 300.0f}, 50.0f);
    // Spots are placed after they are added; a frame's render rebuilds like this.
    overlay->BuildSpotsMesh();
    EXPECT_EQ(shade.reservedVertices, 24u);
    EXPECT_EQ(shade.reservedPrimitives, 12u);
    EXPECT_EQ(shade.primitiveCount, 12u);
    EXPECT_EQ(shade.outOfMode, 0);
    ASSERT_EQ(shade.positions.size(), 24u);
    struct Vertex {
        float x, y, u, v;
    };
    const Vertex expected[] = {
        // The degenerate spot, then the real one: the texture's centre.
        {100, 100, 0.1f, 0.1f}, {100, 100, 0.9f, 0.1f}, {100, 100, 0.9f, 0.9f}, {100, 100, 0.1f, 0.9f},
        {150, 250, 0.1f, 0.1f}, {250, 250, 0.9f, 0.1f}, {250, 350, 0.9f, 0.9f}, {150, 350, 0.1f, 0.9f},
        // The dark rectangles: a strip along the texture's top border.
        {0, 0, 0.05f, 0.05f}, {1024, 0, 0.95f, 0.05f}, {1024, 250, 0.95f, 0.1f}, {0, 250, 0.05f, 0.1f},
        {0, 250, 0.05f, 0.05f}, {150, 250, 0.95f, 0.05f}, {150, 350, 0.95f, 0.1f}, {0, 350, 0.05f, 0.1f},
        {250, 250, 0.05f, 0.05f}, {1024, 250, 0.95f, 0.05f}, {1024, 350, 0.95f, 0.1f}, {250, 350, 0.05f, 0.1f},
        {0, 350, 0.05f, 0.05f}, {1024, 350, 0.95f, 0.05f}, {1024, 768, 0.95f, 0.1f}, {0, 768, 0.05f, 0.1f},
    };
    for (std::size_t i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shade.positions[i].x, expected[i].x);
        EXPECT_EQ(shade.positions[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(shade.texCoords[i].x, expected[i].u);
        EXPECT_FLOAT_EQ(shade.texCoords[i].y, expected[i].v);
    }
    ASSERT_EQ(shade.quads.size(), 6u);
    for (std::uint16_t q = 0; q < 6; ++q)
        EXPECT_EQ(shade.quads[q], (std::array<std::uint16_t, 4>{std::uint16_t(4 * q), std::uint16_t(4 * q + 1),
                                                                std::uint16_t(4 * q + 2), std::uint16_t(4 * q + 3)}));
    // Fewer spots again: the reservation keeps its size, the triangle count follows.
    hierarchy->DeleteObject(overlay->GetSpots().front());
    EXPECT_EQ(shade.primitiveCount, 10u);
}

TEST_F(HighlightExTest, ClicksStepForwardUntilStoppedAndTheShowTimeEndsIt) {
    const auto overlay = Make<CHighLightEx>("Overlay");
    overlay->fadeTime = 0.25f;
    // Full opacity 1, so that sixteen steps of a sixteenth sum exactly.
    overlay->maxAlpha = 255;
    LogEvent(overlay, "OnShow");
    LogEvent(overlay, "OnStepForward");
    LogEvent(overlay, "OnHLFinished");
    // A click on an inactive overlay still steps.
    overlay->MouseClick(0, {10.0f, 10.0f});
    EXPECT_EQ(TakeLog(), GameKitLog{"OnStepForward"});
    overlay->StartHighlight();
    EXPECT_TRUE(overlay->IsVisible());
    RunFrames(15);
    EXPECT_TRUE(overlay->IsFadingIn());
    overlay->StartHighlight();
    RunFrames(1);
    EXPECT_FALSE(overlay->IsFadingIn());
    EXPECT_EQ(overlay->GetFadeAlpha(), 1.0f);
    EXPECT_EQ(TakeLog(), GameKitLog{"OnShow"});
    // "Show time" 0: it never fades by itself.
    RunFrames(640);
    EXPECT_TRUE(overlay->IsActive());
    EXPECT_FALSE(overlay->IsFadingOut());
    overlay->MouseClick(0, {10.0f, 10.0f});
    overlay->MouseClick(1, {10.0f, 10.0f});
    overlay->MouseClick(3, {10.0f, 10.0f});
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnStepForward", "OnStepForward"}));
    EXPECT_FALSE(overlay->IsFadingOut());
    overlay->StopHighlight();
    RunFrames(16);
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_EQ(TakeLog(), GameKitLog{"OnHLFinished"});
    overlay->StopHighlight();
    EXPECT_FALSE(overlay->IsFadingOut());

    // "Hide on click" and a show time of a quarter second.
    overlay->hideOnClick = true;
    overlay->showTime = 0.25f;
    overlay->StartHighlight();
    RunFrames(16);
    EXPECT_EQ(overlay->GetShowTimeLeft(), 0.25f);
    RunFrames(16);
    EXPECT_TRUE(overlay->IsFadingOut());
    RunFrames(16);
    EXPECT_FALSE(overlay->IsActive());
    TakeLog();
    overlay->StartHighlight();
    RunFrames(4);
    overlay->MouseClick(0, {10.0f, 10.0f});
    EXPECT_TRUE(overlay->IsFadingOut());
}

TEST_F(HighlightExTest, FinishingStepsLikeClicksAtMostAHundredTimes) {
    const auto overlay = Make<CHighLightEx>("Overlay");
    LogEvent(overlay, "OnStepForward");
    LogEvent(overlay, "OnHLFinished");
    overlay->StartHighlight();
    float seconds = 0.0f;
    EXPECT_TRUE(overlay->IsAnimating(seconds));
    EXPECT_EQ(seconds, 1000.0f);
    // Without "Hide on click" nothing stops it: a hundred steps and it stays.
    overlay->StopAnimations();
    GameKitLog log = TakeLog();
    EXPECT_EQ(log.size(), 100u);
    EXPECT_TRUE(overlay->IsActive());
    // With it: fade in, a step that stops, fade out.
    overlay->hideOnClick = true;
    overlay->StopAnimations();
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_FALSE(overlay->IsAnimating(seconds));
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnStepForward", "OnHLFinished", "OnStepForward"}));
}

// A fade of no length ends in the update that runs it, even a still one, with no NaN.
TEST_F(HighlightExTest, AFadeOfNoLengthEndsAtOnceEvenInAStillFrame) {
    for (const float fade : {0.0f, -1.0f}) {
        SCOPED_TRACE(fade);
        const auto overlay = Make<CHighLightEx>("Overlay");
        overlay->fadeTime = fade;
        overlay->StartHighlight();
        hierarchy->Update(0.0f);
        EXPECT_FALSE(overlay->IsFadingIn());
        EXPECT_FLOAT_EQ(overlay->GetFadeAlpha(), 200.0f / 255.0f);
        overlay->StopHighlight();
        hierarchy->Update(0.0f);
        EXPECT_FALSE(overlay->IsActive());
        EXPECT_EQ(overlay->GetFadeAlpha(), 0.0f);
    }
}

} // namespace
} // namespace Velto::Test
