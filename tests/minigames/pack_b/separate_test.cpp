// The separate without the demo: the geometry as a table, the seeded scatter against a python
// model of the engine's generator, the drag steps, the state script of the cross-fades with
// and without a scenario, the skip, a board without attractors, a second activation, and the
// editor's circles.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "core/value_text.h"
#include "input/gesture_event_info.h"
#include "minigames/pack_b/separate_minigame.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "support/gfx_doubles.h"
#include "support/test_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

using SeparatePiece = std::shared_ptr<CSeparateMGFloatingObject>;
using SeparateGroup = std::shared_ptr<CSeparateMGGroupingObject>;

// Writes a property from text through reflection, as the tests have no direct setter for most
// fields. A failed ASSERT in here leaves only this helper, so the calling test runs on after the
// failure is recorded.
void SetSeparateField(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field << " = " << text;
}

class SeparateTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CSeparateMinigame::StaticClassInfo(), CSeparateMGFloatingObject::StaticClassInfo(),
                                 CSeparateMGGameArea::StaticClassInfo(), CSeparateMGGroupingObject::StaticClassInfo(),
                                 CScenario::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        game = Make<CSeparateMinigame>("Separate");
        LogEvent(game, "OnFinished");
        // The float step's length is speed times seconds, so 0 keeps pieces off their way to an
        // attractor. A test that wants drift has to set this field again, and so does one that
        // makes its own board.
        SetSeparateField(game, "Float Speed", "0");
    }
    // Makes a round piece of the current board: the box is 2 * radius on a side, and the pictures
    // are named after the piece, so "A" gets "A_apart.png" and "A_grouped.png". The piece is also
    // linked at the end of the board's list, so the order of calls is the order of the entries.
    SeparatePiece AddPiece(const std::string& name, vec2 at, float radius) {
        auto piece = Make<CSeparateMGFloatingObject>(name, game);
        piece->SetWidth(2.0f * radius);
        piece->SetHeight(2.0f * radius);
        SetSeparateField(piece, "Radius", FloatToString(radius));
        SetSeparateField(piece, "Separated Texture", name + "_apart.png");
        SetSeparateField(piece, "Grouped Texture", name + "_grouped.png");
        piece->SetPositionAbsolute(at);
        game->FloatingObjects().emplace_back(piece);
        return piece;
    }
    SeparateGroup AddGroup(const std::string& name, vec2 at, float strength) {
        auto group = Make<CSeparateMGGroupingObject>(name, game);
        SetSeparateField(group, "Attraction Strength", FloatToString(strength));
        group->SetPositionAbsolute(at);
        game->GroupingObjects().emplace_back(group);
        return group;
    }
    // The board links a single area, so a second call replaces the link to the first.
    std::shared_ptr<CSeparateMGGameArea> AddArea(vec2 at, float radius) {
        auto area = Make<CSeparateMGGameArea>("Area", game);
        SetSeparateField(area, "Radius", FloatToString(radius));
        area->SetPositionAbsolute(at);
        game->AreaObject() = area;
        return area;
    }
    std::shared_ptr<CScenario> AddScenario() {
        auto scenario = Make<CScenario>("Glow");
        // Nothing is added to the scenario itself; its time is forced to half a second, which is
        // 32 frames at 64 frames a second. Several frame counts below rest on that.
        scenario->SetForcedTime(0.5f);
        scenario->SetBit(CScenario::kForceTime, true);
        game->SeparatedScenario() = scenario;
        return scenario;
    }
    // The drag as the gesture recogniser sends it; the pointer then rests at the last point.
    // A drop comes after one frame, in which the piece steps.
    void Drag(const SeparatePiece& piece, vec2 to, bool drop) {
        SDragGestureEventInfo info;
        // The drag starts on the piece's own position, so no grab offset comes between the pointer
        // and the piece, and the piece ends on the given point. Without a drop the drag stays held
        // and the caller has to end it.
        info.position = piece->GetPositionAbsolute();
        piece->HandleDragStart(info);
        info.position = to;
        piece->HandleDragUpdate(info);
        if (!drop)
            return;
        RunFrames(1);
        piece->HandleDragEnd(info);
    }
    // Frames until the condition holds, at most the limit; the count, or -1.
    template <class F>
    int FramesUntil(F done, int limit = 400) {
        // The condition is tested before a frame is run, so 0 means it held already. A caller that
        // compares with "at least 0" or "at least 1" therefore also rejects the -1 of a timeout.
        for (int frame = 0; frame <= limit; ++frame) {
            if (done())
                return frame;
            RunFrames(1);
        }
        return -1;
    }
    // Counts whole log entries since the log was last cleared, which tells one finish from two
    // where IsFinished() can't.
    int Finishes() const { return static_cast<int>(std::count(log.begin(), log.end(), "OnFinished")); }
    static bool Near(vec2 a, vec2 b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; }
    // Counts the direct children of that name, so a fader created a second time shows up even if
    // the getter still returns the first one.
    static std::size_t Faders(const SeparatePiece& piece, const char* name) {
        std::size_t count = 0;
        for (CHierarchyObject* child : piece->GetChildren())
            if (child->GetName() == name)
                ++count;
        return count;
    }

    // The Add helpers attach to whatever board this points to. Tests that need several boards
    // assign it anew before they add objects, and the board from SetUp is then left alone.
    std::shared_ptr<CSeparateMinigame> game;
};

TEST_F(SeparateTest, GeometryApartnessAreaAndAttraction) {
    auto a = AddPiece("A", {0, 0}, 30.0f);
    auto b = AddPiece("B", {70, 0}, 40.0f);
    EXPECT_TRUE(game->IsApartFromOthers(*a)) << "exactly rA + rB apart counts as apart";
    EXPECT_TRUE(game->IsApartFromOthers(*b));
    // The radii add up to 70, so 69.9 is an overlap. Both pieces must report it, as the relation
    // is the same from either side.
    b->SetPositionAbsolute({69.9f, 0});
    EXPECT_FALSE(game->IsApartFromOthers(*a));
    EXPECT_FALSE(game->IsApartFromOthers(*b));

    // Pushed along the line to the centre until its centre is Ra - Rf from it.
    AddArea({200, 200}, 100.0f);
    // The limit for the centre is 100 - 30 = 70. The piece sits 100 from the area's centre, so it
    // comes in by 30 along x, from 300 to 270.
    a->SetPositionAbsolute({300, 200});
    game->ConstrainToArea(*a);
    EXPECT_TRUE(Near(a->GetPositionAbsolute(), {270, 200}));
    // The offset (300, 400) has length 500 and direction (0.6, 0.8), which shows that the piece is
    // pushed along the line and not clamped axis by axis.
    a->SetPositionAbsolute({200 + 300, 200 + 400});
    game->ConstrainToArea(*a);
    EXPECT_TRUE(Near(a->GetPositionAbsolute(), {200 + 42, 200 + 56})) << "70 along (0.6, 0.8)";
    // The offset (10, -10) is about 14.1 long, and 14.1 + 30 is well below 100, so nothing may
    // move.
    a->SetPositionAbsolute({210, 190});
    game->ConstrainToArea(*a);
    EXPECT_TRUE(Near(a->GetPositionAbsolute(), {210, 190})) << "inside stays";

    struct Row {
        const char* what;
        float first, second;
        vec2 expected;
    };
    // From the origin: the first attractor at (100, 0), the second at (0, 200).
    const Row rows[] = {
        {"equal ratios: the earlier wins", 1.0f, 2.0f, {100, 0}},
        {"the second is stronger", 1.0f, 2.5f, {0, 200}},
        {"strength 0 never attracts", 0.0f, 0.0f, {0, 0}},
        {"negative strength never attracts", -1.0f, 1.0f, {0, 200}},
    };
    // An attractor pulls with strength / distance. With strengths 1 and 2 that is 1 / 100 against
    // 2 / 200, the same float, so only the order of the entries decides; 2.5 / 200 = 0.0125 beats
    // 0.01 and turns the choice to the second.
    auto g1 = AddGroup("G1", {100, 0}, 1.0f);
    auto g2 = AddGroup("G2", {0, 200}, 1.0f);
    for (const Row& row : rows) {
        g1->SetStrength(row.first);
        g2->SetStrength(row.second);
        // The result is the offset from the point to the chosen attractor, not a place. It equals
        // the attractor's position here only because the point is the origin.
        EXPECT_TRUE(Near(game->GetAttraction({0, 0}), row.expected)) << row.what;
    }
    g1->SetStrength(1.0f);
    g2->SetStrength(1.0f);
    SetSeparateField(game, "Float Speed", "10");
    // The strengths tie again, so the first attractor is the goal. The step is 10 * 0.5 = 5 units
    // and the result is the new place, not the offset. The strength decides only which attractor
    // wins and doesn't change the step's length.
    EXPECT_TRUE(Near(game->ComputeFloatStep({0, 0}, 0.5f), {5, 0})) << "unit direction at Float Speed";
    EXPECT_TRUE(Near(game->ComputeFloatStep({100, 0}, 0.5f), {100, 0})) << "a piece on its attractor stays";
}

TEST_F(SeparateTest, TheSeededScatterMatchesAModelOfTheGenerator) {
    TempDir dir;
    // Four draws are made for each piece, in the order entry, x offset, y offset, factor. The
    // factor is -1 or 0, so a piece is either moved up and left or left on its attractor. Offsets
    // are drawn even when the factor is 0; leaving out or swapping one draw would shift all the
    // pieces after it.
    WriteFileBytes(dir.File("scatter.py"),
                   "import sys\n"
                   "state = 4242\n"
                   "def draw():\n"
                   "    global state\n"
                   "    state = (state * 214013 + 2531011) & 0xFFFFFFFF\n"
                   "    return (state >> 16) & 0x7FFF\n"
                   "groups = [(100, 100), (300, 120)]\n"
                   "out = open(sys.argv[1], 'w')\n"
                   "for piece in range(40):\n"
                   "    i = draw() % len(groups)\n"
                   "    ox = draw() % 20\n"
                   "    oy = draw() % 20\n"
                   "    k = draw() % 2 - 1\n"
                   "    out.write('%d %d\\n' % (groups[i][0] + k * ox, groups[i][1] + k * oy))\n");
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("scatter.py") + "' '" + dir.File("scatter.txt") + "'"), 0);
    AddGroup("G1", {100, 100}, 1.0f);
    AddGroup("G2", {300, 120}, 1.0f);
    std::vector<SeparatePiece> pieces;
    for (int i = 0; i < 40; ++i)
        pieces.push_back(AddPiece("P" + std::to_string(i), {0, 0}, 5.0f));
    // The seed equals the script's start state and is set after the board is built, so that draws
    // made while building can't shift the sequence.
    EngineSeedRand(4242);
    game->ScatterFloatingObjects();
    std::istringstream rows(ReadFileBytes(dir.File("scatter.txt")));
    int onAttractor = 0;
    for (const SeparatePiece& piece : pieces) {
        float x = 0, y = 0;
        // The script writes one row for each piece in the order they were added, so the rows and
        // the pieces advance together. A short or unreadable file stops the test here.
        ASSERT_TRUE(rows >> x >> y);
        EXPECT_TRUE(Near(piece->GetPositionAbsolute(), {x, y})) << piece->GetName();
        // An offset of at most 19 to the left of 100 gives 81 to 100, hence the open bound at 80
        // and the closed one at 100. This check holds without the script and would catch a mistake
        // shared by both.
        const bool near1 = x <= 100 && x > 80 && y <= 100 && y > 80;
        const bool near2 = x <= 300 && x > 280 && y <= 120 && y > 100;
        EXPECT_TRUE(near1 || near2) << "offsets 0..19 towards the upper left";
        onAttractor += (x == 100 && y == 100) || (x == 300 && y == 120);
    }
    // A loose bound on 40 pieces: it only has to show that the factor 0 does occur.
    EXPECT_GT(onAttractor, 5) << "half the pieces land exactly on their attractor";
}

TEST_F(SeparateTest, WithoutAttractorsTheScatterLeavesThePiecesAndDrawsNothing) {
    auto a = AddPiece("A", {40, 50}, 10.0f);
    game->GroupingObjects().emplace_back();  // an entry that does not resolve is skipped too
    game->GroupingObjects().clear();
    EngineSeedRand(7);
    const int first = EngineRand();
    // Seeding again puts the generator back before the number just read. If the activation drew
    // anything, the next number would be a later one in the sequence and the comparison below
    // would show it.
    EngineSeedRand(7);
    game->Activate();
    EXPECT_TRUE(Near(a->GetPositionAbsolute(), {40, 50}));
    EXPECT_EQ(EngineRand(), first);
    RunFrames(4);
    EXPECT_TRUE(Near(a->GetPositionAbsolute(), {40, 50})) << "no attractor, no drift";
    // Resetting the board goes without a move too when there is nothing to scatter around.
    game->Reset();
    EXPECT_TRUE(Near(a->GetPositionAbsolute(), {40, 50}));
}

TEST_F(SeparateTest, ADragStepsAtTheDragSpeedAndLandsExactlyOnThePointer) {
    SetSeparateField(game, "User Drag Speed", "64");  // one unit a frame
    auto a = AddPiece("A", {0, 0}, 10.0f);
    game->Activate();
    Drag(a, {10, 0}, false);
    EXPECT_TRUE(Near(a->GetPositionAbsolute(), {0, 0})) << "the update moves, not the drag";
    RunFrames(1);
    EXPECT_TRUE(Near(a->GetPositionAbsolute(), {1, 0}));
    RunFrames(4);
    EXPECT_TRUE(Near(a->GetPositionAbsolute(), {5, 0})) << "the pointer rests, the piece goes on";
    // Five units are left and twenty frames are run. The surplus shows that the piece stops on the
    // pointer, and the exact comparison that it is set there instead of creeping up with a
    // rounding error.
    RunFrames(20);
    EXPECT_EQ(a->GetPositionAbsolute().x, 10.0f);
    EXPECT_EQ(a->GetPositionAbsolute().y, 0.0f);
    SDragGestureEventInfo info;
    a->HandleDragEnd(info);
    EXPECT_FALSE(a->IsDragging());

    // At 64 frames a second this is 100 units a frame, while the pointer is only about 4.2 units
    // from (10, 0), where the piece still stands: with no attractor the new activation doesn't
    // scatter it.
    SetSeparateField(game, "User Drag Speed", "6400");
    game->Deactivate();
    game->Activate();
    Drag(a, {13.5f, 2.25f}, false);
    RunFrames(1);
    EXPECT_EQ(a->GetPositionAbsolute().x, 13.5f) << "closer than one step: exactly on the pointer";
    EXPECT_EQ(a->GetPositionAbsolute().y, 2.25f);
}

TEST_F(SeparateTest, PiecesCrossFadeApartAndTheScenarioEndFinishes) {
    for (const bool withScenario : {true, false}) {
        SCOPED_TRACE(withScenario ? "with a scenario" : "without one");
        // A fresh board for each pass, since a finished one can't be played again here. The fields
        // set in SetUp belong to the old board and have to be written again.
        game = Make<CSeparateMinigame>(withScenario ? "With" : "Without");
        LogEvent(game, "OnFinished");
        SetSeparateField(game, "Float Speed", "0");
        // More than 1500 units a frame, so the single frame inside Drag is enough to bring a piece
        // to any point used here.
        SetSeparateField(game, "User Drag Speed", "100000");
        log.clear();
        auto a = AddPiece("A", {0, 0}, 20.0f);
        // The centres are 10 apart and the radii add up to 40, so both pieces start in contact and
        // shown as grouped.
        auto b = AddPiece("B", {10, 0}, 20.0f);
        const std::shared_ptr<CScenario> glow = withScenario ? AddScenario() : nullptr;
        game->Activate();
        ASSERT_TRUE(a->GetSeparatedFader());
        EXPECT_EQ(a->GetSeparatedFader()->GetTextureName(), "A_apart.png");
        EXPECT_EQ(a->GetGroupedFader()->GetTextureName(), "A_grouped.png");
        // The two faders carry the pictures on top of each other and begin with only the grouped
        // one visible. The piece's own texture is empty, or a third picture would be drawn with
        // them.
        EXPECT_EQ(a->GetSeparatedFader()->GetColor().a, 0.0f);
        EXPECT_EQ(a->GetGroupedFader()->GetColor().a, 1.0f);
        EXPECT_TRUE(a->GetTextureName().empty());
        RunFrames(2);
        EXPECT_FALSE(a->IsShownSeparated());
        Drag(b, {100, 0}, true);
        // Within one frame a piece may be updated before its neighbour has moved. The extra frame
        // lets both see the final distance of 100, whichever of them goes first.
        RunFrames(1);
        EXPECT_TRUE(a->IsShownSeparated());
        EXPECT_TRUE(b->IsShownSeparated());
        // IsShownSeparated() turns at the start of the fade and IsSeparated() only when the fade
        // has run out. Frames already run since the drop aren't counted, which is why the lower
        // bound is below 64.
        const int fade = FramesUntil([&] { return a->IsSeparated() && b->IsSeparated(); });
        EXPECT_GE(fade, 60) << "about one second at 64 frames a second";
        EXPECT_LE(fade, 66);
        EXPECT_NEAR(a->GetSeparatedFader()->GetColor().a, 1.0f, 1e-4f);
        if (withScenario) {
            EXPECT_TRUE(glow->IsPlaying());
            EXPECT_TRUE(glow->GetForwardDirectionProperty());
            EXPECT_EQ(Finishes(), 0) << "the finish waits for the scenario's end";
            // The lower bound 1 demands at least one more frame after the last fade and rejects a
            // timeout as well. Without a scenario the board has to be finished by the same frame
            // in which the fades are.
            EXPECT_GE(FramesUntil([&] { return game->IsFinished(); }), 1);
        }
        EXPECT_TRUE(game->IsFinished());
        EXPECT_EQ(Finishes(), 1);
        RunFrames(4);
        std::set<std::int32_t> kinds;
        b->GetExpectedGestures(kinds);
        EXPECT_TRUE(kinds.empty()) << "a finished board takes no drags";
    }
}

TEST_F(SeparateTest, TouchingDuringTheFadeFadesBackAndLeavingSeparatedRunsTheScenarioBackward) {
    SetSeparateField(game, "User Drag Speed", "100000");
    auto a = AddPiece("A", {0, 0}, 20.0f);
    auto b = AddPiece("B", {10, 0}, 20.0f);
    // This piece touches nothing until the second half, so its own fade can run out. It shows that
    // one separated piece doesn't start the scenario while the others are still grouped.
    auto c = AddPiece("C", {300, 0}, 20.0f);
    const std::shared_ptr<CScenario> glow = AddScenario();
    game->Activate();
    Drag(b, {100, 0}, true);
    // Twenty of about 64 frames: the fade is under way but far from its end when the piece is
    // brought back.
    RunFrames(20);
    EXPECT_TRUE(a->IsShownSeparated());
    Drag(b, {10, 0}, true);
    RunFrames(1);
    EXPECT_FALSE(a->IsShownSeparated()) << "back in contact during the fade";
    // Nearly two seconds, longer than a whole fade, so a report still pending from the first fade
    // would have arrived by now.
    RunFrames(120);
    EXPECT_FALSE(a->IsSeparated()) << "a fade that was turned back never reports";
    EXPECT_FALSE(b->IsSeparated());
    EXPECT_NEAR(a->GetGroupedFader()->GetColor().a, 1.0f, 1e-4f);
    EXPECT_FALSE(glow->IsPlaying());

    // All apart: the scenario runs forward; one pushed back leaves "Separated" and reverses it.
    Drag(b, {100, 0}, true);
    ASSERT_GE(FramesUntil([&] { return a->IsSeparated() && b->IsSeparated() && c->IsSeparated(); }), 0);
    EXPECT_TRUE(glow->IsPlaying());
    // Ten units from B at (100, 0), so these two touch while A stays clear. The drop and the next
    // line take two frames, fewer than the scenario's 32, so it is caught while it is still
    // running forward.
    Drag(c, {110, 0}, true);
    RunFrames(1);
    EXPECT_FALSE(c->IsSeparated());
    EXPECT_FALSE(glow->GetForwardDirectionProperty()) << "leaving Separated plays it backward";
    // More than enough for the scenario to get back to its start. The end it reports there must
    // not be taken for the one that finishes the board.
    RunFrames(120);
    EXPECT_FALSE(game->IsFinished()) << "an end reached backward finishes nothing";
    EXPECT_EQ(Finishes(), 0);
}

TEST_F(SeparateTest, TheSkipFinishesAtOnceWithTheScenarioAtItsEnd) {
    auto a = AddPiece("A", {0, 0}, 20.0f);
    auto b = AddPiece("B", {10, 0}, 20.0f);
    const std::shared_ptr<CScenario> glow = AddScenario();
    game->Activate();
    // B still overlaps A at this point, so the finish below can come only from the skip and not
    // from pieces that happened to be apart.
    const vec2 at = b->GetPositionAbsolute();
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Finishes(), 1);
    EXPECT_EQ(glow->GetTime(), glow->GetDuration());
    EXPECT_TRUE(glow->GetForwardDirectionProperty());
    EXPECT_TRUE(Near(b->GetPositionAbsolute(), at)) << "the pieces stay";
    // Longer than the scenario's half second. An end that it reports after the skip must not fire
    // the finish a second time.
    RunFrames(40);
    EXPECT_EQ(Finishes(), 1);
}

TEST_F(SeparateTest, ASecondActivationReusesTheFadersAndConnectsTheEndOnce) {
    AddGroup("G", {50, 50}, 1.0f);
    auto a = AddPiece("A", {0, 0}, 20.0f);
    AddScenario();
    game->Activate();
    // This copy keeps the panel alive, so a new fader could not be given the same address by
    // chance and equal pointers mean the same object.
    const std::shared_ptr<CPanel> fader = a->GetSeparatedFader();
    game->Deactivate();
    game->Activate();
    EXPECT_EQ(a->GetSeparatedFader(), fader);
    EXPECT_EQ(Faders(a, CSeparateMGFloatingObject::kSeparatedFaderName), 1u);
    EXPECT_EQ(Faders(a, CSeparateMGFloatingObject::kGroupedFaderName), 1u);
}

// The pieces' updates as worked out with every entry locked afresh: it moves a twin board's
// pieces by the same calls the update makes, so each step can be compared bit for bit.
struct SLockedSeparateModel {
    // A vector of length zero has no direction and gives (0, 0) instead of a division by zero. A
    // NaN length fails the comparison too, so a NaN offset also turns into "no step".
    static vec2 Unit(vec2 v) {
        const float length = std::sqrt(v.x * v.x + v.y * v.y);
        return length > 0.0f ? vec2{v.x / length, v.y / length} : vec2{};
    }
    static vec2 Attraction(CSeparateMinigame& game, vec2 point) {
        vec2 result{};
        // Starting at 0 and comparing with "greater" does two jobs: strengths of zero or less
        // never win, and of two equal pulls the earlier entry is kept.
        float best = 0.0f;
        for (const auto& entry : game.GroupingObjects()) {
            const SeparateGroup group = entry.Lock();
            if (!group)
                continue;
            const vec2 at = group->GetPositionAbsolute();
            const vec2 toward{at.x - point.x, at.y - point.y};
            const float distance = std::sqrt(toward.x * toward.x + toward.y * toward.y);
            const float strength = group->GetStrength();
            // A point on an attractor with positive strength gets an infinite pull, so that
            // attractor wins with a zero offset and the piece rests. A NaN distance takes the same
            // branch: the NaN offset wins, Unit() makes it zero, and the piece stands still.
            const float s = distance > 0.0f ? strength / distance : (strength > 0.0f ? INFINITY : 0.0f);
            if (s > best) {
                best = s;
                result = toward;
            }
        }
        return result;
    }
    // The float step and the area; whether the piece then touches no other.
    static bool Step(CSeparateMinigame& game, CSeparateMGFloatingObject& piece, float seconds, float speed) {
        const vec2 p = piece.GetPositionAbsolute();
        const vec2 unit = Unit(Attraction(game, p));
        const float length = seconds * speed;
        // Results are compared bit for bit, so the order of the float operations counts. Joining
        // the length and the unit vector in another way could change the last bits.
        piece.SetPositionAbsolute({p.x + unit.x * length, p.y + unit.y * length});
        if (const std::shared_ptr<CSeparateMGGameArea> area = game.AreaObject().Lock()) {
            const vec2 q = piece.GetPositionAbsolute();
            if (!area->ContainsCircle(q, piece.GetRadius())) {
                const vec2 c = area->GetPositionAbsolute();
                const vec2 d{c.x - q.x, c.y - q.y};
                // The overshoot past the limit. With an area of 150, a piece of 18 and a distance
                // of 200 it is 200 - 150 + 18 = 68, which leaves the centre at 132 = 150 - 18.
                const float r = std::sqrt(d.x * d.x + d.y * d.y) - area->GetRadius() + piece.GetRadius();
                const vec2 u = Unit(d);
                piece.SetPositionAbsolute({q.x + r * u.x, q.y + r * u.y});
            }
        }
        const vec2 q = piece.GetPositionAbsolute();
        for (const auto& entry : game.FloatingObjects()) {
            const SeparatePiece other = entry.Lock();
            // The piece is told from the others by its address and not by its index. An object
            // listed twice would otherwise find itself at distance 0 and never count as apart.
            if (!other || other.get() == &piece)
                continue;
            const vec2 o = other->GetPositionAbsolute();
            const vec2 d{o.x - q.x, o.y - q.y};
            // Touching needs a distance strictly below the sum of the radii. A NaN distance is
            // never below it, so a piece at a NaN place counts as apart from the rest.
            if (std::sqrt(d.x * d.x + d.y * d.y) < piece.GetRadius() + other->GetRadius())
                return false;
        }
        return true;
    }
};

// The update keeps the board's objects by plain address between link moves; a twin board
// stepped by the locked model gives the same bits through deaths, relinked and reordered
// entries, an entry of another class, an object out of the hierarchy, a reparented piece,
// NaN places and a deleted area. A fader follows its moved piece, as a notified move marks it.
TEST_F(SeparateTest, UpdatesStepAsEveryEntryLockedAfreshThroughDeathsAndRelinks) {
    // Ten units a frame at 64 frames a second, enough for the pieces to run into each other and
    // the edge of the area within the test.
    constexpr float kSpeed = 640.0f;
    // Holds strong pointers of its own, so an object deleted from the hierarchy lives on until its
    // entry here is reset as well. The changes below make use of both cases.
    struct SBoard {
        std::shared_ptr<CSeparateMinigame> game;
        std::shared_ptr<CSeparateMGGameArea> area;
        std::vector<SeparateGroup> groups;
        std::vector<SeparatePiece> pieces;
    };
    const auto makeBoard = [&](const std::string& name) {
        SBoard board;
        // Assigned to the fixture's member because AddArea, AddGroup and AddPiece work on that
        // one.
        game = Make<CSeparateMinigame>(name);
        SetSeparateField(game, "Float Speed", FloatToString(kSpeed));
        board.game = game;
        board.area = AddArea({300, 300}, 150.0f);
        const float strengths[] = {1.0f, 2.0f, 1.5f, 0.5f};
        for (int g = 0; g < 4; ++g)
            board.groups.push_back(AddGroup("G" + std::to_string(g), {220.0f + 50.0f * g, 260.0f + 30.0f * (g % 2)},
                                            strengths[g]));
        for (int i = 0; i < 8; ++i)
            board.pieces.push_back(
                AddPiece("P" + std::to_string(i), {100.0f + 60.0f * i, 300.0f - 20.0f * (i % 3)}, 18.0f + i));
        // Seeded before each board's activation, so both scatters draw the same numbers and the
        // twins start at the same places.
        EngineSeedRand(99);
        game->Activate();
        return board;
    };
    SBoard ours = makeBoard("Ours");
    SBoard model = makeBoard("Model");
    // Each change made to both boards alike, before the frame of that number.
    const std::vector<std::pair<int, std::function<void(SBoard&)>>> changes = {
        {4,
         [&](SBoard& b) {
             // Deleting alone leaves the test's pointer in place, as with the second group further
             // down. With the reset the last reference held by the test goes too, so the board's
             // entry can point to an object that is really gone.
             hierarchy->DeleteObject(b.pieces[2]);
             b.pieces[2].reset();
         }},
        {8, [](SBoard& b) { b.game->FloatingObjects()[0] = b.pieces[5]; }},
        {11, [](SBoard& b) { std::swap(b.game->GroupingObjects()[0], b.game->GroupingObjects()[3]); }},
        {14, [](SBoard& b) { b.game->GroupingObjects().emplace_back(b.pieces[4]); }},
        {16, [](SBoard& b) { b.game->FloatingObjects().emplace_back(b.pieces[1]); }},
        {19, [&](SBoard& b) { hierarchy->DeleteObject(b.groups[1]); }},
        {22, [](SBoard& b) { b.groups[2]->SetPositionAbsolute({NAN, 10.0f}); }},
        {24, [](SBoard& b) { b.pieces[6]->SetPositionAbsolute({NAN, NAN}); }},
        {27, [&](SBoard& b) { hierarchy->ReparentObject(b.pieces[3], b.groups[3], true); }},
        {30, [](SBoard& b) { b.game->FloatingObjects().erase(b.game->FloatingObjects().begin() + 1); }},
        {33,
         [&](SBoard& b) {
             // The swap before frame 11 moved this group to the fourth entry, so the loss hits a
             // place other than the one it was created in.
             hierarchy->DeleteObject(b.groups[0]);
             b.groups[0].reset();
         }},
        {36,
         [&](SBoard& b) {
             // From here on the model finds no area and skips the push, so pieces may leave the
             // old circle.
             hierarchy->DeleteObject(b.area);
             b.area.reset();
         }},
        {39, [](SBoard& b) { b.game->GroupingObjects()[2] = b.groups[3]; }},
    };
    // A cursor that only moves forward. The changes have to stay sorted by frame: one listed after
    // a later frame would hold up the cursor, and neither it nor those behind it would be applied.
    std::size_t next = 0;
    int apartSeen = 0;
    // The last change comes before frame 39 and still gets five frames. The total of 44 is about
    // 0.69 seconds, shorter than a fade, so no piece separates and ends the game halfway.
    for (int frame = 0; frame < 44; ++frame) {
        for (; next < changes.size() && changes[next].first == frame; ++next) {
            changes[next].second(ours);
            changes[next].second(model);
        }
        for (std::size_t i = 0; i < ours.pieces.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(frame) + ", piece " + std::to_string(i));
            if (!ours.pieces[i])
                continue;
            CSeparateMGFloatingObject& piece = *ours.pieces[i];
            const std::shared_ptr<CPanel> fader = piece.GetSeparatedFader();
            ASSERT_TRUE(fader);
            const vec2 before = piece.GetPositionAbsolute(), faderBefore = fader->GetPositionAbsolute();
            // The twin steps right before the piece it is compared with. Both thus meet neighbours
            // in the same state: lower indices already moved in this frame, higher ones not yet.
            const bool apart = SLockedSeparateModel::Step(*model.game, *model.pieces[i], kFrameTime, kSpeed);
            piece.Update(kFrameTime);
            const vec2 got = piece.GetPositionAbsolute(), expected = model.pieces[i]->GetPositionAbsolute();
            // Compares bytes because NaN is unequal to itself: an ordinary float comparison would
            // fail at the NaN places even when both sides agree.
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
                << got.x << ", " << got.y << " against " << expected.x << ", " << expected.y;
            EXPECT_EQ(piece.IsShownSeparated(), apart);
            apartSeen += apart;
            const vec2 faderAt = fader->GetPositionAbsolute();
            // What has to hold is the offset between fader and piece, the same before and after
            // the step. With a NaN on either side the differences say nothing, so those steps are
            // left out.
            if (std::isfinite(got.x) && std::isfinite(before.x)) {
                EXPECT_NEAR(faderAt.x - got.x, faderBefore.x - before.x, 1e-3f);
                EXPECT_NEAR(faderAt.y - got.y, faderBefore.y - before.y, 1e-3f);
            }
        }
    }
    EXPECT_GT(apartSeen, 0) << "some steps end apart";
    EXPECT_FALSE(ours.game->IsFinished()) << "no fade ran out: every update stepped";
}

// Animated fader pictures: five frames of a tenth of a second.
class SeparateFramesTest : public SeparateTest {
protected:
    void SetUp() override {
        renderer->textures["A_apart.kyveimage"] = {40.0f, 40.0f, 5, 0.1f};
        renderer->textures["A_grouped.kyveimage"] = {40.0f, 40.0f, 5, 0.1f};
        // The renderer with its two animated pictures is installed before the board is built and
        // removed only after the base has been torn down, so it is there for the whole life of the
        // objects.
        installed_ = std::make_unique<RendererInstallation>(renderer);
        SeparateTest::SetUp();
    }
    void TearDown() override {
        SeparateTest::TearDown();
        installed_.reset();
    }
    std::shared_ptr<LoggingImageRenderer> renderer = std::make_shared<LoggingImageRenderer>();
    std::unique_ptr<RendererInstallation> installed_;
};

TEST_F(SeparateFramesTest, EachActivationShowsBothFadersAtTheFrameOfTheSeparateTime) {
    // 0.35 seconds at a tenth of a second a frame is three and a half frames, so frame 3 is
    // expected. A time in the middle of a frame keeps the result clear of rounding.
    SetSeparateField(game, "Separate Time", "0.35");
    auto a = AddPiece("A", {0, 0}, 20.0f);
    AddGroup("Well", {0, 0}, 1.0f);
    for (const char* field : {"Separated Texture", "Grouped Texture"})
        SetSeparateField(a, field, std::string("A_") + (field[0] == 'S' ? "apart" : "grouped") + ".kyveimage");
    for (int activation = 0; activation < 2; ++activation) {
        SCOPED_TRACE(activation);
        game->Activate();
        for (const std::shared_ptr<CPanel>& fader : {a->GetSeparatedFader(), a->GetGroupedFader()}) {
            ASSERT_TRUE(fader && fader->GetImage());
            EXPECT_EQ(fader->GetImage()->GetCurrentFrame(), 3u) << fader->GetName();
            // Put back to the first frame, so that the 3 found in the second pass must have been
            // set by the second activation and isn't left over from the first.
            fader->GetImage()->SetCurrentFrame(0);
        }
        game->Deactivate();
    }
}

TEST_F(SeparateTest, ThePlayModeDrawsNoGuides) {
    auto renderer = std::make_shared<StubGfxRenderer>();
    core.renderer = renderer;
    auto a = AddPiece("A", {0, 0}, 20.0f);
    auto g = AddGroup("G", {50, 50}, 1.0f);
    a->Render();
    g->Render();
    EXPECT_TRUE(renderer->debugLines.empty());
}

class SeparateEditorTest : public GameKit {
protected:
    // The guides are drawn only in an editor hierarchy, so these tests need a kit of that kind
    // instead of the playing one used above.
    SeparateEditorTest() : GameKit(HierarchyKind::Editor) {}
    void SetUp() override {
        CSeparateMGFloatingObject::StaticClassInfo();
        CSeparateMGGroupingObject::StaticClassInfo();
        CSeparateMGGameArea::StaticClassInfo();
        GameKit::SetUp();
        core.renderer = renderer;
    }
    std::shared_ptr<StubGfxRenderer> renderer = std::make_shared<StubGfxRenderer>();
};

TEST_F(SeparateEditorTest, EachPanelDrawsACircleOfTwentySegments) {
    struct Row {
        std::shared_ptr<CPanel> object;
        float radius;
        color colour;
    };
    auto piece = Make<CSeparateMGFloatingObject>("SeparatePiece");
    auto area = Make<CSeparateMGGameArea>("Area");
    auto group = Make<CSeparateMGGroupingObject>("SeparateGroup");
    // Checked on a piece whose pivot nobody set, before any other field is written.
    EXPECT_TRUE(piece->IsPivotInCenter()) << "a new piece turns its pivot to its middle";
    SetSeparateField(group, "Attraction Strength", "2.5");
    piece->SetPositionAbsolute({100, 100});
    area->SetPositionAbsolute({200, 100});
    group->SetPositionAbsolute({300, 100});
    // The piece and the area show their default radii. The group has no radius field in play here:
    // its circle follows the strength, 2.5 giving 25.
    const Row rows[] = {
        {piece, 50.0f, {0, 1, 0, 1}},
        {area, 100.0f, {0, 1, 0, 1}},
        {group, 25.0f, {1, 0, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.object->GetName());
        renderer->debugLines.clear();
        row.object->Render();
        ASSERT_EQ(renderer->debugLines.size(), 20u);
        const vec2 c = row.object->GetPositionAbsolute();
        for (std::size_t i = 0; i < 20; ++i) {
            // Point i of 20 on the circle, beginning on the right. For i = 5 the angle is a
            // quarter turn, so the segment starts at (c.x, c.y + radius).
            const float angle = 6.2831855f * static_cast<float>(i) / 20.0f;
            const auto& line = renderer->debugLines[i];
            EXPECT_NEAR(line.from.x, c.x + row.radius * std::cos(angle), 1e-3f) << i;
            EXPECT_NEAR(line.from.y, c.y + row.radius * std::sin(angle), 1e-3f) << i;
            EXPECT_EQ(line.colour.r, row.colour.r);
            EXPECT_EQ(line.colour.g, row.colour.g);
        }
        EXPECT_NEAR(renderer->debugLines.back().to.x, c.x + row.radius, 1e-3f) << "the circle closes";
    }
    // The editor previews the separated picture.
    SetSeparateField(piece, "Separated Texture", "apart.png");
    // In play an activated piece has an empty texture of its own, as the faders do the drawing.
    EXPECT_EQ(piece->GetTextureName(), "apart.png");
}

} // namespace
} // namespace Velto::Test
