// The highlight actions: opening and closing both kinds of highlight, and a highlight
// spot's widget flown by the real flights while the spot's radius follows; and the saved
// form of each class.
#include "game/effects/highlight.h"
#include "game/effects/highlight_ex.h"
#include "game/effects/highlight_spot.h"
#include "hierarchy/object_2d_flight.h"
#include "reflection/trigger.h"
#include "scripting/highlight_actions.h"
#include "support/action_surface.h"
#include "support/game_kit.h"
#include "support/script_target_doubles.h"
#include "widgets/label.h"
#include "widgets/panel.h"

#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace highlight_actions {
namespace {

using Names = std::vector<std::string>;

class HighlightActionsTest : public GameKit {
protected:
    void SetUp() override {
        RegisterScriptTargetDoubles();
        GameKit::SetUp();
    }

    float Radius(const std::shared_ptr<CHighLightSpot>& spot) {
        float radius = 0.0f;
        EXPECT_TRUE(spot->FindProperty("Radius", "")->GetFloat(radius));
        return radius;
    }

    // The connections of the widget's event; 0 when the event has none.
    static int Connections(const std::shared_ptr<CHierarchyObject>& widget, const std::string& event) {
        const std::shared_ptr<CTrigger> trigger = widget->FindTrigger(event);
        return trigger ? trigger->GetConnectionCount() : 0;
    }

    // A spot of radius 100 on a widget at the origin, and an action that flies the widget to
    // (200, 0) in 2 s.
    struct Flight {
        std::shared_ptr<CPanel> widget;
        std::shared_ptr<CHighLightSpot> spot;
        std::shared_ptr<CMoveHLSpotAction> action;
    };
    Flight MakeFlight(float targetRadius) {
        Flight flight;
        flight.widget = Make<CPanel>("Spot widget");
        const auto end = Make<CPanel>("End");
        end->SetPosition(vec2{200.0f, 0.0f});
        flight.spot = Make<CHighLightSpot>("Spot");
        flight.spot->SetSpotTarget(flight.widget);
        flight.action = Make<CMoveHLSpotAction>("Move spot");
        flight.action->highlightSpot = flight.spot;
        flight.action->endPosition = end;
        flight.action->type = CObject2DFlight::kFixedTime;
        flight.action->typeValue = 2.0f;
        flight.action->targetRadius = targetRadius;
        return flight;
    }

    static constexpr int kFramesPerSecond = 64;
};

TEST_F(HighlightActionsTest, OpensAndClosesBothKindsOfHighlight) {
    // The plain highlight: a label typing "Hello" at 50 characters a second after a fade of 0.25 s.
    const auto highlight = Make<CHighLight>("Highlight");
    const auto text = Make<CLabel>("Text", highlight);
    text->SetText("Hello");
    highlight->label = text;
    highlight->fadeTime = 0.25f;
    const auto invoke = Make<CInvokeHLAction>("Invoke");
    invoke->highlight = highlight;
    const auto close = Make<CCloseHLAction>("Close");
    close->highlight = highlight;

    // A closed highlight is not closed.
    EXPECT_TRUE(close->Run());
    EXPECT_FALSE(highlight->IsActive());
    EXPECT_FALSE(highlight->IsFadingOut());

    EXPECT_TRUE(invoke->Run());
    EXPECT_TRUE(highlight->IsActive());
    EXPECT_TRUE(highlight->IsFadingIn());
    RunFrames(8);
    const float halfway = highlight->GetFadeAlpha();
    // An opening highlight stays as it is.
    EXPECT_TRUE(invoke->Run());
    EXPECT_TRUE(highlight->IsFadingIn());
    EXPECT_EQ(highlight->GetFadeAlpha(), halfway);
    RunFrames(9);
    EXPECT_FALSE(highlight->IsFadingIn());
    EXPECT_EQ(text->GetText(), "");

    // Closing twice: the first completes the typing, the second closes.
    EXPECT_TRUE(close->Run());
    EXPECT_EQ(text->GetText(), "Hello");
    EXPECT_TRUE(highlight->IsActive());
    EXPECT_FALSE(highlight->IsFadingOut());
    EXPECT_TRUE(close->Run());
    EXPECT_TRUE(highlight->IsFadingOut());
    RunFrames(17);
    EXPECT_FALSE(highlight->IsActive());

    // The multi-spot highlight: opening starts its fade-in, a second open while it fades in
    // changes nothing, closing starts its fade-out.
    {
        const auto ex = Make<CHighLightEx>("Highlight ex");
        ex->fadeTime = 0.25f;
        const auto invokeEx = Make<CInvokeHLAction>("Invoke ex");
        invokeEx->highlight = ex;
        const auto closeEx = Make<CCloseHLAction>("Close ex");
        closeEx->highlight = ex;
        EXPECT_TRUE(closeEx->Run());
        EXPECT_FALSE(ex->IsActive());
        EXPECT_TRUE(invokeEx->Run());
        EXPECT_TRUE(ex->IsActive());
        EXPECT_TRUE(ex->IsFadingIn());
        RunFrames(4);
        const float alpha = ex->GetFadeAlpha();
        EXPECT_TRUE(invokeEx->Run());
        EXPECT_EQ(ex->GetFadeAlpha(), alpha);
        EXPECT_TRUE(ex->IsFadingIn());
        EXPECT_TRUE(closeEx->Run());
        EXPECT_TRUE(ex->IsFadingOut());
        EXPECT_FALSE(invokeEx->IsGameProgress());
        RunFrames(20);
        EXPECT_FALSE(ex->IsActive());
    }

    // An object of neither class answers true and is left alone; a missing one answers false.
    const auto panel = Make<CPanel>("Not a highlight");
    panel->SetVisible(false);
    const auto invokeOther = Make<CInvokeHLAction>("Invoke other");
    invokeOther->highlight = panel;
    EXPECT_TRUE(invokeOther->Run());
    const auto closeOther = Make<CCloseHLAction>("Close other");
    closeOther->highlight = panel;
    EXPECT_TRUE(closeOther->Run());
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(Make<CInvokeHLAction>("Invoke nothing")->Run());
    EXPECT_FALSE(Make<CCloseHLAction>("Close nothing")->Run());
}

TEST_F(HighlightActionsTest, SpotRadiusFollowsTheFlight) {
    const Flight flight = MakeFlight(50.0f);
    EXPECT_TRUE(flight.action->Run());
    EXPECT_EQ(flight.action->target.Lock(), flight.widget);
    EXPECT_TRUE(flight.widget->IsFlightActive());
    EXPECT_EQ(Connections(flight.widget, "OnFlightUpdate"), 1);
    EXPECT_EQ(Connections(flight.widget, "OnFlightFinished"), 1);

    RunFrames(kFramesPerSecond);
    EXPECT_EQ(flight.widget->GetPosition().x, 100.0f);
    EXPECT_EQ(Radius(flight.spot), 75.0f);

    RunFrames(kFramesPerSecond);
    EXPECT_FALSE(flight.widget->IsFlightActive());
    EXPECT_EQ(flight.widget->GetPosition().x, 200.0f);
    EXPECT_EQ(Radius(flight.spot), 50.0f);
    // The end removes both connections.
    EXPECT_EQ(Connections(flight.widget, "OnFlightUpdate"), 0);
    EXPECT_EQ(Connections(flight.widget, "OnFlightFinished"), 0);

    // A later flight of the widget no longer moves the radius.
    flight.spot->SetRadius(120.0f);
    flight.widget->FlyTo(vec2{200.0f, 0.0f}, vec2{0.0f, 0.0f}, 1.0f, true, CObject2DFlight::kFixedTime);
    RunFrames(2 * kFramesPerSecond);
    EXPECT_EQ(Radius(flight.spot), 120.0f);
}

TEST_F(HighlightActionsTest, RunDuringTheFlightKeepsOnePairOfConnections) {
    const Flight flight = MakeFlight(50.0f);
    EXPECT_TRUE(flight.action->Run());
    RunFrames(kFramesPerSecond / 2);
    EXPECT_EQ(Radius(flight.spot), 87.5f);

    // The flight starts again from where the widget is, and the radius from where it stands.
    EXPECT_TRUE(flight.action->Run());
    EXPECT_EQ(Connections(flight.widget, "OnFlightUpdate"), 1);
    EXPECT_EQ(Connections(flight.widget, "OnFlightFinished"), 1);
    RunFrames(kFramesPerSecond);
    EXPECT_EQ(Radius(flight.spot), 87.5f + 0.5f * (50.0f - 87.5f));
    RunFrames(kFramesPerSecond);
    EXPECT_EQ(Radius(flight.spot), 50.0f);
    EXPECT_EQ(Connections(flight.widget, "OnFlightUpdate"), 0);
    EXPECT_EQ(Connections(flight.widget, "OnFlightFinished"), 0);
}

TEST_F(HighlightActionsTest, SpotWithoutTargetRadiusOnlyFlies) {
    for (const float targetRadius : {-1.0f, 0.0f}) {
        SCOPED_TRACE(targetRadius);
        const Flight flight = MakeFlight(targetRadius);
        EXPECT_TRUE(flight.action->Run());
        EXPECT_EQ(Connections(flight.widget, "OnFlightUpdate"), 0);
        EXPECT_EQ(Connections(flight.widget, "OnFlightFinished"), 0);
        RunFrames(3 * kFramesPerSecond);
        EXPECT_EQ(flight.widget->GetPosition().x, 200.0f);
        EXPECT_EQ(Radius(flight.spot), 100.0f);
    }
}

TEST_F(HighlightActionsTest, SpotActionNeedsTheSpotItsWidgetAndAFlight) {
    const auto notASpot = Make<CPanel>("Not a spot");
    struct Case {
        const char* label;
        // Spoils one piece of a good set-up.
        std::function<void(Flight&)> spoil;
    };
    const Case cases[] = {
        {"no spot", [](Flight& f) { f.action->highlightSpot = {}; }},
        {"a spot of another class", [&](Flight& f) { f.action->highlightSpot = notASpot; }},
        {"a spot without a target widget", [](Flight& f) { f.spot->SetSpotTarget(nullptr); }},
        {"no end object", [](Flight& f) { f.action->endPosition = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Flight flight = MakeFlight(50.0f);
        c.spoil(flight);
        EXPECT_FALSE(flight.action->Run());
        EXPECT_FALSE(flight.widget->IsFlightActive());
        EXPECT_EQ(Connections(flight.widget, "OnFlightUpdate"), 0);
        EXPECT_EQ(Connections(flight.widget, "OnFlightFinished"), 0);
        EXPECT_EQ(Radius(flight.spot), 100.0f);
    }
}

const ActionSurface kSurfaces[] = {
    {"CInvokeHLAction", "CActionLogic",
     {{"Highlight", "Target Highlight object to be shown by this action.", 0, 0, "", ""}}},
    {"CCloseHLAction", "CActionLogic",
     {{"Highlight", "Target Highlight object to be closed by this action.", 0, 0, "", ""}}},
    {"CMoveHLSpotAction", "CFlyToAction", {{"Highlight spot", "", 0, 0, "", ""}, {"Target radius", "", 0, 0, "-1", "50"}}},
};

TEST_F(HighlightActionsTest, EachClassRoundTripsThroughBothObjectForms) {
    for (const ActionSurface& surface : kSurfaces)
        ExpectActionSurface(surface);

    // The spot action keeps the flight's properties and takes the widget's two events.
    const auto spotAction = Make<CMoveHLSpotAction>("Spot action");
    for (const char* inherited : {"Target Object2D", "End Position Object2D", "Type", "Type Value", "Absolute Flight"})
        EXPECT_TRUE(spotAction->FindProperty(inherited, "")) << inherited;
    EXPECT_TRUE(spotAction->FindFunction("OnFlightUpdate"));
    EXPECT_TRUE(spotAction->FindFunction("OnFlightEnd"));
}

} // namespace
} // namespace highlight_actions
} // namespace Velto::Test
