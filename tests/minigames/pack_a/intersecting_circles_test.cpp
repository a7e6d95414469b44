// Intersecting circles without the demo: slots and exclusion, the solved test, shared slots,
// turning by click and drag with the half-step rule, the hand-over at the crossings, a seeded
// scramble undone by clicks, the reset during a turn, a push into an occupied slot, a speed of
// 0, an empty ring, the piece transform against a reference and the saved arrangement.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/matrix4.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/pack_a/intersecting_circles_minigame.h"
#include "reflection/field_property.h"
#include "minigames/framework/minigames_objects_library.h"
#include "support/fake_input.h"
#include "support/gfx_doubles.h"
#include "support/input_doubles.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

using Circle = std::shared_ptr<CCirclesMinigameElement>;
// Expected angles are built from this float constant, and the tests compare them with tolerances
// of 1e-5 or wider, so its rounding does not show.
constexpr float kCirclesPi = 3.14159265f;
// Two rings of radius 100 whose slots 1 and 2 (left ring) lie on slots 5 and 4 (right ring).
constexpr float kCirclesApart = 173.20508f;

// Fixture for a board of rings. A test builds it with Pair, or with AddCircle and Connect, writes
// the properties it needs, calls Start, then turns rings through the same click and drag handlers
// that input would use. A turn takes time, so results are read after Idle has run the frames.
// Rings and pieces are compared mostly through Types, which gives a ring's slots as a short
// string.
class IntersectingCirclesTest : public MinigameKit {
protected:
    void SetUp() override {
        CIntersectingCirclesMinigame::StaticClassInfo();
        CCirclesMinigameElement::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        // Held by pointer so that TearDown decides when the installation ends, rather than the
        // fixture's destructor.
        installed_ = std::make_unique<RendererInstallation>(renderer);
        game = Make<CIntersectingCirclesMinigame>("Circles");
        LogEvent(game, "OnFinished");
        // The entries follow the piece types: type 0 takes the first texture of both lists, type 1
        // the second.
        SetText(game, "Piece Type Textures", "red.png|blue.png");
        SetText(game, "Piece Highlight Textures", "red_glow.png|blue_glow.png");
        // The scramble is off by default here, so a board starts in the arrangement Pair
        // describes. Tests of the scramble write "1" before Start.
        SetText(game, "Randomize On Start", "0");
    }
    // The base fixture is torn down while the renderer is still installed, and the installation
    // goes last. The drag test calls TearDown and SetUp itself to get a fresh board per case, so
    // the pair has to work repeatedly on one fixture object.
    void TearDown() override {
        MinigameKit::TearDown();
        installed_.reset();
    }
    // The ASSERT macros leave just this helper. A wrong property name is recorded as a failure,
    // but the calling test runs on with the property unset.
    static void SetText(const std::shared_ptr<CHierarchyObject>& object, const char* property, const std::string& text,
                        const char* group = "") {
        const auto found = object->FindProperty(property, group);
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    // The ring becomes a child of the game, but takes part in the play between rings after Connect
    // has listed it.
    Circle AddCircle(const std::string& name, const vec2& at, std::int32_t type, const std::string& excluded = "") {
        Circle circle = Make<CCirclesMinigameElement>(name, game);
        circle->SetPosition(at);
        SetText(circle, "PieceType", std::to_string(type));
        // Without a list the property is not written at all, so the ring keeps its default
        // exclusion.
        if (!excluded.empty())
            SetText(circle, "Excluded Pieces", excluded);
        return circle;
    }
    // Writes the whole list as GUIDs joined by "|", so a test that adds a ring passes the earlier
    // ones again. The order matters: where two rings are equally near a point, the first in the
    // list wins the hit test.
    void Connect(const std::vector<Circle>& circles) {
        std::string text;
        for (const Circle& circle : circles)
            text += (text.empty() ? "" : "|") + FormatGuid(circle->GetGuid());
        SetText(game, "Connected Elements", text);
    }
    // Left ring of red (type 0) owning the crossings; right ring of blue (type 1) whose
    // crossing slots 4 and 5 belong to the left one.
    void Pair() {
        // The centres lie 173.2 apart, so the rings cross at x 386.6, y 250 and 350. Those points
        // are slots 1 and 2 on the left and slots 5 and 4 on the right. With "4|5" excluded on the
        // right, the twelve slots hold ten pieces and no crossing holds two.
        left = AddCircle("Left", {300.0f, 300.0f}, 0);
        right = AddCircle("Right", {300.0f + kCirclesApart, 300.0f}, 1, "4|5");
        Connect({left, right});
    }
    // Properties that shape the starting pieces have to be written before this call. The log is
    // emptied at the end, so a test counts just the events that follow the start.
    void Start() {
        game->OnLoaded();
        game->Activate();
        TakeLog();
    }
    // The limit of 400 frames keeps a turn that does not end from hanging the test; one step takes
    // about 21. Running into the limit reports nothing here, so the checks after the call have to
    // catch it.
    void Idle() {
        for (int frame = 0; frame < 400 && !game->AllIdle(); ++frame)
            RunFrames(1);
    }
    // One character per slot in slot order, "-" for an empty one, so the right ring of Pair starts
    // as "1111--". The digit is made by adding the type to '0', which works for types 0 to 9.
    static std::string Types(const Circle& circle) {
        std::string text;
        for (const CirclesPiecePtr& piece : circle->GetSlots())
            text += piece ? static_cast<char>('0' + piece->GetType()) : '-';
        return text;
    }
    static SDragGestureEventInfo Drag(const vec2& at) {
        SDragGestureEventInfo info;
        info.position = at;
        return info;
    }

    // Declared before installed_, so it is destroyed after it, as members go in reverse order of
    // declaration.
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::unique_ptr<RendererInstallation> installed_;
    std::shared_ptr<CIntersectingCirclesMinigame> game;
    Circle left, right;
    RecordingSoundHook sounds;
};

// The first two tables run before Start, on the ring's numbers alone. The starting types need
// Start, because the pieces are made from them there.
TEST_F(IntersectingCirclesTest, SlotsAnglesPositionsExclusionAndStartingTypesFollowTheTable) {
    struct Case {
        std::uint32_t n;
        std::int64_t slot;
        float angle;
        vec2 offset;
    };
    // The offsets from the pivot, radius 100: slot 0 straight up, growing clockwise.
    const Case cases[] = {{0, 3, 0.0f, {0.0f, 0.0f}},        {1, 0, 0.0f, {0.0f, -100.0f}},
                          {1, 5, 0.0f, {0.0f, -100.0f}},     {6, 1, kCirclesPi / 3.0f, {86.60254f, -50.0f}},
                          {6, 3, kCirclesPi, {0.0f, 100.0f}},       {6, 7, kCirclesPi / 3.0f, {86.60254f, -50.0f}},
                          {6, -1, 5.0f * kCirclesPi / 3.0f, {-86.60254f, -50.0f}}};
    Pair();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.slot));
        SetText(left, "Number of pieces", std::to_string(c.n));
        // The slot index wraps round the count before it becomes an angle. With six pieces slot 7
        // is slot 1, at pi / 3, and slot -1 is slot 5, at 5 pi / 3. With one piece slot 5 is slot
        // 0.
        EXPECT_NEAR(left->GetSlotAngle(c.slot), c.angle, 1e-5f);
        const vec2 at = left->GetSlotPosition(c.slot);
        const vec2& pivot = left->GetPivot();
        // A ring without pieces answers (0, 0) itself and not its pivot, so the pivot is
        // subtracted just when there are pieces.
        EXPECT_NEAR(at.x - (c.n == 0 ? 0.0f : pivot.x), c.offset.x, 1e-3f);
        EXPECT_NEAR(at.y - (c.n == 0 ? 0.0f : pivot.y), c.offset.y, 1e-3f);
        // With no piece or one piece the step is a whole turn, which also keeps a count of 0 out
        // of the division.
        EXPECT_NEAR(left->GetStep(), 2.0f * kCirclesPi / static_cast<float>(c.n < 2 ? 1 : c.n), 1e-5f);
    }
    // Exclusion names authored positions: k = i - "Num Steps", wrapped.
    SetText(left, "Number of pieces", "6");
    struct Excluded {
        const char* listed;
        std::int32_t steps;
        std::int64_t slot;
        bool excluded;
    };
    // Traced with six slots: slot 3 after 2 steps is 3 - 2 = 1, which is listed. Slot 0 after 2
    // steps is -2, wrapped to 4. Slot 1 after 7 steps is -6, wrapped to 0. Slot 5 after -9 steps
    // is 14, wrapped to 2. Slot 4 after 2 steps is 2, while the list names 4, so it is not
    // excluded.
    const Excluded table[] = {{"1", 2, 3, true}, {"4", 2, 0, true}, {"4", 2, 4, false}, {"5", -1, 4, true},
                              {"0", 7, 1, true}, {"2", -9, 5, true}, {"", 0, 0, false}};
    for (const Excluded& e : table) {
        SCOPED_TRACE(std::string(e.listed) + " " + std::to_string(e.steps) + " " + std::to_string(e.slot));
        SetText(left, "Excluded Pieces", e.listed);
        // The step count is written straight into the saved state, under its own property group.
        // No piece has to turn for the exclusion to shift.
        SetText(left, "Num Steps", std::to_string(e.steps), "SavedState");
        EXPECT_EQ(left->IsExcludedSlot(e.slot), e.excluded);
    }
    // The last table row already leaves these values. Writing them again keeps the part below
    // independent of the order of the table.
    SetText(left, "Excluded Pieces", "");
    SetText(left, "Num Steps", "0", "SavedState");
    // Starting types are padded with "PieceType" or cut to the slot count.
    SetText(left, "Starting Types", "1|1|0|1");
    // Eight entries for six slots: the last two are dropped. The left ring's four entries are
    // filled up with its own type 0, which gives 1, 1, 0, 1, 0, 0.
    SetText(right, "Starting Types", "0|0|0|0|0|0|0|0");
    // With the exclusion lifted the right ring fills slots 4 and 5 too, so its string has six
    // digits and no "-".
    SetText(right, "Excluded Pieces", "");
    Start();
    EXPECT_EQ(left->GetTypes(), (std::vector<std::int32_t>{1, 1, 0, 1, 0, 0}));
    EXPECT_EQ(Types(left), "110100");
    EXPECT_EQ(right->GetTypes().size(), 6u);
    EXPECT_EQ(Types(right), "000000");
}

TEST_F(IntersectingCirclesTest, SolvedNeedsOwnTypesOutsideExcludedSlotsAndRingsShareTheirCrossings) {
    Pair();
    Start();
    EXPECT_EQ(Types(left), "000000");
    EXPECT_EQ(Types(right), "1111--") << "the crossing slots belong to the left ring";
    EXPECT_TRUE(left->IsSolved());
    EXPECT_TRUE(right->IsSolved()) << "an empty slot counts when excluded";
    EXPECT_FALSE(game->IsFinished()) << "checked after a turn";

    std::vector<SCirclesSharedSlot> shared;
    // The records are seen from the ring passed in: slot counts on that ring, otherSlot on its
    // partner.
    game->CollectSharedSlots(left, shared);
    // An ASSERT, because the lines below index both records.
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0].slot, 1u);
    EXPECT_EQ(shared[0].otherSlot, 5u);
    EXPECT_EQ(shared[1].slot, 2u);
    EXPECT_EQ(shared[1].otherSlot, 4u);
    EXPECT_TRUE(game->CirclesMeet(left.get(), right.get()));
    // Further apart than both radii and two piece radii: nothing shared.
    const Circle far = AddCircle("Far", {300.0f + 241.0f, 300.0f}, 1);
    // The limit is 100 + 100 for the radii plus 20 + 20 for the pieces, 240 in all; these centres
    // are 241 apart.
    EXPECT_FALSE(game->CirclesMeet(left.get(), far.get()));
    Connect({left, right, far});
    // The vector still holds the two records from above and comes back empty, so the call replaces
    // its contents. The far ring is just 67.8 from the right one, yet their closest slots are
    // about 53 apart, so none coincide.
    game->CollectSharedSlots(far, shared);
    EXPECT_TRUE(shared.empty());

    // The hit test: the nearest ring whose band strictly holds the point.
    const vec2 crossing = left->GetSlotWorldPosition(1);
    // The crossing is 100 from both centres, the middle of both bands. Left comes first in the
    // connected list.
    EXPECT_EQ(game->FindCircleAt(crossing), left) << "a tie goes to the first ring";
    EXPECT_EQ(game->FindCircleAt({300.0f, 300.0f}), nullptr) << "the centre is off the band";
    // The band reaches 20 to either side of the radius, from 80 to 120. The point at 119.9 is
    // about 53 from the right ring's centre and 121.1 from the far one's, so no other ring can
    // claim it. The same holds for the point at 120 below.
    EXPECT_EQ(game->FindCircleAt({300.0f + 119.9f, 300.0f}), left);
    EXPECT_EQ(game->FindCircleAt({300.0f + 120.0f, 300.0f}), nullptr) << "strictly inside the band";
    EXPECT_TRUE(left->ContainsPoint(left->GetSlotWorldPosition(4)));
    EXPECT_FALSE(right->ContainsPoint(left->GetSlotWorldPosition(4)));
}

TEST_F(IntersectingCirclesTest, AClickTurnsOneStepAndTheCrossingPiecesChangeRingKeepingTheirOnScreenAngle) {
    Pair();
    SetText(game, "Move Sound", "turn.wav");
    // The property's name ends in a blank and has to be written with it, or the lookup in SetText
    // fails.
    SetText(game, "Sound length ", "0.25");
    Start();
    // The same place on screen is slot 5 of the right ring, so this is the piece that changes
    // hands when that ring is clicked.
    const CirclesPiecePtr crossing = left->GetPiece(1);
    ASSERT_TRUE(crossing);
    right->MouseClick(0, {});
    ASSERT_TRUE(right->IsTurning());
    EXPECT_EQ(right->GetPiece(5), crossing) << "gathered before the turn";
    EXPECT_FALSE(left->GetPiece(1));
    // The list of types follows the hand-over at once and marks the emptied slot with -1.
    EXPECT_EQ(left->GetTypes()[1], -1);
    left->MouseClick(0, {});
    EXPECT_FALSE(left->IsTurning()) << "moves are exclusive";
    Idle();
    // One click is one slot of six, 2 pi / 6.
    EXPECT_NEAR(right->GetRotation(), kCirclesPi / 3.0f, 1e-4f);
    EXPECT_EQ(right->GetNumSteps(), 1);
    // A turn of pi / 3 at pi per second: about 21 frames, a sound every quarter second.
    EXPECT_GE(sounds.played.size(), 1u);
    // The turn lasts a third of a second and the sound a quarter, so there is room for a second
    // sound but not for a third.
    EXPECT_LE(sounds.played.size(), 2u);
    // The picture keeps its on-screen angle: texture rotation + slot angle + ring rotation.
    // Before: slot angle pi / 3 on the unturned left ring; after, it has turned with the right one.
    const float before = kCirclesPi / 3.0f;
    // Slot indices travel with the ring: after the turn the piece is still in slot 5, and the
    // ring's rotation tells where that slot now is.
    const CirclesPiecePtr moved = right->GetPiece(5);
    ASSERT_EQ(moved, crossing);
    const float after = moved->GetTextureRotation() + moved->GetAngle() + right->GetRotation();
    // In numbers: the piece pointed at pi / 3 on the left ring. On the right ring its slot angle
    // is 5 pi / 3, so its own rotation became -4 pi / 3, and with the ring turned by pi / 3 the
    // sum is 2 pi / 3. The remainder drops whole turns, which may differ without showing on
    // screen.
    EXPECT_NEAR(std::remainder(after - before - kCirclesPi / 3.0f, 2.0f * kCirclesPi), 0.0f, 1e-4f);
    EXPECT_FALSE(game->IsFinished());
    // Five more clicks bring the right ring round; its excluded slots hand the pieces back.
    for (int click = 0; click < 5; ++click) {
        right->MouseClick(0, {});
        Idle();
    }
    // Six steps are a whole round, so the exclusion shift wraps to 0 and slots 4 and 5 are the
    // excluded ones again.
    EXPECT_EQ(right->GetNumSteps(), 6);
    EXPECT_EQ(Types(left), "000000");
    EXPECT_EQ(Types(right), "1111--");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(left->IsNoInput() && right->IsNoInput());
}

TEST_F(IntersectingCirclesTest, ADragFollowsThePointerAndTheReleaseRuleSnapsToASlot) {
    struct Case {
        const char* name;
        float turned;
        bool cancel;
        std::int32_t steps;
    };
    const float step = kCirclesPi / 3.0f;
    // With a step of pi / 3 the release goes to the nearer slot, and exactly half counts as past
    // the middle. 1.33 steps are nearer to 1 than to 2; -0.6 goes to -1, so the rule works in both
    // directions.
    const Case cases[] = {{"just under half", 0.49f * step, false, 0},
                          {"exactly half", 0.5f * step, false, 1},
                          {"a step and a third", 1.33f * step, false, 1},
                          {"back a little past half", -0.6f * step, false, -1},
                          {"cancelled", 0.7f * step, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each case, since the previous one has been turned and may be finished,
        // after which it takes no input.
        TearDown();
        SetUp();
        Pair();
        Start();
        const vec2 centre = left->GetPositionAbsolute();
        // The drag starts at the top of the ring, where the angle is 0. The position below is then
        // (sin a, -cos a) times the radius, which runs clockwise for growing a because y points
        // down.
        SDragGestureEventInfo info = Drag({centre.x, centre.y - 100.0f});
        left->DragStart(info);
        EXPECT_EQ(info.renderGroup, -1);
        ASSERT_TRUE(left->IsDragging());
        // The pointer goes round clockwise on screen, in small moves.
        for (int part = 1; part <= 10; ++part) {
            const float a = c.turned * static_cast<float>(part) / 10.0f;
            info.position = {centre.x + 100.0f * std::sin(a), centre.y - 100.0f * std::cos(a)};
            left->DragUpdate(info);
        }
        EXPECT_NEAR(left->GetRotation(), c.turned, 1e-3f) << "the ring follows the pointer";
        // While the drag lasts the count is cut toward zero: at 0.7 of a step it is still 0, and
        // at -0.6 as well. The rounding to the nearer slot comes with the release.
        EXPECT_EQ(left->GetNumSteps(), static_cast<std::int32_t>(c.turned / step)) << "whole steps, toward zero";
        right->MouseClick(0, {});
        EXPECT_FALSE(right->IsTurning()) << "a drag makes the others wait";
        if (c.cancel) {
            left->DragCancel(info);
            EXPECT_FALSE(left->IsTurning()) << "a cancel snaps at once";
        } else {
            left->DragEnd(info);
        }
        // After a release the ring still has to glide to its slot; after a cancel it is already
        // there and this returns at once.
        Idle();
        EXPECT_EQ(left->GetNumSteps(), c.steps);
        EXPECT_NEAR(left->GetRotation(), static_cast<float>(c.steps) * step, 1e-4f);
    }
}

TEST_F(IntersectingCirclesTest, ASeededScrambleFromTheSolvedStateIsUndoneByClicks) {
    const auto manager = std::make_shared<RecordingWidgetsInputManager>();
    // Installed before the board is built, so that the reset done by the finish reaches this
    // manager and is counted.
    core.input = std::make_shared<FakeInput>(manager);
    Pair();
    Start();
    // Ten instant turns drawn from a seeded generator, as the scramble makes them.
    std::srand(187);
    // The draws are kept as pairs of ring and steps, and the undo works from this record, whatever
    // numbers the generator gives.
    std::vector<std::pair<int, int>> turns;
    for (int turn = 0; turn < 10; ++turn) {
        const int ring = std::rand() % 2;
        const int steps = std::rand() % 6;
        turns.emplace_back(ring, steps);
        (ring == 0 ? left : right)->RotateBySteps(steps, true);
    }
    EXPECT_NE(Types(left) + Types(right), "0000001111--");
    EXPECT_FALSE(game->IsFinished()) << "instant turns check nothing";
    // The turns are undone last first, because pieces have changed rings at the crossings and the
    // order matters. The loop ends early if the board is solved sooner, as a finished board takes
    // no more clicks.
    for (auto turn = turns.rbegin(); turn != turns.rend() && !game->IsFinished(); ++turn) {
        const Circle& ring = turn->first == 0 ? left : right;
        // A click turns one way, so a turn of 2 steps is undone by going on for 4. The outer
        // remainder makes a draw of 0 steps take no clicks instead of 6.
        for (int click = 0; click < (6 - turn->second) % 6 && !game->IsFinished(); ++click) {
            ring->MouseClick(0, {});
            Idle();
        }
    }
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(manager->resets, 1) << "the finish drops the pressed ring once";
    const GameKitLog events = TakeLog();
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnFinished"), 1);
    for (const Circle& ring : {left, right})
        for (const CirclesPiecePtr& piece : ring->GetSlots())
            if (piece)
                EXPECT_EQ(piece->GetType(), ring->GetTargetType()) << ring->GetName();
    EXPECT_TRUE(left->IsNoInput() && right->IsNoInput());
    left->MouseClick(0, {});
    EXPECT_FALSE(left->IsTurning()) << "a finished board takes no turn";
}

TEST_F(IntersectingCirclesTest, TheFirstStartScramblesOnceAndClearsTheSwitch) {
    Pair();
    SetText(game, "Randomize On Start", "1");
    // The game's own scramble draws from the engine's generator, so that one is seeded here and
    // not std::srand.
    EngineSeedRand(187);
    Start();
    // The switch is cleared by the start itself, so that a board saved later is not scrambled a
    // second time.
    EXPECT_EQ(game->FindProperty("Randomize On Start", "")->GetText(), "0");
    std::size_t pieces = 0;
    for (const Circle& ring : {left, right})
        for (const CirclesPiecePtr& piece : ring->GetSlots())
            pieces += piece != nullptr;
    // Six on the left and four on the right, as Pair lays them.
    EXPECT_EQ(pieces, 10u) << "no piece leaves the board";
    // Whole rounds are taken off first, since a ring turned by 6 steps looks unturned. A sum other
    // than 0 proves that at least one ring is off its starting step.
    EXPECT_NE(left->GetNumSteps() % 6 + right->GetNumSteps() % 6, 0) << "some ring turned";
}

TEST_F(IntersectingCirclesTest, AResetDuringATurnLeavesEveryRingOnItsGrid) {
    Pair();
    Start();
    right->MouseClick(0, {});
    // Five of about 21 frames: the ring is between two slots, and the crossing pieces are already
    // gathered into it.
    RunFrames(5);
    ASSERT_TRUE(right->IsTurning());
    game->Reset();
    EXPECT_FALSE(right->IsTurning());
    EXPECT_EQ(right->GetNumSteps(), 0);
    EXPECT_NEAR(right->GetRotation(), right->GetBaseRotation(), 1e-5f);
    // Longer than the rest of the turn, so a rotation that outlived the reset would show as a
    // changed angle.
    RunFrames(60);
    EXPECT_NEAR(right->GetRotation(), right->GetBaseRotation(), 1e-5f) << "no rotator drives it on";
    EXPECT_EQ(Types(left), "000000");
    EXPECT_EQ(Types(right), "1111--");
}

TEST_F(IntersectingCirclesTest, APushIntoAnOccupiedSlotKeepsThePieceOnTheBoard) {
    // Both rings claim the crossings: each lists them as excluded, yet both hold pieces there.
    left = AddCircle("Left", {300.0f, 300.0f}, 0, "1|2");
    right = AddCircle("Right", {300.0f + kCirclesApart, 300.0f}, 1, "4|5");
    Connect({left, right});
    // One type per slot, the excluded slots 1 and 2 included, though these two start without a
    // piece.
    SetText(left, "Starting Types", "0|1|1|0|0|0");
    Start();
    // Put pieces on the left ring's excluded crossing slots by hand.
    const auto extra = std::make_shared<CCirclesMinigamePiece>(game, left, 40.0f, 40.0f, 1, 0.0f);
    ASSERT_TRUE(left->PlacePiece(extra, 1));
    // Left slot 1 and right slot 5 are the same place on screen, so from here two pieces claim one
    // crossing.
    const auto other = std::make_shared<CCirclesMinigamePiece>(game, right, 40.0f, 40.0f, 0, 0.0f);
    ASSERT_TRUE(right->PlacePiece(other, 5));
    // Counted over both rings together, so that a piece changing rings would not look like a loss.
    std::size_t before = 0;
    for (const Circle& ring : {left, right})
        for (const CirclesPiecePtr& piece : ring->GetSlots())
            before += piece != nullptr;
    // The left ring tries to hand the piece in its excluded slot 1 to the right ring's slot 5,
    // which is taken. The push has to be given up: writing over the slot would drop the other
    // piece and leave nine of ten.
    left->ReleaseSharedPieces();
    std::size_t after = 0;
    for (const Circle& ring : {left, right})
        for (const CirclesPiecePtr& piece : ring->GetSlots())
            after += piece != nullptr;
    EXPECT_EQ(after, before);
    EXPECT_EQ(left->GetPiece(1), extra) << "the right ring's slot 5 was taken";
    EXPECT_EQ(right->GetPiece(5), other);
}

TEST_F(IntersectingCirclesTest, ASpeedOfZeroTurnsAtOnceAndAnEmptyRingReadsNothing) {
    Pair();
    SetText(game, "Rotation Speed", "0");
    Start();
    // No frame runs between the click and the checks. With a speed of 0 no travel time can be
    // worked out, so the turn has to be complete when the click returns.
    left->MouseClick(0, {});
    EXPECT_FALSE(left->IsTurning());
    EXPECT_EQ(left->GetNumSteps(), 1);
    EXPECT_NEAR(left->GetRotation(), kCirclesPi / 3.0f, 1e-4f);
    EXPECT_TRUE(game->AllIdle()) << "nothing froze";
    EXPECT_TRUE(game->IsFinished()) << "the red ring turned on itself: still solved";

    const Circle empty = AddCircle("Empty", {900.0f, 900.0f}, 0);
    SetText(empty, "Number of pieces", "0");
    // This ring was made after Start and is not in the connected list, so it is tied to the game
    // and built by hand.
    empty->SetMinigame(game);
    empty->BuildPieces(true);
    EXPECT_TRUE(empty->GetSlots().empty());
    EXPECT_FALSE(empty->GetPiece(0));
    // With no slots there is nothing to wrap an index round; reading any slot has to give null
    // without dividing by the count.
    EXPECT_FALSE(empty->GetPiece(-3));
    EXPECT_TRUE(empty->IsSolved());
    EXPECT_FALSE(empty->IsExcludedSlot(2));
    EXPECT_NEAR(empty->GetStep(), 2.0f * kCirclesPi, 1e-5f);
    // Nothing to compare: the call just has to come back on a ring without slots.
    empty->LayoutPieces();
    // More than 64 pieces are taken as 64.
    SetText(empty, "Number of pieces", "100000");
    EXPECT_EQ(empty->GetPieceCount(), CCirclesMinigameElement::kMaxPieces);
}

TEST_F(IntersectingCirclesTest, APieceHandedToTheOtherRingPointsWhereItPointedOnScreen) {
    // The picture's x axis on screen: its image's matrix in its ring's frame, then the ring's.
    const auto onScreen = [](const Circle& ring, const CirclesPiecePtr& piece) {
        // Without an image or matrix the answer is (0, 0). Two such answers would match each
        // other, which is why the length is tested further down.
        const Matrix4* m = piece->GetImage() ? piece->GetImage()->GetMatrix() : nullptr;
        return m == nullptr ? vec2{0.0f, 0.0f} : ring->LocalVectorToWorld({m->m[0], m->m[1]});
    };
    Pair();
    // An extra turn common to the pieces. Being other than 0, it would show if the hand-over
    // counted it twice or lost it.
    SetText(game, "Texture Rotation", "0.25");
    Start();
    // The right ring turned one step first, so both rings' rotations and slot angles differ.
    right->MouseClick(0, {});
    Idle();
    ASSERT_NEAR(right->GetRotation(), kCirclesPi / 3.0f, 1e-4f);
    // A finished board ignores clicks, and the test needs one more.
    ASSERT_FALSE(game->IsFinished());
    // The direction is kept beside the piece itself, so a piece can be found again after it has
    // changed ring and slot.
    std::vector<std::pair<CirclesPiecePtr, vec2>> before;
    for (const CirclesPiecePtr& piece : right->GetSlots())
        if (piece)
            before.emplace_back(piece, onScreen(right, piece));
    // The click gathers the crossing pieces into the left ring before it turns.
    left->MouseClick(0, {});
    // No frame has run since the click, so the left ring has not moved yet and the directions must
    // still agree.
    ASSERT_TRUE(left->IsTurning());
    int handed = 0;
    for (const auto& [piece, direction] : before) {
        const auto& slots = left->GetSlots();
        if (std::find(slots.begin(), slots.end(), piece) == slots.end())
            continue;
        ++handed;
        const vec2 now = onScreen(left, piece);
        ASSERT_GT(std::hypot(direction.x, direction.y), 0.5f);
        EXPECT_NEAR(now.x, direction.x, 1e-3f) << handed;
        EXPECT_NEAR(now.y, direction.y, 1e-3f) << handed;
    }
    // Without this the loop could pass by having compared nothing.
    EXPECT_GE(handed, 1) << "a crossing piece changed ring";
}

TEST_F(IntersectingCirclesTest, ThePieceTransformMatchesANumpyReference) {
    Pair();
    SetText(game, "Texture Rotation", "0.25");
    Start();
    const CirclesPiecePtr piece = left->GetPiece(4);
    ASSERT_TRUE(piece);
    // The picture moved to the right ring's slot 3, re-homed from the left ring turned by 1.
    left->SetRotation(1.0f);
    const vec2 at = right->GetSlotPosition(3);
    // The piece keeps its direction by taking the difference of slot angles and ring rotations
    // into its own rotation: 4 pi / 3 - pi + 1 - 0, about 2.047.
    piece->MoveToCircle(right, at.x, at.y, right->GetSlotAngle(3));
    const float textureRotation = piece->GetTextureRotation();
    const Matrix4 m = piece->TransformFor(at.x, at.y, right->GetSlotAngle(3));
    char script[1024];
    // The reference works with row vectors, so the factors apply from left to right: centre the 40
    // x 40 picture, turn it, move it to the slot. Nine significant digits carry a float over
    // without loss.
    std::snprintf(script, sizeof script,
                  "import numpy as n\n"
                  "def t(x,y): m=n.eye(4); m[3,0]=x; m[3,1]=y; return m\n"
                  "def r(a): m=n.eye(4); c,s=n.cos(a),n.sin(a); m[0,0]=c; m[0,1]=s; m[1,0]=-s; m[1,1]=c; return m\n"
                  "own=n.fmod(0.0+(%.9g-%.9g)+1.0-0.0, 2*n.pi)\n"
                  "m=t(-20,-20)@r(own+%.9g+0.25)@t(%.9g,%.9g)\n"
                  "print(own, *m.flatten())\n",
                  static_cast<double>(4.0f * kCirclesPi / 3.0f), static_cast<double>(right->GetSlotAngle(3)),
                  static_cast<double>(right->GetSlotAngle(3)), static_cast<double>(at.x), static_cast<double>(at.y));
    const Velto::Test::TempDir folder;
    const std::string path = folder.File("circles_reference.py");
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(script, file);
    // Closed before Python starts, so the whole script is on disk when it is read.
    std::fclose(file);
    FILE* pipe = popen(("/usr/bin/python3 " + path).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    double values[17] = {};
    int read = 0;
    // fscanf gives 1 for a number read and a negative value at the end of the output, so the sum
    // is 17 just when the rotation and all 16 matrix entries arrived.
    for (double& value : values)
        read += std::fscanf(pipe, "%lf", &value);
    // Called after the reading is done: it waits for the child and brings its exit status.
    const int status = pclose(pipe);
    if (status != 0 || read != 17)
        GTEST_SKIP() << "python3 with numpy is not available";
    EXPECT_NEAR(textureRotation, values[0], 1e-4);
    // NumPy flattens row by row, the same order as the matrix's own array.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.m[i], values[i + 1], 1e-4) << i;
}

TEST_F(IntersectingCirclesTest, ASavedArrangementRebuildsWithoutASecondScramble) {
    Pair();
    SetText(game, "Randomize On Start", "1");
    EngineSeedRand(7);
    Start();
    // Taken after the scramble, so the comparison below is with a turned board and not with the
    // solved start.
    const std::string arranged = Types(left) + Types(right);
    const std::int32_t leftSteps = left->GetNumSteps();
    const float leftRotation = left->GetRotation();
    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    // Loading into a hierarchy of its own means what is compared below came through the stream.
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CIntersectingCirclesMinigame>(copy->FindObjectByPath("Circles"));
    const auto loadedLeft = DynamicCast<CCirclesMinigameElement>(copy->FindObjectByPath("Circles.Left"));
    const auto loadedRight = DynamicCast<CCirclesMinigameElement>(copy->FindObjectByPath("Circles.Right"));
    ASSERT_TRUE(loaded && loadedLeft && loadedRight);
    EXPECT_FALSE(loaded->GetRandomizeOnStart());
    // The test calls neither OnLoaded nor Activate on the copy; the load alone has rebuilt the
    // slots.
    EXPECT_EQ(Types(loadedLeft) + Types(loadedRight), arranged);
    EXPECT_EQ(loadedLeft->GetNumSteps(), leftSteps);
    EXPECT_NEAR(loadedLeft->GetRotation(), leftRotation, 1e-5f);
    // The base is what remains when the counted steps are taken off the rotation. It has to come
    // back too, as a reset returns the ring to it.
    EXPECT_NEAR(loadedLeft->GetBaseRotation(), leftRotation - static_cast<float>(leftSteps) * kCirclesPi / 3.0f, 1e-4f);
    EXPECT_EQ(loadedLeft->GetRotations(), left->GetRotations());
}


TEST_F(IntersectingCirclesTest, TheDesignerWireframeIsDrawnOnlyInAnEditorHierarchy) {
    auto lines = std::make_shared<StubGfxRenderer>();
    core.renderer = lines;
    // Made after the renderer is replaced, and from the same core, so the drawing under test goes
    // to the line recorder.
    const auto library = CreateMinigamesLibrary(&core);
    SetMinigamesLibrary(library);
    Pair();
    Start();
    left->Render();
    EXPECT_TRUE(lines->debugLines.empty()) << "play";

    const std::shared_ptr<CHierarchy> editor = CreateHierarchy(true, false);
    editor->SetOwner(owner);
    // Created by class name in the editor's hierarchy; the fixture's Make serves the play
    // hierarchy used above.
    const auto designed = DynamicCast<CIntersectingCirclesMinigame>(editor->NewObject("Design", "CIntersectingCirclesMinigame", nullptr));
    const auto a = DynamicCast<CCirclesMinigameElement>(editor->NewObject("A", "CCirclesMinigameElement", designed));
    const auto b = DynamicCast<CCirclesMinigameElement>(editor->NewObject("B", "CCirclesMinigameElement", designed));
    ASSERT_TRUE(designed && a && b);
    a->SetPosition({300.0f, 300.0f});
    b->SetPosition({300.0f + kCirclesApart, 300.0f});
    designed->FindProperty("Connected Elements", "")->SetText(FormatGuid(a->GetGuid()) + "|" + FormatGuid(b->GetGuid()));
    // The designed board is not started, so the rings are tied to their game by hand.
    a->SetMinigame(designed);
    b->SetMinigame(designed);
    a->Render();
    // 30 outline segments, 20 per slot circle, and a cross of two lines per shared record.
    EXPECT_EQ(lines->debugLines.size(), 30u + 6u * 20u + 2u * 2u);
    EXPECT_EQ(lines->centeredTexts.size(), 6u) << "the slot numbers";
    // An EXPECT above does not stop the test, so the last text is read just when there is one.
    if (!lines->centeredTexts.empty())
        EXPECT_EQ(lines->centeredTexts.back().text, "5");
    EXPECT_EQ(a->GetStartingTypes().size(), 6u) << "padded to the slot count";
    editor->Clear();
    // The library was made from this fixture's core, so it is taken out again before the core
    // goes.
    SetMinigamesLibrary(nullptr);
}

} // namespace
} // namespace Velto::Test
