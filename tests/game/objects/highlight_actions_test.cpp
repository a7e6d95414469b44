// The highlight actions: opening and closing both kinds of highlight, and a highlight
// spot's widget flown by the real flights while the spot's radius follows; and the saved
// form of each class.
#include "game/effects/highlight_spot.h"
#include "hierarchy/object_2d_flight.h"
#include "reflection/trigger.h"
#include "scripting/highlight_actions.h"
#include "support/action_surface.h"
#include "support/effect_target_doubles.h"
#include "support/game_kit.h"
#include "support/script_target_doubles.h"
#include "widgets/panel.h"

#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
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
    enum class Kind { Plain, Ex };
    struct Case {
        const char* label;
        Kind kind;
        bool invoke;
        // Before the run.
        bool open;
        bool closing;
        bool labelTyping;
        // After it.
        bool openAfter;
        bool closingAfter;
        Names calls;
    };
    const Case cases[] = {
        {"a closed highlight opens", Kind::Plain, true, false, false, false, true, false, {"invoke"}},
        {"an open highlight stays as it is", Kind::Plain, true, true, false, false, true, false, {"invoke"}},
        {"an open highlight starts closing", Kind::Plain, false, true, false, false, false, true, {"close"}},
        {"a typing label is completed and the highlight stays open", Kind::Plain, false, true, false, true, true,
         false, {"close"}},
        {"a closed highlight is not closed again", Kind::Plain, false, false, false, false, false, false, {"close"}},
        {"an ex highlight opens through the HUD", Kind::Ex, true, false, false, false, true, false,
         {"invoke", "handed to the HUD"}},
        {"an open ex highlight stays as it is", Kind::Ex, true, true, false, false, true, false, {"invoke"}},
        {"an open ex highlight starts closing", Kind::Ex, false, true, false, false, false, true, {"close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::shared_ptr<CHierarchyObject> highlight;
        bool* open = nullptr;
        bool* closing = nullptr;
        Names* calls = nullptr;
        if (c.kind == Kind::Plain) {
            const auto plain = Make<CHighLightDouble>("Highlight");
            plain->labelTyping = c.labelTyping;
            open = &plain->open;
            closing = &plain->closing;
            calls = &plain->calls;
            highlight = plain;
        } else {
            const auto ex = Make<CHighLightExDouble>("Highlight");
            open = &ex->open;
            closing = &ex->closing;
            calls = &ex->calls;
            highlight = ex;
        }
        *open = c.open;
        *closing = c.closing;
        std::shared_ptr<CActionLogic> action;
        if (c.invoke) {
            const auto invoke = Make<CInvokeHLAction>("Invoke");
            invoke->highlight = highlight;
            action = invoke;
        } else {
            const auto close = Make<CCloseHLAction>("Close");
            close->highlight = highlight;
            action = close;
        }
        EXPECT_TRUE(action->Run());
        EXPECT_EQ(*open, c.openAfter);
        EXPECT_EQ(*closing, c.closingAfter);
        EXPECT_EQ(*calls, c.calls);
        EXPECT_FALSE(action->IsGameProgress());
    }

    // Closing twice: the first completes the typing, the second closes.
    const auto typing = Make<CHighLightDouble>("Typing");
    typing->open = true;
    typing->labelTyping = true;
    const auto close = Make<CCloseHLAction>("Close twice");
    close->highlight = typing;
    EXPECT_TRUE(close->Run());
    EXPECT_TRUE(typing->open);
    EXPECT_FALSE(typing->labelTyping);
    EXPECT_TRUE(close->Run());
    EXPECT_FALSE(typing->open);
    EXPECT_TRUE(typing->closing);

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
} // namespace Velto::Test
