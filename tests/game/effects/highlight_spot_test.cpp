// The highlight spot: where it sits with and without its widget, and the left-edge order.
#include "game/effects/highlight_spot.h"

#include "support/game_kit.h"
#include "widgets/panel.h"

namespace Velto::Test {
namespace {

// Checks where a spot finds its centre and how two spots are ordered. The centre is the target
// widget's absolute position, or the screen's middle when there is no target, with the offset
// added in both cases. The order compares left edges, so it depends on both the centre and the
// radius.
class HighlightSpotTest : public GameKit {};

TEST_F(HighlightSpotTest, ASpotSitsOnItsTargetPlusTheOffsetOrOnTheScreenCentre) {
    const auto spot = Make<CHighLightSpot>("Spot");
    spot->SetOffset({10.0f, -4.0f});
    EXPECT_EQ(spot->GetRadius(), 100.0f);
    EXPECT_FALSE(spot->GetSpotTarget());
    EXPECT_EQ(spot->GetSpotCenter().x, 522.0f);
    EXPECT_EQ(spot->GetSpotCenter().y, 380.0f);

    const auto parent = Make<CPanel>("Parent");
    parent->SetPosition({100.0f, 50.0f});
    const auto widget = Make<CPanel>("Widget", parent);
    widget->SetPosition({20.0f, 30.0f});
    spot->SetSpotTarget(widget);
    EXPECT_EQ(spot->GetSpotTarget(), widget);
    // The parent's position counts too: 100 + 20 + 10 across, 50 + 30 - 4 down.
    EXPECT_EQ(spot->GetSpotCenter().x, 130.0f);
    EXPECT_EQ(spot->GetSpotCenter().y, 76.0f);

    // The target gone: back to the centre.
    hierarchy->DeleteObject(widget);
    // Null even though the test's own pointer still holds the widget.
    EXPECT_FALSE(spot->GetSpotTarget());
    EXPECT_EQ(spot->GetSpotCenter().x, 522.0f);
}

TEST_F(HighlightSpotTest, SpotsSortByTheirLeftEdges) {
    struct Case {
        const char* name;
        float ax, aRadius, bx, bRadius;
        bool aFirst;
    } const cases[] = {
        {"further left", 0.0f, 10.0f, 50.0f, 10.0f, true},
        {"a wider spot reaches further left", 50.0f, 80.0f, 0.0f, 10.0f, true},
        {"equal edges keep no order", 0.0f, 10.0f, 0.0f, 10.0f, false},
        {"further right", 60.0f, 10.0f, 0.0f, 10.0f, false},
    };
    const auto a = Make<CHighLightSpot>("A");
    const auto b = Make<CHighLightSpot>("B");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a->SetOffset({c.ax, 0.0f});
        a->SetRadius(c.aRadius);
        b->SetOffset({c.bx, 0.0f});
        b->SetRadius(c.bRadius);
        // Second row: 50 - 80 = -30 lies left of 0 - 10 = -10. Equal edges must give false both
        // ways, as a strict sort order requires.
        EXPECT_EQ(CompareSpotsByLeft(*a, *b), c.aFirst);
    }
}

} // namespace
} // namespace Velto::Test
