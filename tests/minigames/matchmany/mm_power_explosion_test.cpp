// The power explosion beside the board: its charge from the board's destroyed objects, the
// gestures it takes once full, the drag with its input filter, cursor layer and render layer,
// the drop that misses or blasts, the delayed blast, and what cancels a drag.
#include "matchmany_fixture.h"

#include "core/device_type_info_interface.h"
#include "input/active_widgets_filter.h"
#include "input/gesture_event_info.h"
#include "reflection/class_registration.h"
#include "scene/track.h"
#include "scene/typed_keys.h"

#include <algorithm>
#include <cmath>

namespace Velto::Test {
namespace {

// "CMMTimeScenario": two seconds long; notes each time it is applied at, and never plays.
class CMMTimeScenario final : public CScenario {
public:
    // SetUp asks for this before it makes the scenario, so a type that failed to register ends the
    // set-up instead of failing later inside Make.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The charge fraction is multiplied by this length to get the time shown: a charge of 11 out
    // of 50 must be applied at 2.0 * 11 / 50 = 0.44 s.
    float GetDuration() const override { return 2.0f; }
    // Records the time and moves no track, so a test reads the last entry to see which charge was
    // shown last.
    void ApplyTracksAt(float t) override { applied.push_back(t); }
    void Play() override { played = true; }

    std::vector<float> applied;
    bool played = false;
};

VELTO_RTTI_CLASS_INLINE(CMMTimeScenario, CScenario, "CMMTimeScenario", 0);

// Any step above zero does to carry a timer past its limit. It must not be zero, because an update
// of no time cancels a drag.
constexpr float kPowerFrame = 1.0f / 60.0f;

class MatchManyPowerExplosionTest : public MatchManyKit {
protected:
    void SetUp() override {
        ASSERT_TRUE(CMMTimeScenario::StaticClassInfo());
        MatchManyKit::SetUp();
        // The desktop platform is what makes a full power-up expect a grab. The gesture test
        // overrides it case by case.
        core.platformIndex = kPlatformWindows;
        NewBoard(5, 5);
        red = MakeTemplate("Red", "red.png");
        blue = MakeTemplate("Blue", "blue.png");
        power = Make<CMMPowerExplosion>("Power", board);
        power->SetPosition({300.0f, 40.0f});
        full = Make<CMMTestScenario>("Full", board);
        use = Make<CMMTestScenario>("Use", board);
        progress = Make<CMMTimeScenario>("Progress", board);
        SetGuidProperty(power, "Object template", red);
        SetGuidProperty(power, "OnFull scenario", full);
        SetGuidProperty(power, "OnUse scenario", use);
        SetGuidProperty(power, "Progress scenario", progress);
        LogEvent(power, "OnPowerUpFull");
        // A checkerboard: the gem at a column and row is red when their sum is even, so (0, 0),
        // (2, 2) and (3, 1) charge the power-up and (1, 0) does not.
        Lay({"RBRBR", "BRBRB", "RBRBR", "BRBRB", "RBRBR"}, {{'R', red}, {'B', blue}});
        power->OnLoaded();
        // Drops whatever the laying and loading logged, so that the counts in the tests start from
        // zero.
        log.clear();
    }
    // Column first, then row. The tile is used unchecked, so both must lie inside the 5 x 5 board.
    std::shared_ptr<CMMObject> At(int column, int row) const { return board->TileAt(column, row)->GetCurrentGem(); }
    int FullEvents() const { return static_cast<int>(std::count(log.begin(), log.end(), "OnPowerUpFull")); }
    void Fill() { power->SetCharge(power->GetActivationCount()); }
    // Starts from an empty set on each call, so kinds from an earlier case cannot leak into the
    // next comparison.
    std::set<std::int32_t> Gestures() const {
        std::set<std::int32_t> kinds;
        power->GetExpectedGestures(kinds);
        return kinds;
    }
    // Takes hold at the power-up's own position with no offset, so the grab by itself does not
    // show a move. The tests call Fill() first, since only a full power-up takes a gesture.
    void Grab() {
        SGrabGestureEventInfo start;
        start.position = power->GetPositionAbsolute();
        power->HandleGrabStart(start);
    }
    IActiveWidgetsFilter& Filter() { return input->GetWidgetsInputManager()->GetFilter(); }

    // Layer 8 is there, hidden: the carried power-up stands for the pointer.
    bool CarryLayer() const {
        const auto found = cursor->layers.find(CMMPowerExplosion::kCursorLayer);
        return found != cursor->layers.end() && !found->second.visible;
    }
    // Not the plain opposite of CarryLayer(): a layer that stayed behind but became visible fails
    // both checks.
    bool NoCarryLayer() const { return cursor->layers.count(CMMPowerExplosion::kCursorLayer) == 0; }
    std::shared_ptr<CMMGem> red, blue;
    std::shared_ptr<CMMPowerExplosion> power;
    std::shared_ptr<CMMTestScenario> full, use;
    std::shared_ptr<CMMTimeScenario> progress;
};

TEST_F(MatchManyPowerExplosionTest, ItsTemplatesObjectsChargeItAndTheFiftiethPlaysOnFullOnce) {
    // The board must know the power-up already, because the charges below arrive through the
    // board's OnObjectDestroyed and not by a direct call.
    ASSERT_EQ(board->GetPowerExplosions().size(), 1u);
    // One short of full, so a single gem decides between 49 and 50.
    power->SetCharge(49);
    board->OnObjectDestroyed(At(1, 0));
    EXPECT_EQ(power->GetCharge(), 49) << "a blue gem does not charge it";
    EXPECT_FALSE(board->IsChargedByPowerExplosion(At(1, 0)));
    EXPECT_TRUE(board->IsChargedByPowerExplosion(At(0, 0)));
    EXPECT_EQ(FullEvents(), 0);

    board->OnObjectDestroyed(At(0, 0));
    EXPECT_EQ(power->GetCharge(), 50);
    EXPECT_FLOAT_EQ(power->GetValue(), 1.0f);
    EXPECT_TRUE(full->playing);
    EXPECT_EQ(FullEvents(), 1);
    // Guards the back() below, which is undefined on an empty vector.
    ASSERT_FALSE(progress->applied.empty());
    EXPECT_FLOAT_EQ(progress->applied.back(), 2.0f) << "the progress scenario shows the charge, unplayed";
    EXPECT_FALSE(progress->played);

    // The flag is lowered by hand; if either of the two further red gems played the scenario
    // again, it would be up at the check.
    full->playing = false;
    board->OnObjectDestroyed(At(2, 0));
    board->OnObjectDestroyed(At(4, 0));
    EXPECT_EQ(power->GetCharge(), 50) << "full stays full";
    EXPECT_FALSE(full->playing);
    EXPECT_EQ(FullEvents(), 1);

    // A second activation of the same board lists it once: one object, one charge.
    board->InitBoard();
    board->BuildBoard();
    ASSERT_EQ(board->GetPowerExplosions().size(), 1u);
    // Well below full, where a double listing would show: one red gem must give 11, while two
    // entries for the same power-up would give 12.
    power->SetCharge(10);
    board->OnObjectDestroyed(At(0, 2));
    EXPECT_EQ(power->GetCharge(), 11);
    EXPECT_FLOAT_EQ(power->GetValue(), 11.0f / 50.0f);
    EXPECT_FLOAT_EQ(progress->applied.back(), 2.0f * 11.0f / 50.0f);

    // The cleared board resets it.
    board->ClearBoard();
    EXPECT_EQ(power->GetCharge(), 0);
    EXPECT_FLOAT_EQ(power->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(progress->applied.back(), 0.0f);
}

TEST_F(MatchManyPowerExplosionTest, WithoutAnOnFullScenarioTheEventStaysSilentAndNoTemplateNeverCharges) {
    SetGuidProperty(power, "OnFull scenario", nullptr);
    power->SetCharge(49);
    // Calls the power-up directly, past the board, to reach 50 with the scenario link empty. The
    // charge still fills; only the event is missing.
    power->ChargeFrom(At(0, 0));
    EXPECT_EQ(power->GetCharge(), 50);
    EXPECT_TRUE(log.empty());

    // The same red gem that has just charged it is refused once the template link is empty, so the
    // charge stays at 3.
    SetGuidProperty(power, "Object template", nullptr);
    power->SetCharge(3);
    power->ChargeFrom(At(0, 0));
    EXPECT_EQ(power->GetCharge(), 3);
    EXPECT_FALSE(power->IsChargedBy(At(0, 0)));
    // At this point neither the gem nor the power-up has a template. Two missing templates must
    // not count as a match.
    const auto bare = Make<CMMGem>("Bare", board);
    EXPECT_FALSE(power->IsChargedBy(bare)) << "an object without a template";
    EXPECT_FALSE(power->IsChargedBy(nullptr));
}

TEST_F(MatchManyPowerExplosionTest, OnlyAFullPowerUpTakesAGestureAGrabOnADesktopADragOnAPhone) {
    const auto screen = Make<CWidget>("Hint", board);
    SetGuidProperty(board, "Hint screen", screen);
    struct Case {
        const char* what;
        int charge;
        bool hint;
        int platform;
        std::set<std::int32_t> kinds;
    };
    // Each refused case differs from an accepted one in a single respect: one charge less, an
    // unknown platform number, or the hint screen shown.
    const Case cases[] = {
        {"charging", 49, false, kPlatformWindows, {}},
        {"full on the desktop", 50, false, kPlatformWindows, {kGestureGrab}},
        {"full on a phone", 50, false, kPlatformAndroid, {kGestureDrag}},
        {"full on no known platform", 50, false, 9, {}},
        {"full under the hint screen", 50, true, kPlatformWindows, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        power->SetCharge(c.charge);
        screen->SetVisible(c.hint);
        core.platformIndex = c.platform;
        EXPECT_EQ(Gestures(), c.kinds);
    }
    // Full, and with the platform still set to the desktop by the last case, so the missing board
    // is the only reason left to refuse.
    const auto loose = Make<CMMPowerExplosion>("Loose");
    loose->SetCharge(50);
    std::set<std::int32_t> kinds;
    loose->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty()) << "outside a board it takes nothing";
}

TEST_F(MatchManyPowerExplosionTest, WhileDraggedOnlyTheBoardsObjectsTakeInputAndItDrawsOnTop) {
    Fill();
    const auto widget = Make<CWidget>("Other", board);
    const auto shield = Make<CMMShield>("Shield", board);
    const auto object = Make<CMMObject>("Object", board);
    // Who may take input during the drag. The same list is walked again after the cancel, when the
    // answer must be yes for all five, whatever the flag here says.
    const std::vector<std::pair<std::shared_ptr<CHierarchyObject>, bool>> during = {
        {widget, false}, {At(0, 0), true}, {shield, true}, {object, true}, {power, true}};
    // Read before the grab: this is the place a cancelled drag has to come back to.
    const vec2 home = power->GetPositionAbsolute();
    Grab();
    EXPECT_TRUE(power->IsDragging());
    EXPECT_TRUE(CarryLayer());
    for (const auto& [target, allowed] : during)
        EXPECT_EQ(Filter().IsWidgetAllowed(target.get()), allowed) << target->GetName();
    SGrabGestureEventInfo move;
    move.position = {700.0f, 500.0f};
    move.offset = {-5.0f, -6.0f};
    power->HandleGrabUpdate(move);
    // The carried position is the pointer plus the gesture's offset: 700 - 5 = 695 and 500 - 6 =
    // 494.
    EXPECT_EQ(power->GetPositionAbsolute().x, 695.0f);
    EXPECT_EQ(power->GetPositionAbsolute().y, 494.0f);
    power->Render();
    // The layer is read after a Render call, not straight after the grab.
    EXPECT_EQ(power->GetLayer(), CMMPowerExplosion::kDragLayer);

    // End kind 1 cancels: home, the layer popped, the filter gone.
    move.endMarker = 1;
    power->HandleGrabEnd(move);
    EXPECT_FALSE(power->IsDragging());
    EXPECT_EQ(power->GetPositionAbsolute().x, home.x);
    EXPECT_EQ(power->GetPositionAbsolute().y, home.y);
    EXPECT_TRUE(NoCarryLayer());
    for (const auto& [target, allowed] : during)
        EXPECT_TRUE(Filter().IsWidgetAllowed(target.get())) << target->GetName();
    // A cancelled drag costs nothing; the power-up can be taken up again at once.
    EXPECT_EQ(power->GetCharge(), 50);
}

TEST_F(MatchManyPowerExplosionTest, ADropFiftyFromTheNearestObjectMissesAndJustUnderItBlasts) {
    const vec2 corner = At(0, 0)->GetPositionAbsolute();
    const vec2 home = power->GetPositionAbsolute();
    // Left of the top left object: every other object is further.
    struct Case {
        const char* what;
        bool grab;
        float distance;
        bool used;
    };
    // The blast has to come last. It leaves objects counting down, while the two misses before it
    // expect the corner object at rest.
    const Case cases[] = {
        {"a drag dropped at 50.0", false, 50.0f, false},
        {"a grab dropped at 50.0", true, 50.0f, false},
        {"a drag dropped at 49.9", false, 49.9f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill();
        Grab();
        // Only x differs from the corner object, so the distance to it is exactly the case's
        // number. The limit itself is a miss: 50.0 misses, 49.9 blasts.
        const vec2 drop{corner.x - c.distance, corner.y};
        // Stays false for a drag, whose end event is not asked about going on, so one check below
        // serves both gestures.
        bool kept = false;
        if (c.grab) {
            SGrabGestureEventInfo end;
            end.position = drop;
            power->HandleGrabEnd(end);
            kept = end.keepGrabbing;
        } else {
            SDragGestureEventInfo end;
            end.position = drop;
            power->HandleDragEnd(end);
        }
        // The drop point is recorded on a miss as well as on a use.
        EXPECT_EQ(power->GetUsePoint().x, drop.x);
        EXPECT_EQ(power->GetCharge(), c.used ? 0 : 50);
        EXPECT_EQ(use->playing, c.used);
        EXPECT_EQ(At(0, 0)->GetState(), c.used ? CMMObject::kCountdown : CMMObject::kResting);
        EXPECT_EQ(kept, c.grab) << "a missed grab goes on in hand";
        EXPECT_EQ(power->IsDragging(), c.grab);
        if (!c.grab) {
            EXPECT_EQ(power->GetPositionAbsolute().x, home.x) << "back home";
            EXPECT_TRUE(NoCarryLayer());
        }
        // Ends the grab that a miss left in hand, so the next case starts with the power-up at
        // home.
        power->CancelDrag();
    }
    // The default blast is a rectangle of size 3 around the nearest object: the whole 4 x 4
    // corner of the board.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(At(column, row)->GetState(), column <= 3 && row <= 3 ? CMMObject::kCountdown : CMMObject::kResting)
                << column << "," << row;
}

TEST_F(MatchManyPowerExplosionTest, ADelayedBlastGoesOffOnTheFirstUpdateAfterItsDelay) {
    ASSERT_TRUE(power->FindProperty("Delay to explosion", "")->SetFloat(0.5f));
    const auto effect = Make<CParticleEffect2D>("Sparks", board);
    SetGuidProperty(power, "Explosion particle effect", effect);
    Fill();
    // 3 and 4 off the centre object make a distance of 5, well under the limit of 50, and keep the
    // drop point distinct from the object's own position.
    const vec2 drop{At(2, 2)->GetPositionAbsolute().x + 3.0f, At(2, 2)->GetPositionAbsolute().y - 4.0f};
    // Uses the power-up without any gesture, so the delay is tested apart from the drag.
    power->UseAt(drop);
    EXPECT_TRUE(effect->IsPlaying()) << "the effect plays at the use, before the blast";
    EXPECT_FLOAT_EQ(effect->GetPositionAbsolute().x, drop.x) << "moved to the drop point first";
    EXPECT_FLOAT_EQ(effect->GetPositionAbsolute().y, drop.y);
    // The charge is spent at the use, not when the blast goes off.
    EXPECT_EQ(power->GetCharge(), 0);
    // Zero means the wait has begun; -1, checked at the end, means no blast is waiting.
    EXPECT_EQ(power->GetDelayTimer(), 0.0f);
    // 0.25 is exact in binary, so two steps add up to exactly 0.5 and the check can tell "past the
    // delay" from "at the delay".
    power->Update(0.25f);
    power->Update(0.25f);
    EXPECT_EQ(At(2, 2)->GetState(), CMMObject::kResting) << "0.5 s is not past 0.5 s";
    power->Update(kPowerFrame);
    EXPECT_EQ(At(2, 2)->GetState(), CMMObject::kCountdown);
    EXPECT_EQ(power->GetDelayTimer(), -1.0f);
}

TEST_F(MatchManyPowerExplosionTest, APauseAStillFrameOrADialogCancelsADrag) {
    const vec2 home = power->GetPositionAbsolute();
    struct Case {
        const char* what;
        std::function<void()> cancel;
    };
    // Pausing the board takes effect at the power-up's next update; the dialog call cancels at
    // once, with no update.
    const Case cases[] = {
        {"the board pauses",
         [&] {
             board->SetPaused(true);
             power->Update(kPowerFrame);
         }},
        {"a frame of no time", [&] { power->Update(0.0f); }},
        {"a dialog opens", [&] { power->OnOpenDialog(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves the board paused, and the control update below would then cancel
        // the drag before the case's own cause could.
        board->SetPaused(false);
        Fill();
        Grab();
        // Moved away by hand, since Grab() leaves it at home and a return from there could not be
        // seen.
        power->SetPositionAbsolute({600.0f, 600.0f});
        power->Update(kPowerFrame);
        ASSERT_TRUE(power->IsDragging()) << "a running board keeps the drag";
        c.cancel();
        EXPECT_FALSE(power->IsDragging());
        EXPECT_EQ(power->GetPositionAbsolute().x, home.x);
        EXPECT_EQ(power->GetPositionAbsolute().y, home.y);
        EXPECT_TRUE(Filter().IsWidgetAllowed(board.get()));
        EXPECT_EQ(power->GetCharge(), 50);
        // The input's gesture goes on until the pointer lets go; ending it on a stone uses nothing.
        SGrabGestureEventInfo grabEnd;
        // Right on a red gem, a drop that would blast if the drag were still on. With the drag
        // cancelled, both kinds of end must leave charge and gem alone.
        grabEnd.position = At(2, 2)->GetPositionAbsolute();
        power->HandleGrabEnd(grabEnd);
        SDragGestureEventInfo dragEnd;
        dragEnd.position = grabEnd.position;
        power->HandleDragEnd(dragEnd);
        EXPECT_FALSE(power->IsDragging());
        // Unlike a miss during a live drag, which asks to go on grabbing.
        EXPECT_FALSE(grabEnd.keepGrabbing);
        EXPECT_EQ(power->GetCharge(), 50);
        EXPECT_EQ(At(2, 2)->GetState(), CMMObject::kResting);
    }
    // Not dragging, a dialog moves nothing.
    power->SetPositionAbsolute({10.0f, 10.0f});
    power->OnOpenDialog();
    // It stays where it was put: the return home belongs to a drag being cancelled, not to the
    // dialog.
    EXPECT_EQ(power->GetPositionAbsolute().x, 10.0f);
}

TEST_F(MatchManyPowerExplosionTest, TheUseScenarioMovesToTheRowOrColumnOfTheStoneItBlasts) {
    struct Case {
        const char* what;
        bool alongY, alongX;
    };
    const Case cases[] = {{"to the stone's height", true, false}, {"to the stone's x", false, true}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto scenario = Make<CScenario>("Flight", board);
        const auto flame = Make<CPanel>("Flame", scenario);
        // Its own x and y differ from each other, so an axis that should stay put can be checked
        // by value.
        flame->SetPosition({5.0f, 7.0f});
        const auto track = Make<CTrack>("Move", scenario);
        track->SetTargetObject(flame);
        // Two keys, (1, 2) and (3, 4), to show that each key of the track is moved and not just
        // the first.
        for (const vec2 value : {vec2{1.0f, 2.0f}, vec2{3.0f, 4.0f}}) {
            const auto key = Make<CKeyVec2>("Key", track);
            key->SetValue(value);
        }
        SetGuidProperty(power, "OnUse scenario", scenario);
        ASSERT_TRUE(power->FindProperty("Set powerup to mouse height", "")->SetBool(c.alongY));
        ASSERT_TRUE(power->FindProperty("Set powerup to mouse X", "")->SetBool(c.alongX));
        Fill();
        const vec2 stone = At(3, 1)->GetPositionAbsolute();
        // The use point is 10 off the stone on both axes, so the checks can tell the stone's
        // position, which is expected, from the pointer's.
        power->UseAt({stone.x + 10.0f, stone.y - 10.0f});
        EXPECT_EQ(power->GetCharge(), 0) << "a use";
        const vec2 at = flame->GetPositionAbsolute();
        EXPECT_FLOAT_EQ(at.x, c.alongX ? stone.x : 5.0f);
        EXPECT_FLOAT_EQ(at.y, c.alongY ? stone.y : 7.0f);
        for (std::uint32_t k = 0; k < 2; ++k) {
            vec2 key;
            ASSERT_TRUE(track->GetKeyVec2(k, key));
            // A key on an axis that is off keeps its value: x is 1 and 3, y is 2 and 4 for k = 0
            // and 1.
            EXPECT_FLOAT_EQ(key.x, c.alongX ? stone.x : 1.0f + 2.0f * static_cast<float>(k));
            EXPECT_FLOAT_EQ(key.y, c.alongY ? stone.y : 2.0f + 2.0f * static_cast<float>(k));
        }
        // Each case builds its own scenario, panel and track under the same names, so the old ones
        // go before the next round.
        hierarchy->DeleteObject(scenario);
    }
}

} // namespace
} // namespace Velto::Test
