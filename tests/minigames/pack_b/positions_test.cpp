// The positions minigame without the demo: elements on chains of slots under the minigame at
// the origin (parent space is screen space), moved by their own drag handlers with gesture
// records made here, the check with and without an effect, the state textures, the random
// board, the editor's drawing and set-up texts, and a save and load.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/pack_b/positions_minigame.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Element = std::shared_ptr<CPositionsMinigameElement>;

// The order is the state index that GetCurrentTexture returns: 0 default, 1 right, 2 near, 3
// wrong. Tests use a state directly as an index into this list.
const std::vector<std::string> kStateTextures{"bead_default", "bead_right", "bead_near", "bead_wrong"};
// Four slots on a horizontal wire, 100 apart.
const std::vector<vec2> kWire{{0, 0}, {100, 0}, {200, 0}, {300, 0}};

// Only the position is filled in; the other members keep their defaults.
SDragGestureEventInfo DragAt(float x, float y) {
    SDragGestureEventInfo info;
    info.position = {x, y};
    return info;
}

class PositionsTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CPositionsMinigame::StaticClassInfo(), CPositionsMinigameElement::StaticClassInfo(),
                                 CPositionMGCheckStateAction::StaticClassInfo(), CParticleEffect2D::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        game = Make<CPositionsMinigame>("Positions");
        game->ElementTextures() = kStateTextures;
        // Both draws are off by default here, so the slots a test passes to Add are the ones the
        // game plays with. Tests of the random board switch them on again.
        game->SetRandomizeStart(false);
        game->SetRandomizeSolution(false);
        LogEvent(game, "OnFinished");
    }
    // Creates the element under the game and also lists it. Being a child is not enough to take
    // part, and the order of the Add calls is the order in which a check visits the elements.
    Element Add(const std::string& name, const std::vector<vec2>& slots, std::int32_t current = 0,
                std::int32_t final = 0, bool bezier = false) {
        const Element element = Make<CPositionsMinigameElement>(name, game);
        element->Slots() = slots;
        element->SetCurrentSlot(current);
        element->SetFinalSlot(final);
        element->SetBezierPath(bezier);
        reference_ptr<CPositionsMinigameElement> entry;
        entry = element;
        game->Elements().push_back(entry);
        LogEvent(element, CPositionsMinigameElement::kCheckStateEvent);
        return element;
    }
    // The log and the sounds are emptied last, so anything logged or played while the board is
    // built and connected does not count in the test.
    void Start(unsigned seed = 7) {
        EngineSeedRand(seed);
        game->Activate();
        ASSERT_TRUE(game->IsActive());
        ASSERT_TRUE(game->IsConnected());
        TakeLog();
        sounds.played.clear();
    }
    int EndSounds() const {
        return static_cast<int>(std::count(sounds.played.begin(), sounds.played.end(), std::string("end.wav")));
    }
    void Sounds() {
        // A failed ASSERT leaves only this lambda, so the second sound is still tried after the
        // first one failed.
        const auto set = [&](const char* field, const char* name) {
            const auto property = game->FindProperty(field, "");
            ASSERT_TRUE(property) << field;
            ASSERT_TRUE(property->SetText(name));
        };
        set("Start Move Sound", "start.wav");
        set("End Move Sound", "end.wav");
    }
    // The frame limit keeps a glide that does not end from hanging the test. The caller must check
    // the position afterwards, since running into the limit is not reported here.
    void RunUntilStill(const Element& element, int limit = 400) {
        for (int frame = 0; frame < limit && element->IsMoving(); ++frame)
            RunFrames(1);
    }
    // The log's events ("On..."), taken.
    GameKitLog Events() {
        GameKitLog events;
        for (const std::string& line : TakeLog())
            if (line.rfind("On", 0) == 0)
                events.push_back(line);
        return events;
    }
    // Compares each axis on its own, so the allowed area is a small square around the point and
    // not a circle.
    static bool At(const Element& element, const vec2& point, float tolerance = 1e-3f) {
        return std::fabs(element->GetPosition().x - point.x) < tolerance &&
               std::fabs(element->GetPosition().y - point.y) < tolerance;
    }

    RecordingSoundHook sounds;
    std::shared_ptr<CPositionsMinigame> game;
};

TEST_F(PositionsTest, TheBoardDrawsAStartSlotAndADifferentFinalSlotForEveryElement) {
    game->SetRandomizeStart(true);
    game->SetRandomizeSolution(true);
    const Element straight = Add("Straight", kWire);
    const Element curved = Add("Curved", {{0, 0}, {50, 40}, {100, 60}, {150, 40}, {200, 0}}, 0, 0, true);
    for (unsigned seed = 1; seed <= 12; ++seed) {
        EngineSeedRand(seed);
        // Called directly, without activating the game, so that the same two elements can be drawn
        // anew for each seed.
        game->BuildBoard();
        for (const Element& element : {straight, curved}) {
            EXPECT_GE(element->GetCurrentSlot(), 0);
            EXPECT_LT(element->GetCurrentSlot(), element->GetSlotCount());
            EXPECT_GE(element->GetFinalSlot(), 0);
            EXPECT_LT(element->GetFinalSlot(), element->GetSlotCount());
            // Equal slots would leave the element solved from the start. With five slots and
            // twelve seeds a draw that ignored the rule would very likely collide once.
            EXPECT_NE(element->GetFinalSlot(), element->GetCurrentSlot()) << "seed " << seed;
            EXPECT_TRUE(At(element, element->GetSlot(element->GetCurrentSlot())));
        }
    }
}

TEST_F(PositionsTest, ElementsWithOneSlotOrNoneGetASolutionWithoutDrawingForeverAndCountAsCorrect) {
    game->SetRandomizeStart(true);
    game->SetRandomizeSolution(true);
    // With a single slot no different final slot exists, so drawing until the two differ would not
    // end. The element has to settle for 0 and 0.
    const Element single = Add("Single", {{40, 40}}, 0, 0);
    const Element none = Add("None", {}, 3, 3);
    Start();
    EXPECT_EQ(single->GetCurrentSlot(), 0);
    EXPECT_EQ(single->GetFinalSlot(), 0);
    // The stored index 3 points into an empty list and becomes -1, current and final alike. The
    // two are equal, so the element passes the check and does not block the solution.
    EXPECT_EQ(none->GetCurrentSlot(), -1);
    EXPECT_EQ(none->GetFinalSlot(), -1);
    EXPECT_TRUE(none->CheckState(false));
    // An index outside the list gives the zero vector.
    EXPECT_EQ(none->GetSlot(0).x, 0.0f);
    none->MoveToSlot(0, true);
    EXPECT_EQ(none->GetCurrentSlot(), -1) << "an index outside the list is ignored";
    CPositionMGCheckStateAction action;
    action.SetMinigame(game);
    // No effect is set, so the check runs through both elements inside Execute and the game is
    // finished when it returns.
    EXPECT_TRUE(action.Execute());
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(PositionsTest, ProjectionOnAChordMeasuresTheShareOfTheSegment) {
    struct Case {
        const char* what;
        vec2 from, to, point;
        float expected;
    };
    // The share is the point's offset divided by the chord's extent along the longer axis. For
    // (40, 60) on the steep chord (50, 100) that is 60 / 100 = 0.6 and not 40 / 50 = 0.8. If that
    // axis gives a value off the chord the other one is tried: (150, 25) on (100, 50) has 1.5 in x
    // but 25 / 50 = 0.5 in y. With neither on the chord the result is -1, and a chord without
    // length gives 0.
    const Case cases[] = {
        {"on a horizontal chord", {0, 0}, {100, 0}, {30, 0}, 0.3f},
        {"above a horizontal chord", {0, 0}, {100, 0}, {30, 25}, 0.3f},
        {"behind S", {0, 0}, {100, 0}, {-20, 0}, -1.0f},
        {"beyond E", {0, 0}, {100, 0}, {120, 0}, -1.0f},
        {"backwards along the chord", {100, 0}, {0, 0}, {30, 0}, 0.7f},
        {"on a vertical chord", {0, 0}, {0, 100}, {0, 40}, 0.4f},
        {"beside a vertical chord", {0, 0}, {0, 100}, {15, 40}, 0.4f},
        {"on a diagonal", {0, 0}, {100, 100}, {50, 50}, 0.5f},
        {"off a flat-ish diagonal: the x-ratio", {0, 0}, {100, 100}, {40, 60}, 0.4f},
        {"off a steep chord: the y-ratio", {0, 0}, {50, 100}, {40, 60}, 0.6f},
        {"only the y-candidate on the chord", {0, 0}, {100, 50}, {150, 25}, 0.5f},
        {"a degenerate chord", {10, 10}, {10, 10}, {50, 50}, 0.0f},
    };
    // The same numbers hold for curved elements, because the projection uses the straight chord
    // between the two slots and not the curve.
    for (const bool bezier : {false, true}) {
        const Element element = Add(bezier ? "Curved" : "Straight", {}, 0, 0, bezier);
        for (const Case& c : cases) {
            element->Slots() = {c.from, c.to};
            EXPECT_NEAR(element->ProjectOnPath(0, 1, c.point), c.expected, 1e-5f) << c.what << (bezier ? " (Bezier)" : "");
        }
        EXPECT_EQ(element->ProjectOnPath(0, 2, {0, 0}), -1.0f) << "an index outside the list";
        EXPECT_EQ(element->ProjectOnPath(-1, 0, {0, 0}), -1.0f);
    }
}

TEST_F(PositionsTest, BezierPointsMatchAnOutsideBernsteinEvaluation) {
    const Element element = Add("Curved", {}, 0, 0, true);
    std::ifstream file(DataFile("minigames/positions_bezier.csv"));
    ASSERT_TRUE(file);
    int rows = 0;
    for (std::string line; std::getline(file, line);) {
        // Blank lines and lines starting with # are passed over and do not count as rows.
        if (line.empty() || line[0] == '#')
            continue;
        std::stringstream row(line);
        std::vector<double> v;
        for (std::string cell; std::getline(row, cell, ',');)
            v.push_back(std::stod(cell));
        // Each row holds four slots as x, y pairs in columns 0 to 7, the parameter in 8 and the
        // expected point in 9 and 10. The check has to come before the columns are indexed.
        ASSERT_EQ(v.size(), 11u) << line;
        const auto point = [&](std::size_t k) { return vec2{static_cast<float>(v[k]), static_cast<float>(v[k + 1])}; };
        element->Slots() = {point(0), point(2), point(4), point(6)};
        // The middle segment is used because it has a neighbouring slot on both sides, and these
        // shape the curve.
        const vec2 at = element->PointOnMovePath(1, 2, static_cast<float>(v[8]));
        // Coordinates of a few hundred in floats: 1e-5 relative to the board's scale.
        EXPECT_NEAR(at.x, v[9], 1e-5 * 400) << line;
        EXPECT_NEAR(at.y, v[10], 1e-5 * 400) << line;
        ++rows;
    }
    // Without the count a file that is empty or cut short would pass with no point compared.
    EXPECT_EQ(rows, 60);
    // The end slots fall back on themselves: from slot 0 there is no slot before.
    element->Slots() = {{0, 0}, {100, 0}};
    std::vector<vec2> path;
    element->BuildMovePath(0, 1, path);
    ASSERT_EQ(path.size(), 4u);
    // With no neighbours the inner points lie on the chord, 40 % in from each end: at 40 and at
    // 100 - 40 = 60.
    EXPECT_NEAR(path[1].x, 40.0f, 1e-4f);
    EXPECT_NEAR(path[2].x, 60.0f, 1e-4f);
    element->SetBezierPath(false);
    element->BuildMovePath(0, 1, path);
    EXPECT_EQ(path.size(), 2u);
    // The list still holds the two points of the call before, so an empty result shows that a bad
    // index clears it instead of leaving an old path behind.
    element->BuildMovePath(0, 5, path);
    EXPECT_TRUE(path.empty());
    // A path has two points when straight and four when curved; any other length gives the zero
    // vector.
    EXPECT_EQ(element->PointOnPath({{1, 1}, {2, 2}, {3, 3}}, 0.5f).x, 0.0f) << "a list of three is no path";
}

TEST_F(PositionsTest, ADragAlongAStraightWireFollowsThePointerAndChangesSlotPastFiftyFivePercent) {
    Sounds();
    const Element bead = Add("Bead", kWire, 0, 3);
    Start();
    SDragGestureEventInfo start = DragAt(0, 0);
    bead->DragStart(start);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"start.wav"}));
    const struct {
        float x, y;
        float atX;
        std::int32_t slot;
    } steps[] = {{30, 4, 30, 0}, {54, 0, 54, 0}, {56, -3, 56, 1}, {80, 0, 80, 1}, {140, 2, 140, 1}, {160, 0, 160, 2}};
    for (const auto& step : steps) {
        SDragGestureEventInfo update = DragAt(step.x, step.y);
        bead->DragUpdate(update);
        EXPECT_TRUE(At(bead, {step.atX, 0})) << step.x;
        EXPECT_EQ(bead->GetCurrentSlot(), step.slot) << step.x;
    }
    SDragGestureEventInfo end = DragAt(160, 0);
    bead->DragEnd(end);
    // The slot index is already 2 since the last update. What remains is the way from 160 to 200,
    // covered frame by frame after the drag has ended.
    EXPECT_TRUE(bead->IsMoving()) << "60 % of the way: it glides on to slot 2";
    RunUntilStill(bead);
    EXPECT_EQ(bead->GetCurrentSlot(), 2);
    EXPECT_TRUE(At(bead, {200, 0}));
    EXPECT_EQ(EndSounds(), 0) << "an animated arrival is silent";
}

TEST_F(PositionsTest, ADragAlongABezierWireStaysOnTheCurve) {
    // The drag runs between the two middle slots, so both outer slots act on the curve.
    const Element bead = Add("Bead", {{0, 0}, {100, 100}, {200, 100}, {300, 0}}, 1, 3, true);
    Start();
    SDragGestureEventInfo start = DragAt(100, 100);
    bead->DragStart(start);
    for (const float x : {130.0f, 150.0f, 170.0f}) {
        SDragGestureEventInfo update = DragAt(x, 100);
        // Computed before the update, which may change the slot. At 170 the bead still counts from
        // slot 1 with a share of 0.7; asked afterwards, the same line would take the segment from
        // 2 to 3.
        const vec2 expected = bead->PointOnMovePath(bead->GetCurrentSlot(), bead->GetCurrentSlot() + 1, (x - 100) / 100);
        bead->DragUpdate(update);
        EXPECT_TRUE(At(bead, expected)) << x;
        // 155 is slot 1 at x = 100 plus 55 % of the 100 px to slot 2.
        EXPECT_EQ(bead->GetCurrentSlot(), x < 155.0f ? 1 : 2) << x;
    }
    // The curve bows away from the chord between the middle slots.
    EXPECT_GT(bead->GetPosition().y, 100.0f);
}

TEST_F(PositionsTest, WithoutAnimateMoveADragJumpsBetweenSlotsFromHalfWay) {
    Sounds();
    const Element bead = Add("Bead", kWire, 0, 3);
    bead->SetAnimateMove(false);
    Start();
    SDragGestureEventInfo start = DragAt(0, 0);
    bead->DragStart(start);
    // No intermediate positions here: the bead stands on a slot at all times. The switch is at 50
    // % instead of 55 %, so 49 leaves it at 0 and 51 puts it at 100.
    for (const auto& [x, atX, slot] : {std::tuple{40.0f, 0.0f, 0}, std::tuple{49.0f, 0.0f, 0}, std::tuple{51.0f, 100.0f, 1}}) {
        SDragGestureEventInfo update = DragAt(x, 0);
        bead->DragUpdate(update);
        EXPECT_TRUE(At(bead, {atX, 0})) << x;
        EXPECT_EQ(bead->GetCurrentSlot(), slot) << x;
    }
    SDragGestureEventInfo end = DragAt(170, 0);
    bead->DragEnd(end);
    EXPECT_FALSE(bead->IsMoving());
    // From slot 1 at x = 100 the pointer at 170 is 70 % along, so the end of the drag takes the
    // bead to slot 2 at once.
    EXPECT_EQ(bead->GetCurrentSlot(), 2);
    EXPECT_TRUE(At(bead, {200, 0}));
    // The count covers the whole drag, so the jump to slot 1 during the updates added no sound.
    EXPECT_EQ(EndSounds(), 1) << "placed at once, with the sound";
}

TEST_F(PositionsTest, DragUpdatesAndEndsAtTheFirstAndTheLastSlot) {
    Sounds();
    struct Case {
        const char* what;
        std::int32_t slot;
        float x;
        bool end;
        std::int32_t slotAfter;
        float atX;
        int endSounds;
    };
    // An update past either end holds the bead on the outer slot and plays the end sound each
    // time. The end of a drag goes to the nearer slot in both directions: from slot 3 a pointer at
    // 270 is 30 % back and returns to 300, one at 230 is 70 % back and goes to 200.
    const Case cases[] = {
        {"update behind the first slot", 0, -30, false, 0, 0, 1},
        {"update beyond the last slot", 3, 340, false, 3, 300, 1},
        {"end behind the first slot", 0, -30, true, 0, 0, 0},
        {"end beyond the last slot", 3, 340, true, 3, 300, 0},
        {"end 30 % from the first slot", 0, 30, true, 0, 0, 0},
        {"end 70 % from the first slot", 0, 70, true, 1, 100, 0},
        {"end 30 % back from the last slot", 3, 270, true, 3, 300, 0},
        {"end 70 % back from the last slot", 3, 230, true, 2, 200, 0},
    };
    for (const Case& c : cases) {
        const Element bead = Add(c.what, kWire, c.slot, 1);
        // Only the first case starts the game. Later beads join a board that is already connected,
        // so each is given its minigame by hand.
        if (!game->IsActive())
            Start();
        bead->SetMinigame(game);
        bead->MoveToSlot(c.slot, true);
        // Placing the bead may itself play the end sound, so the list is emptied after MoveToSlot
        // and not before.
        sounds.played.clear();
        if (c.end) {
            // The bead stands where the drag left it.
            bead->SetPosition({std::clamp(c.x, 0.0f, 300.0f), 0});
            SDragGestureEventInfo end = DragAt(c.x, 0);
            bead->DragEnd(end);
            RunUntilStill(bead);
        } else {
            // The pointer moves by 1 px between updates and stays beyond the end all three times,
            // for example 340, 339 and 338 against a last slot at 300.
            for (int k = 0; k < 3; ++k) {
                SDragGestureEventInfo update = DragAt(c.x - static_cast<float>(k), 0);
                bead->DragUpdate(update);
            }
        }
        EXPECT_EQ(bead->GetCurrentSlot(), c.slotAfter) << c.what;
        EXPECT_TRUE(At(bead, {c.atX, 0})) << c.what;
        EXPECT_EQ(EndSounds(), c.end ? c.endSounds : 3 * c.endSounds) << c.what << ": once per update";
    }
}

TEST_F(PositionsTest, ACheckWithoutAnEffectRunsInOneCallAndLeavesPlayGoingWhenOneIsWrong) {
    const Element right = Add("Right", kWire, 2, 2);
    // One slot from its final slot counts as near without the test setting a distance, while the
    // next element is three slots away and counts as wrong.
    const Element near = Add("Near", kWire, 1, 2);
    const Element wrong = Add("Wrong", kWire, 0, 3);
    Start();
    const auto action = Make<CPositionMGCheckStateAction>("Check", game);
    action->SetMinigame(game);
    EXPECT_TRUE(action->Execute());
    // All three elements report within the one call, and no OnFinished follows because not all are
    // right.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnCheckState", "OnCheckState", "OnCheckState"}));
    EXPECT_FALSE(game->IsChecking());
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(right->GetTextureName(), "bead_right");
    EXPECT_EQ(near->GetTextureName(), "bead_near");
    EXPECT_EQ(wrong->GetTextureName(), "bead_wrong");
    EXPECT_EQ(wrong->GetCurrentTexture(), CPositionsMinigame::kWrongTexture);
    // The next drag shows the default again.
    SDragGestureEventInfo start = DragAt(0, 0);
    // Starting a drag drops the verdict of the last check for this element, so an old "wrong" is
    // not shown while it moves.
    wrong->DragStart(start);
    EXPECT_EQ(wrong->GetTextureName(), "bead_default");
    EXPECT_EQ(wrong->GetCurrentTexture(), 0);
}

TEST_F(PositionsTest, AllCorrectFinishesAndASkipPlacesTheMisplacedWithOneSoundEach) {
    Sounds();
    Add("A", kWire, 2, 2);
    Add("B", kWire, 3, 3);
    Start();
    game->StartCheck();
    EXPECT_TRUE(game->IsFinished());
    // Each element reports before the game does; OnFinished closes the sequence.
    EXPECT_EQ(Events(), (GameKitLog{"OnCheckState", "OnCheckState", "OnFinished"}));
    EXPECT_EQ(EndSounds(), 0) << "nothing had to move";

    const auto second = Make<CPositionsMinigame>("Second");
    // Add, Sounds and Start work on the member, so pointing it at the second game makes them act
    // there. The first game is finished and could not be used again.
    game = second;
    game->SetRandomizeStart(false);
    game->SetRandomizeSolution(false);
    game->ElementTextures() = kStateTextures;
    Sounds();
    const Element a = Add("A2", kWire, 0, 2);
    const Element b = Add("B2", kWire, 3, 3);
    const Element c = Add("C2", kWire, 1, 0);
    Start();
    game->Skip();
    EXPECT_TRUE(game->IsFinished());
    // A2 moves from 0 to 2 and C2 from 1 to 0. B2 already stands on its final slot and is not
    // placed again, which leaves two sounds for three elements.
    EXPECT_EQ(EndSounds(), 2);
    for (const Element& element : {a, b, c}) {
        EXPECT_EQ(element->GetCurrentSlot(), element->GetFinalSlot());
        EXPECT_TRUE(At(element, element->GetSlot(element->GetFinalSlot())));
        EXPECT_EQ(element->GetTextureName(), "bead_right");
    }
    game->Reset();
    // Reset does not open a finished game again, so the check that follows has no effect.
    game->StartCheck();
    EXPECT_FALSE(game->IsChecking()) << "a finished minigame starts no check";
}

TEST_F(PositionsTest, WithAnEffectTheCheckAdvancesOneElementPerEndOfTheEffect) {
    const auto effect = Make<CParticleEffect2D>("FX", game);
    const auto property = game->FindProperty("OnCheck FX", "");
    ASSERT_TRUE(property);
    // The game refers to the effect by its GUID. With an effect set, a check no longer runs
    // through in one call.
    property->SetGuid(effect->GetGuid());
    const Element a = Add("A", kWire, 1, 1);
    const Element b = Add("B", kWire, 2, 2);
    a->SetPosition({100, 0});
    Start();
    game->StartCheck();
    EXPECT_TRUE(game->IsChecking());
    // The index is the entry to check next. A has been checked, the effect plays at its slot, and
    // B waits for the effect to end.
    EXPECT_EQ(game->GetCheckIndex(), 1);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnCheckState"}));
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->GetPosition().x, 100.0f);
    // No drag while checking.
    SDragGestureEventInfo start = DragAt(200, 0);
    b->DragStart(start);
    SDragGestureEventInfo update = DragAt(170, 0);
    b->DragUpdate(update);
    EXPECT_TRUE(At(b, {200, 0}));
    // The end of the effect drives the check: it moves to B at x = 200, checks it and plays again.
    // B being the last does not finish the game yet; that takes the end of the second run.
    effect->Stop();
    EXPECT_EQ(game->GetCheckIndex(), 2);
    EXPECT_EQ(effect->GetPosition().x, 200.0f);
    EXPECT_FALSE(game->IsFinished());
    effect->Stop();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->IsChecking());
    // A's event was taken earlier, so only B's remains in front of OnFinished.
    EXPECT_EQ(Events(), (GameKitLog{"OnCheckState", "OnFinished"}));
    // Connecting again keeps one binding.
    game->ConnectElements();
    const auto fresh = Make<CPositionsMinigame>("Fresh");
    fresh->FindProperty("OnCheck FX", "")->SetGuid(effect->GetGuid());
    fresh->ConnectElements();
    // Connecting twice on purpose, with a game that shares the effect but has no elements. The
    // last play and stop have no expectation; they only have to run through.
    fresh->ConnectElements();
    effect->Play();
    effect->Stop();
}

TEST_F(PositionsTest, AnEntryThatDoesNotResolveIsPassedOverAndTheCheckEnds) {
    const Element a = Add("A", kWire, 1, 1);
    // An empty reference between two real ones, as an entry whose object cannot be found.
    game->Elements().emplace_back();
    const Element b = Add("B", kWire, 0, 0);
    Start();
    // Both elements stand on their final slots, yet the answer is false: it is the stored result
    // of a check and is not worked out on request.
    EXPECT_FALSE(game->AreAllCorrect()) << "false until a check sets it";
    game->StartCheck();
    EXPECT_FALSE(game->IsChecking());
    EXPECT_TRUE(game->IsFinished());

    // With an effect the check goes on past the gap too.
    const auto second = Make<CPositionsMinigame>("Second");
    game = second;
    game->SetRandomizeStart(false);
    game->SetRandomizeSolution(false);
    const auto effect = Make<CParticleEffect2D>("FX", game);
    game->FindProperty("OnCheck FX", "")->SetGuid(effect->GetGuid());
    Add("C", kWire, 1, 1);
    game->Elements().emplace_back();
    Add("D", kWire, 0, 2);
    Start();
    game->StartCheck();
    effect->Stop();
    // C was entry 0. The end of the effect passes over the empty entry 1 and checks D as entry 2
    // in the same step, which puts the index at 3, the size of the list.
    EXPECT_EQ(game->GetCheckIndex(), 3);
    effect->Stop();
    // The check is over although D is two slots off. If the checking flag stayed set here, no
    // element could be dragged any more.
    EXPECT_FALSE(game->IsChecking()) << "drags come back";
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(PositionsTest, StateTexturesFollowTheNearDistance) {
    struct Case {
        std::int32_t nearDistance;
        std::int32_t current;
        std::int32_t state;
    };
    // The final slot is 2. A near distance of 0 knows only right and wrong. With 1, slots 1 and 3
    // are near and slot 0, two away, is wrong. With -1 there is no limit, so any slot but the
    // right one is near.
    const Case cases[] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 3}, {1, 2, 1}, {1, 1, 2}, {1, 3, 2}, {1, 0, 3},
                          {-1, 2, 1}, {-1, 0, 2}, {-1, 3, 2}};
    const Element bead = Add("Bead", kWire, 0, 2);
    bead->UpdateStateTexture();
    // The textures belong to the minigame, and the element learns of it only when Start connects
    // the two. Until then it has nothing to look a name up in.
    EXPECT_EQ(bead->GetTextureName(), "") << "no state without its minigame";
    Start();
    for (const Case& c : cases) {
        game->SetNearDistance(c.nearDistance);
        bead->SetCurrentSlot(c.current);
        bead->UpdateStateTexture();
        EXPECT_EQ(bead->GetCurrentTexture(), c.state) << c.nearDistance << " " << c.current;
        EXPECT_EQ(bead->GetTextureName(), kStateTextures[static_cast<std::size_t>(c.state)]);
    }
    // The list has four names, so 4 and -1 lie just outside on either side and give an empty name.
    EXPECT_EQ(game->GetElementTexture(4), "");
    EXPECT_EQ(game->GetElementTexture(-1), "");
}

TEST_F(PositionsTest, TheSavedSlotsAndStatesComeBackAtTheFirstRender) {
    Sounds();
    const Element a = Add("A", kWire, 0, 2);
    const Element b = Add("B", kWire, 3, 3);
    Start();
    SDragGestureEventInfo start = DragAt(0, 0);
    a->DragStart(start);
    // At 80 the bead passes 55 % of the first segment and takes slot 1. 120 is only 20 % of the
    // next one, so the end of the drag lets it glide back to x = 100.
    for (const float x : {40.0f, 80.0f, 120.0f})
        if (SDragGestureEventInfo update = DragAt(x, 0); true)
            a->DragUpdate(update);
    SDragGestureEventInfo end = DragAt(120, 0);
    a->DragEnd(end);
    RunUntilStill(a);
    game->StartCheck();
    ASSERT_EQ(a->GetCurrentSlot(), 1);
    // Slot 1 is one away from the final slot 2, so the check leaves a state that is neither the
    // default nor right. Only then does the comparison after loading mean something.
    ASSERT_EQ(a->GetCurrentTexture(), CPositionsMinigame::kNearTexture);
    const std::shared_ptr<CHierarchy> target = MakeSecondHierarchy();
    CMemoryStreamWriter binary;
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    CMemoryStreamReader reader(binary.GetBytes());
    ASSERT_TRUE(target->LoadRaw(reader));
    const auto loaded = DynamicCast<CPositionsMinigame>(target->FindObjectByPath("Positions"));
    ASSERT_TRUE(loaded);
    const auto la = DynamicCast<CPositionsMinigameElement>(target->FindObjectByPath("Positions.A"));
    const auto lb = DynamicCast<CPositionsMinigameElement>(target->FindObjectByPath("Positions.B"));
    ASSERT_TRUE(la && lb);
    // Loading restores the slot and state numbers as data. Connecting the elements, placing them
    // and choosing their textures waits for the first render.
    EXPECT_FALSE(loaded->IsConnected());
    EXPECT_EQ(la->GetCurrentSlot(), 1);
    EXPECT_EQ(la->GetFinalSlot(), 2);
    EXPECT_EQ(la->GetCurrentTexture(), CPositionsMinigame::kNearTexture);
    // Position and texture are spoiled on purpose. Otherwise the values that came with the stream
    // could pass for the work of the first render.
    la->SetPosition({0, 0});
    la->SetTexture("");
    sounds.played.clear();
    loaded->Render();
    EXPECT_TRUE(loaded->IsConnected());
    EXPECT_EQ(la->GetMinigame(), loaded);
    EXPECT_TRUE(At(la, {100, 0}));
    EXPECT_EQ(la->GetTextureName(), "bead_near");
    EXPECT_EQ(lb->GetTextureName(), "bead_right");
    EXPECT_EQ(EndSounds(), 2) << "each element is placed with the sound";
}

class PositionsEditorTest : public GameKit {
protected:
    // In an editor hierarchy rendering draws the paths and the set-up texts. The game is not
    // activated in these tests; Render alone produces the output.
    PositionsEditorTest() : GameKit(HierarchyKind::Editor) {}
    void SetUp() override {
        CPositionsMinigame::StaticClassInfo();
        CPositionsMinigameElement::StaticClassInfo();
        GameKit::SetUp();
        core.renderer = renderer;
        game = Make<CPositionsMinigame>("Positions");
    }
    // With listed false the element is a child of the game but has no entry in its list, the state
    // the set-up check reports as not connected.
    Element Add(const std::string& name, const std::vector<vec2>& slots, bool listed = true) {
        const Element element = Make<CPositionsMinigameElement>(name, game);
        element->Slots() = slots;
        if (listed) {
            reference_ptr<CPositionsMinigameElement> entry;
            entry = element;
            game->Elements().push_back(entry);
        }
        return element;
    }
    // Checks in passing that each text is yellow, so a test that compares the wording covers the
    // colour as well.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& [text, colour] : renderer->debugTexts) {
            EXPECT_EQ(colour.r, 1.0f);
            EXPECT_EQ(colour.g, 1.0f);
            EXPECT_EQ(colour.b, 0.0f);
            texts.push_back(text);
        }
        return texts;
    }

    std::shared_ptr<StubGfxRenderer> renderer = std::make_shared<StubGfxRenderer>();
    std::shared_ptr<CPositionsMinigame> game;
};

TEST_F(PositionsEditorTest, PathsAreDrawnAsYellowCrossesAndGreenLines) {
    const Element straight = Add("Straight", {{10, 20}, {110, 20}, {110, 120}});
    straight->Render();
    // Three slots make two pairs of five lines each. The middle slot belongs to both pairs and
    // gets its cross twice. A stroke reaches 5 px from the slot, so the cross at (10, 20) runs
    // from (5, 15) to (15, 25), then from (5, 25) to (15, 15).
    ASSERT_EQ(renderer->debugLines.size(), 10u) << "per pair two crosses of two strokes and one line";
    const auto& first = renderer->debugLines[0];
    EXPECT_EQ(first.from.x, 5.0f);
    EXPECT_EQ(first.from.y, 15.0f);
    EXPECT_EQ(first.to.x, 15.0f);
    EXPECT_EQ(first.to.y, 25.0f);
    EXPECT_EQ(first.colour.b, 0.0f);
    EXPECT_EQ(first.colour.r, 1.0f);
    const auto& second = renderer->debugLines[1];
    EXPECT_EQ(second.from.y, 25.0f);
    EXPECT_EQ(second.to.y, 15.0f);
    // Entries 0 to 3 are the strokes of the pair's two crosses; the line between the slots comes
    // after them.
    const auto& line = renderer->debugLines[4];
    EXPECT_EQ(line.colour.r, 0.0f);
    EXPECT_EQ(line.colour.g, 1.0f);
    EXPECT_EQ(line.from.x, 10.0f);
    EXPECT_EQ(line.to.x, 110.0f);
    renderer->debugLines.clear();
    // A chord of 45 gives five pieces along the curve, end to end.
    const Element curved = Add("Curved", {{0, 0}, {27, 36}});
    curved->SetBezierPath(true);
    curved->Render();
    ASSERT_EQ(renderer->debugLines.size(), 4u + 5u);
    EXPECT_EQ(renderer->debugLines[4].from.x, 0.0f);
    EXPECT_NEAR(renderer->debugLines[8].to.x, 27.0f, 1e-4f);
    EXPECT_NEAR(renderer->debugLines[8].to.y, 36.0f, 1e-4f);
    // The third of five pieces starts at 2 / 5 = 0.4 of the curve. It is entry 6, after four
    // strokes and two pieces.
    const vec2 middle = curved->PointOnMovePath(0, 1, 0.4f);
    EXPECT_NEAR(renderer->debugLines[6].from.x, middle.x, 1e-4f);
}

// A curved path to a slot stored far off or not a number is drawn in at most a thousand pieces.
TEST_F(PositionsEditorTest, ACurveToASlotStoredFarOffIsDrawnInBoundedPieces) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        vec2 end;
        std::size_t pieces;
    };
    // The number of pieces grows with the length of the chord, so a slot at 3e30 would ask for an
    // endless loop without the limit. A chord that is not a number has no usable length and gives
    // no pieces at all.
    const Case cases[] = {
        {"3e30", {3e30f, 0.0f}, 1000},
        {"-3e30", {-3e30f, 3e30f}, 1000},
        {"not a number", {nan, 0.0f}, 0},
        {"a chord of 45", {27.0f, 36.0f}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Element curved = Add(std::string("Curved ") + c.name, {{0, 0}, c.end});
        curved->SetBezierPath(true);
        renderer->debugLines.clear();
        curved->Render();
        // The four strokes of the two crosses are drawn in each case, also when the curve itself
        // is left out.
        EXPECT_EQ(renderer->debugLines.size(), 4u + c.pieces);
    }
}

TEST_F(PositionsEditorTest, TheSetUpCheckListsItsFindingsInOrder) {
    // All four names are set, so the missing elements are the only finding of the first render.
    game->ElementTextures() = {"a", "b", "c", "d"};
    game->Render();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"No elements have been found in minigame hierarchy"}));
    // The renderer collects texts over all renders, so the first finding has to go before the
    // second list is compared.
    renderer->debugTexts.clear();
    // One fault per finding from here on: two slots of A at (50, 0), an empty entry, B left out of
    // the list, and an empty texture name. They are reported in a fixed order that differs from
    // the order they are made in.
    Add("A", {{0, 0}, {50, 0}, {50, 0}});
    game->Elements().emplace_back();
    Add("B", {{0, 0}, {60, 0}}, false);
    game->ElementTextures() = {"a", "", "c", "d"};
    game->Render();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Minigame contains empty place for elements", "B not connected to minigame",
                                                 "A: slots have identical position",
                                                 "One of state textures has not been defined"}));
}

TEST_F(PositionsEditorTest, MovingAnElementCarriesItsSlotsAlong) {
    const Element element = Add("A", {{0, 0}, {50, 0}});
    element->SetCurrentSlot(1);
    element->SetPosition({70, 10});
    // Setting the position does not move the slots; the notification does, as after an edit of
    // that field. Slot 1 stood at (50, 0) and the element is now at (70, 10), so all slots move by
    // (20, 10) and slot 0 ends at x = 20.
    element->OnNotification(element->GetClassTypeInfo()->FindField("Position"));
    EXPECT_EQ(element->Slots()[0].x, 20.0f);
    EXPECT_EQ(element->Slots()[1].y, 10.0f);
    element->Slots()[1] = {90, 90};
    // The other direction: after an edit of the slots the element follows its current slot, here
    // slot 1 at (90, 90).
    element->OnNotification(element->GetClassTypeInfo()->FindField("Slots"));
    EXPECT_EQ(element->GetPosition().x, 90.0f);
}

} // namespace
} // namespace Velto::Test
