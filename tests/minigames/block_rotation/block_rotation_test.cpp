// The block-rotation board without the demo: a 3 x 3 lattice of path points P00..P22, 100 apart
// from (100, 100), linked both ways along rows and columns, and a rotator R at (500, 200) with
// the points T (500, 140), E (560, 200), S (500, 260) and W (440, 200) round it; W is linked both
// ways with P12 (300, 200). Blocks are 40 x 40 and centred on their points.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/block_rotation/block2.h"
#include "minigames/block_rotation/block_paths.h"
#include "minigames/block_rotation/blocks2_minigame.h"
#include "minigames/block_rotation/blocks2_rotator.h"
#include "minigames/path_points/block_routines.h"
#include "minigames/path_points/pathpoint.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "support/fake_input.h"
#include "support/hierarchy_doubles.h"
#include "support/input_doubles.h"
#include "support/object_round_trip.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

constexpr float kPi = 3.1415927f;

using RotPoint = std::shared_ptr<CPathpoint>;
using RotBlock = std::shared_ptr<CBlock2>;

// Each test begins with red on P00 bound for P22 and blue on P11 bound for E, the rotator facing
// W, and the board not yet activated. Tests change properties first and then call Start, because
// activation is what gives each block its current point. E has no links, so blue can get there
// only by a turn.
class BlockRotationTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CBlocks2Minigame::StaticClassInfo(), CBlock2::StaticClassInfo(),
                                 CBlocks2Rotator::StaticClassInfo(), CPathpoint::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        manager = std::make_shared<RecordingWidgetsInputManager>();
        input = std::make_shared<FakeInput>(manager);
        core.input = input;
        game = Make<CBlocks2Minigame>("Game");
        LogEvent(game, "OnFinished");
        SetText(game, "Sound on block move", "slide.wav");
        SetText(game, "Rotation sound", "turn.wav");
        board = Make<CWidget>("Board", game);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                Place("P" + std::to_string(r) + std::to_string(c), 100.0f + 100.0f * static_cast<float>(c),
                      100.0f + 100.0f * static_cast<float>(r));
        // Each pair is linked once, from its left or upper end, since Link writes both directions;
        // doing it from both ends would list each neighbour twice. The order also settles ties:
        // P00 lists P01 before P10, so of equally long ways the one along the row is taken first.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const std::string here = "P" + std::to_string(r) + std::to_string(c);
                if (c < 2)
                    Link(here, "P" + std::to_string(r) + std::to_string(c + 1));
                if (r < 2)
                    Link(here, "P" + std::to_string(r + 1) + std::to_string(c));
            }
        Place("T", 500, 140);
        Place("E", 560, 200);
        Place("S", 500, 260);
        Place("W", 440, 200);
        Link("P12", "W");
        rotator = Make<CBlocks2Rotator>("R", board);
        // With the pivot in the centre the 120 x 120 rotator covers 440 to 560 across and 140 to
        // 260 down, so its four points lie on the middles of its sides, 60 from the centre.
        rotator->SetWidth(120.0f);
        rotator->SetHeight(120.0f);
        rotator->SetPivotInCenter(true);
        rotator->SetPosition({500.0f, 200.0f});
        SetRef(rotator, "Top Connected Pathpoint", points["T"]);
        SetRef(rotator, "Right Connected Pathpoint", points["E"]);
        SetRef(rotator, "Bottom Connected Pathpoint", points["S"]);
        SetRef(rotator, "Left Connected Pathpoint", points["W"]);
        // The start angle is in degrees and the widget's rotation in radians; the two are set by
        // hand to the same 270 degrees and have to be changed together.
        SetText(rotator, "Rotator Start Angle", "270");
        rotator->SetRotation(1.5f * kPi);
        red = MakeBlock("Red", "P00", "P22", 0);
        blue = MakeBlock("Blue", "P11", "E", 90);
    }

    void Place(const std::string& name, float x, float y) {
        points[name] = Make<CPathpoint>(name, board);
        points[name]->SetPosition({x, y});
    }
    void Link(const std::string& a, const std::string& b) {
        // Both names must have been placed before: points[...] on an unknown name adds a null
        // entry, which the loop would then dereference.
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            reference_ptr<CPathpoint> entry;
            entry = points[to];
            points[from]->GetNextPathpoints().push_back(entry);
        }
    }
    // Sets the start and the goal but not the current point, which the block gets at activation.
    // The goal's rotation is given in whole degrees. Both point events are logged from here on, so
    // a test that only cares for later ones empties the log first, as Start does.
    RotBlock MakeBlock(const std::string& name, const std::string& start, const std::string& correct, int rotation) {
        RotBlock block = Make<CBlock2>(name, board);
        block->SetWidth(40.0f);
        block->SetHeight(40.0f);
        block->SetPivotInCenter(true);
        block->SetPosition(points[start]->GetPosition());
        SetRef(block, "Start pathpoint", points[start]);
        SetRef(block, "Correct pathpoint", points[correct]);
        SetText(block, "Correct rotation", std::to_string(rotation));
        for (const char* event : {kCorrectPathpointSet, kCorrectPathpointLeft})
            LogEvent(block, event);
        return block;
    }
    static void SetText(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field;
    }
    static void SetRef(const std::shared_ptr<CHierarchyObject>& object, const char* field,
                       const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
    }
    static std::string On(const RotBlock& block) {
        const RotPoint point = block->GetPathpoint();
        return point ? point->GetName() : "-";
    }
    void Start() {
        game->Activate();
        TakeLog();
    }
    // Frames until the board is idle again; false when it never is.
    bool Settle(int limit = 600) {
        // Looks before it runs, so a board already idle uses no frame. The limit of 600 frames is
        // a little over nine seconds at 64 frames a second and turns an endless slide into a false
        // result instead of a hang.
        for (int frame = 0; frame < limit; ++frame) {
            if (game->IsIdle())
                return true;
            RunFrames(1);
        }
        return game->IsIdle();
    }
    // A drag whose pointer visits every point, one frame each, then lets go.
    void Drag(const RotBlock& block, const std::vector<vec2>& path, const std::function<void()>& eachFrame = nullptr) {
        // The first event carries the block's own position, so the pointer starts on the block. No
        // frame runs after DragEnd: the caller sees the state at the release and has to call
        // Settle for the slide that follows. A refused drag is not noticed here.
        SDragGestureEventInfo info;
        info.position = block->GetPositionAbsolute();
        block->DragStart(info);
        for (const vec2& at : path) {
            info.position = at;
            block->DragUpdate(info);
            RunFrames(1);
            if (eachFrame)
                eachFrame();
        }
        block->DragEnd(info);
    }
    // Straight pointer steps of at most 10 units, from the block to the end.
    std::vector<vec2> Line(const RotBlock& block, const vec2& to) const {
        // Leaves out the start and ends exactly on the target, as t is 1 in the last step. From
        // (100, 100) to (170, 100) gives seven points 10 apart; to (155, 100) six points about 9.2
        // apart. A target at the block's own place still gives one point, as steps is at least 1,
        // which also keeps the division from being by zero.
        const vec2 from = block->GetPosition();
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        const int steps = std::max(1, static_cast<int>(std::ceil(length / 10.0f)));
        std::vector<vec2> path;
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            path.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        return path;
    }
    // How far the block's centre lies from the nearest lattice link.
    float OffTrack(const RotBlock& block) const {
        // Goes through the one-way entries, so a two-way link is measured twice with the same
        // result. The entries are dereferenced unchecked: the helper is for boards whose links all
        // lead to living points.
        float best = 1e9f;
        const vec2 p = block->GetPosition();
        for (const auto& [name, point] : points)
            for (int i = 0; i < point->GetNextPathpointsCount(); ++i) {
                const vec2 q = ClosestPointOnSegment(p, point->GetPosition(), point->GetNextPathpointsEntry(i)->GetPosition());
                best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
            }
        return best;
    }

    std::shared_ptr<RecordingWidgetsInputManager> manager;
    std::shared_ptr<FakeInput> input;
    std::shared_ptr<CBlocks2Minigame> game;
    std::shared_ptr<CWidget> board;
    std::map<std::string, RotPoint> points;
    std::shared_ptr<CBlocks2Rotator> rotator;
    RotBlock red;
    RotBlock blue;
    RecordingSoundHook sounds;
};

TEST_F(BlockRotationTest, TheFirstStartTakesStartPointsRotationsAndTheRotatorsFacingPoint) {
    // A quarter turn back is read as 270 below: the start rotation is kept in degrees from 0 up,
    // not as -90.
    red->SetRotation(-kPi / 2.0f);
    Start();
    EXPECT_EQ(On(red), "P00");
    EXPECT_EQ(On(blue), "P11");
    EXPECT_EQ(red->GetStartRotation(), 270);
    EXPECT_EQ(rotator->GetRotatorAngle(), 270);
    EXPECT_FALSE(points["W"]->IsNoInput()) << "270 faces the left point";
    EXPECT_TRUE(points["T"]->IsNoInput() && points["E"]->IsNoInput() && points["S"]->IsNoInput());
    EXPECT_TRUE(game->IsIdle());
    EXPECT_FALSE(game->IsAnyRotatorBusy());
    // The nearest point taking input; of two equally near, the one met first in the hierarchy.
    EXPECT_EQ(game->FindNearestPathpoint(150.0f, 100.0f), points["P00"]);
    // T is 1 away but closed. Of the open points W is the nearest, about 84 away, so a point on
    // the rotator is only found while the rotator faces it.
    EXPECT_EQ(game->FindNearestPathpoint(500.0f, 141.0f), points["W"]) << "T takes no input";
    // The way to the point nearest the target, and its reuse.
    game->UpdatePath({300.0f, 310.0f}, red);
    std::vector<std::string> names;
    for (const RotPoint& step : game->GetPath())
        names.push_back(step->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"P01", "P02", "P12", "P22"})) << "round the blue block, row first";
    // The counter tells reuse from a new search: (290, 290) is still nearest to P22, so the kept
    // way answers, and for the block's own point no search is needed at all.
    const auto searches = game->GetPathSearches();
    game->UpdatePath({290.0f, 290.0f}, red);
    EXPECT_EQ(game->GetPathSearches(), searches) << "the same block and target point reuse the way";
    game->UpdatePath({110.0f, 110.0f}, red);
    EXPECT_TRUE(game->GetPath().empty()) << "the block's own point";
    EXPECT_EQ(game->GetPathSearches(), searches);
    SetRef(blue, "Current pathpoint", points["P22"]);
    game->UpdatePath({300.0f, 310.0f}, red);
    EXPECT_TRUE(game->GetPath().empty()) << "a target held by another block";
}

TEST_F(BlockRotationTest, ADraggedBlockKeepsToTheLinksAndNeverOverlapsTheOther) {
    Start();
    // The same drag with both ways of following the pointer: setting the block on the reachable
    // place in one frame, or moving it there at block speed. The Reset puts red back on P00 before
    // the second run.
    for (const bool speed : {false, true}) {
        SCOPED_TRACE(speed ? "at block speed" : "jumping");
        game->Reset();
        SetText(game, "Use Block speed during drag", speed ? "1" : "0");
        float worst = 0.0f;
        bool overlapped = false;
        float longest = 0.0f;
        vec2 last = red->GetPosition();
        const auto watch = [&] {
            worst = std::max(worst, OffTrack(red));
            overlapped = overlapped || game->BlockOverlapsAnother(*red) || game->BlockOverlapsAnother(*blue);
            longest = std::max(longest, std::hypot(red->GetPosition().x - last.x, red->GetPosition().y - last.y));
            last = red->GetPosition();
        };
        // Straight across the blue block to the far corner, then hold there.
        std::vector<vec2> path = Line(red, {300.0f, 300.0f});
        // The hold is long enough for the slow run: the way along the links is 400 units, which at
        // 300 a second takes 86 frames of 1/64 s. The end of the movement is therefore still seen
        // by watch, which does not run during Settle.
        path.insert(path.end(), 90, vec2{300.0f, 300.0f});
        Drag(red, path, watch);
        ASSERT_TRUE(Settle());
        EXPECT_LT(worst, 1e-3f) << "on a link every frame";
        EXPECT_FALSE(overlapped);
        EXPECT_EQ(On(red), "P22");
        EXPECT_EQ(red->GetPosition().x, 300.0f);
        EXPECT_EQ(red->GetPosition().y, 300.0f);
        // At 300 units a second a frame allows 4.69 units. Without block speed some frame has to
        // exceed 10, which shows that the setting makes a difference.
        if (speed)
            EXPECT_LE(longest, 300.0f / 64.0f + 1e-3f) << "never faster than the block speed";
        else
            EXPECT_GT(longest, 10.0f) << "jumps a waypoint in one frame";
    }
}

TEST_F(BlockRotationTest, ReleasedHalfWayABlockSlidesAtBlockSpeedToTheNearerFreePoint) {
    struct Case {
        const char* label;
        float releaseX;
        bool neighbourHeld;
        const char* ends;
        float endX;
    };
    for (const Case& c : {Case{"past half way: on to the neighbour", 170.0f, false, "P01", 200.0f},
                          Case{"before half way: back", 130.0f, false, "P00", 100.0f},
                          Case{"the neighbour held: back", 155.0f, true, "P00", 100.0f}}) {
        SCOPED_TRACE(c.label);
        // Blue's start is moved to P01 only for the last case. Released at 155 red is past half
        // way, but with blue on 200 the neighbour is taken and red has to go back. The 40 wide
        // blocks would touch only at 160, so the drag itself gets to 155.
        SetRef(blue, "Start pathpoint", points[c.neighbourHeld ? "P01" : "P11"]);
        game->Reset();
        Start();
        blue->PlaceAtStart();
        Drag(red, Line(red, {c.releaseX, 100.0f}));
        ASSERT_EQ(red->GetPosition().x, c.releaseX);
        EXPECT_TRUE(red->IsMoving());
        EXPECT_FALSE(game->IsIdle());
        RunFrames(1);
        EXPECT_NEAR(std::fabs(red->GetPosition().x - c.releaseX), 300.0f / 64.0f, 1e-3f) << "one frame at 300 u/s";
        ASSERT_TRUE(Settle());
        EXPECT_EQ(On(red), c.ends);
        // An exact comparison: from 170 the slide needs 6.4 steps of 4.69, so the last step must
        // be cut short at 200 and not run on to about 202.8.
        EXPECT_EQ(red->GetPosition().x, c.endX);
        EXPECT_FALSE(red->IsMoving());
    }
}

TEST_F(BlockRotationTest, TheCorrectPointEventsNeedTheCorrectRotation) {
    struct Case {
        const char* label;
        int correctRotation;
        const char* from;
        const char* to;
        GameKitLog events;
    };
    SetRef(red, "Correct pathpoint", points["P01"]);
    Start();
    for (const Case& c : {Case{"arrives turned right", 0, "P00", "P01", {kCorrectPathpointSet}},
                          Case{"arrives turned wrong", 90, "P00", "P01", {}},
                          Case{"leaves turned right", 0, "P01", "P02", {kCorrectPathpointLeft}},
                          Case{"leaves turned wrong", 90, "P01", "P02", {}},
                          Case{"elsewhere", 0, "P02", "P12", {}}}) {
        SCOPED_TRACE(c.label);
        // Red itself stays at rotation 0. Setting the goal's rotation to 0 or 90 is what makes it
        // turned right or wrong.
        SetText(red, "Correct rotation", std::to_string(c.correctRotation));
        SetRef(red, "Current pathpoint", points[c.from]);
        red->SetPosition(points[c.from]->GetPosition());
        TakeLog();
        Drag(red, Line(red, points[c.to]->GetPosition()));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(On(red), c.to);
        GameKitLog events = TakeLog();
        events.erase(std::remove(events.begin(), events.end(), "OnFinished"), events.end());
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(BlockRotationTest, TheMoveSoundPlaysAtMostOncePerItsDuration) {
    SetText(game, "Duration of sound", "0.5");
    SetText(game, "Use Block speed during drag", "1");
    Start();
    std::vector<int> frames;
    int frame = 0;
    std::size_t heard = 0;
    // Back and forth along the top row for three seconds at block speed.
    std::vector<vec2> path;
    // The pointer jumps to the other end every 48 frames, while 200 units take 43 frames at block
    // speed, so the block gets there each time and waits a few frames.
    for (int i = 0; i < 192; ++i)
        path.push_back((i / 48) % 2 == 0 ? vec2{300.0f, 100.0f} : vec2{100.0f, 100.0f});
    Drag(red, path, [&] {
        ++frame;
        if (sounds.played.size() != heard)
            frames.push_back(frame);
        heard = sounds.played.size();
    });
    ASSERT_GE(frames.size(), 3u);
    // Half a second is 32 frames, so 192 frames have room for six sounds at most: 1, 33, 65, 97,
    // 129 and 161. The pauses at the ends can only push them later.
    EXPECT_LE(frames.size(), 7u);
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_GE(frames[i] - frames[i - 1], 32) << "half a second apart";
    EXPECT_EQ(frames.front(), 1) << "the first move plays at once";
    for (const std::string& name : sounds.played)
        EXPECT_EQ(name, "slide.wav");
}

TEST_F(BlockRotationTest, ABlockWithoutAPointCannotBeDraggedAndADragEndAlwaysFreesTheBoard) {
    Start();
    SetRef(red, "Current pathpoint", nullptr);
    SDragGestureEventInfo info;
    info.position = red->GetPositionAbsolute();
    red->DragStart(info);
    EXPECT_FALSE(red->IsDragging()) << "no point to stand on: no drag";
    EXPECT_EQ(info.renderGroup, -1) << "the block keeps its own render layer";
    EXPECT_TRUE(game->IsIdle());
    // A point that goes away during the drag: the end still frees the board.
    SetRef(red, "Current pathpoint", points["P00"]);
    red->DragStart(info);
    ASSERT_TRUE(red->IsDragging());
    EXPECT_FALSE(game->IsIdle());
    // From here the block has neither a point to go back to nor one to go on to. DragEnd must
    // still clear the dragging state, otherwise the board would not become idle again.
    SetRef(red, "Current pathpoint", nullptr);
    red->DragEnd(info);
    EXPECT_FALSE(red->IsDragging());
    EXPECT_FALSE(red->IsMoving());
    EXPECT_TRUE(game->IsIdle());
    // And a drag refused while a rotator is busy.
    SetRef(red, "Current pathpoint", points["P00"]);
    rotator->MouseClick(0, {});
    red->DragStart(info);
    EXPECT_FALSE(red->IsDragging());
}

TEST_F(BlockRotationTest, TheWinWaitsUntilTheReleasedBlockStandsOnItsPoint) {
    // Blue is in place from the start, turned 0 as its goal asks, so the win depends on red alone.
    SetRef(blue, "Correct pathpoint", points["P11"]);
    SetText(blue, "Correct rotation", "0");
    Start();
    // Released just short of its point: not won at the release, won when it arrives.
    Drag(red, Line(red, {100.0f, 180.0f}));
    // Laid out before Settle, hence from the release point (100, 180) and not from P10, where red
    // slides to next. The pointer then goes down to P20 and right to (290, 300), 10 short of P22.
    std::vector<vec2> route = Line(red, {100.0f, 300.0f});
    const std::vector<vec2> across = {{150, 300}, {200, 300}, {250, 300}, {290, 300}};
    route.insert(route.end(), across.begin(), across.end());
    ASSERT_TRUE(Settle());
    Drag(red, route);
    // Red stands 10 short of P22 and still counts as on P21, so the release itself cannot be the
    // winning move; the slide has to bring it to its point first.
    EXPECT_EQ(On(red), "P21") << "the last point it reached";
    EXPECT_FALSE(game->IsFinished()) << "released half way";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(On(red), "P22");
    EXPECT_TRUE(game->IsFinished()) << "its arrival finishes the board";
    EXPECT_EQ(red->GetPosition().x, 300.0f);
    EXPECT_GE(manager->cancelRequests, 1) << "the finish cancels the running gestures";
    for (const std::shared_ptr<CWidget>& piece : {std::static_pointer_cast<CWidget>(red), std::static_pointer_cast<CWidget>(blue),
                                                 std::static_pointer_cast<CWidget>(rotator)})
        EXPECT_TRUE(piece->IsNoInput()) << piece->GetName();
    const GameKitLog events = TakeLog();
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnFinished"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), kCorrectPathpointLeft), 0);
}

TEST_F(BlockRotationTest, ABlockSlidingBackOntoItsPointAndOneReleasedOnItFinishTheBoard) {
    SetRef(blue, "Correct pathpoint", points["P11"]);
    SetText(blue, "Correct rotation", "0");
    // Both blocks now stand on their goals before the first move. The start alone does not finish
    // the board: it takes a drag that ends with the block at rest on its point.
    SetRef(red, "Correct pathpoint", points["P00"]);
    Start();
    Drag(red, Line(red, {130.0f, 100.0f}));
    EXPECT_FALSE(game->IsFinished());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(game->IsFinished()) << "slid back and came to rest on its point";
    game->Reset();
    EXPECT_TRUE(red->IsNoInput()) << "the reset leaves input off";
}

TEST_F(BlockRotationTest, ABlockSavedTurningIsNotSnappedAfterLoading) {
    Start();
    for (const auto& [angle, snapped] : std::vector<std::pair<const char*, bool>>{{"0", true}, {"0.5", false}}) {
        // Off any point, so that a snap can be told from staying put. With 0 left to turn,
        // OnLoaded sets the block back on P00, its current point; with 0.5 it is left alone, since
        // a turning block's place belongs to the turn.
        red->SetPosition({123.0f, 45.0f});
        SetText(red, "Angle to rotate", angle);
        red->OnLoaded();
        EXPECT_EQ(red->GetPosition().x, snapped ? 100.0f : 123.0f) << angle;
    }
}

TEST_F(BlockRotationTest, ADragReleaseTurnsToTheNearestStopTheShortWay) {
    struct Case {
        const char* label;
        float degrees;
        std::vector<const char*> stops;
        float turn;
    };
    Start();
    // The stops are top 0, right 90, bottom 180 and left 270 degrees, and the turn is signed. From
    // 50 to left is 220 forwards or 140 back, so -140. With no stop connected the rotator goes
    // back to 0, the same -50 as for top.
    for (const Case& c : {Case{"50, right", 50, {"Right"}, 40}, Case{"50, bottom", 50, {"Bottom"}, 130},
                          Case{"50, left", 50, {"Left"}, -140}, Case{"50, top", 50, {"Top"}, -50},
                          Case{"50, all", 50, {"Top", "Right", "Bottom", "Left"}, 40},
                          Case{"10, top", 10, {"Top", "Right"}, -10}, Case{"no stop", 50, {}, -50}}) {
        SCOPED_TRACE(c.label);
        for (const char* side : {"Top", "Right", "Bottom", "Left"})
            SetRef(rotator, (std::string(side) + " Connected Pathpoint").c_str(), nullptr);
        const std::map<std::string, std::string> names = {{"Top", "T"}, {"Right", "E"}, {"Bottom", "S"}, {"Left", "W"}};
        for (const char* side : c.stops)
            SetRef(rotator, (std::string(side) + " Connected Pathpoint").c_str(), points[names.at(side)]);
        rotator->SetRotation(c.degrees * kPi / 180.0f);
        SDragGestureEventInfo info;
        info.position = {500.0f, 100.0f};
        rotator->DragStart(info);
        ASSERT_TRUE(rotator->IsDragging());
        rotator->DragEnd(info);
        EXPECT_NEAR(rotator->GetAngleToRotate() * 180.0f / kPi, c.turn, 1e-3f);
        rotator->StepRotation(0.0f, true);
        EXPECT_FALSE(rotator->IsBusy());
    }
}

TEST_F(BlockRotationTest, ADraggedRotatorFollowsThePointerAndIgnoresTheWrapAround) {
    Start();
    SDragGestureEventInfo info;
    const auto to = [&](float x, float y) {
        info.position = {x, y};
        rotator->DragUpdate(info);
        RunFrames(1);
    };
    // Straight above the centre. The pointer then goes right, down, left and back to just short of
    // the top, nearly a full circle in steps of about a quarter turn.
    info.position = {500.0f, 100.0f};
    rotator->DragStart(info);
    ASSERT_TRUE(rotator->IsDragging());
    const float start = rotator->GetRotation();
    to(600.0f, 200.0f);
    EXPECT_NEAR(rotator->GetRotation() - start, kPi / 2.0f, 1e-4f) << "a quarter turn round the centre";
    to(500.0f, 300.0f);
    to(401.0f, 201.0f);
    to(499.0f, 100.0f);
    const float before = rotator->GetRotation();
    to(501.0f, 100.0f) ;
    // The pointer itself moves about 1.1 degrees here. That step is dropped, where taking the jump
    // of the angle at face value would spin the rotator by nearly a full turn.
    EXPECT_NEAR(rotator->GetRotation(), before, 1e-6f) << "crossing the wrap-around moves nothing";
    to(600.0f, 200.0f);
    EXPECT_NEAR(rotator->GetRotation() - before, kPi / 2.0f, 0.02f) << "and the next move counts again";
    rotator->DragEnd(info);
    ASSERT_TRUE(Settle());
    // About 359.4 degrees, nothing for the crossing and 89.4 more bring 270 to some 718.9, so the
    // nearest stop is 720, the top one.
    EXPECT_EQ(rotator->GetRotatorAngle() % 360, 0) << "from 270 a full turn and a quarter, less the wrap";
}

TEST_F(BlockRotationTest, ClicksTurnToTheNextStopPastAFullTurnAndKeepTheFacingPoint) {
    SetText(game, "Duration of sound", "0.75");
    Start();
    // Counts frames over all five turns, 160 in all. 0.75 s is 48 frames, so the sound falls on 1,
    // 49, 97 and 145: it is timed across the clicks and not started anew by each of them.
    int frame = 0;
    std::vector<int> heard;
    // The angle goes on past 360 instead of starting over, and the facing point follows from the
    // angle modulo 360: 630 is 270 again and faces W.
    const std::vector<std::pair<int, const char*>> expected = {{360, "T"}, {450, "E"}, {540, "S"}, {630, "W"}, {720, "T"}};
    for (const auto& [angle, facing] : expected) {
        rotator->MouseClick(1, {});
        EXPECT_FALSE(rotator->IsBusy()) << "the right button turns nothing";
        rotator->MouseClick(0, {});
        EXPECT_NEAR(rotator->GetAngleToRotate(), kPi / 2.0f, 1e-6f);
        for (int limit = 0; rotator->IsBusy() && limit < 100; ++limit) {
            const std::size_t before = sounds.played.size();
            RunFrames(1);
            ++frame;
            if (sounds.played.size() != before)
                heard.push_back(frame);
        }
        EXPECT_EQ(rotator->GetRotatorAngle(), angle);
        for (const char* name : {"T", "E", "S", "W"})
            EXPECT_EQ(points[name]->IsNoInput(), std::string(name) != facing) << angle << " " << name;
    }
    // Five quarter turns of 32 frames: the sound at the first step, then 48 frames apart.
    EXPECT_EQ(heard, (std::vector<int>{1, 49, 97, 145})) << "at most once in 0.75 s";
    for (const std::string& name : sounds.played)
        EXPECT_EQ(name, "turn.wav");
}

TEST_F(BlockRotationTest, ATurnCarriesTheFirstBlockOnItsPointsWithoutEventsOrTheWin) {
    // The turn will put blue on its goal with the right rotation while red already stands on its
    // own. Everything a win needs is then there, which gives the later check that the board is not
    // finished its meaning.
    SetRef(blue, "Start pathpoint", points["W"]);
    blue->SetPosition(points["W"]->GetPosition());
    SetRef(blue, "Correct pathpoint", points["T"]);
    SetText(blue, "Correct rotation", "90");
    SetRef(red, "Correct pathpoint", points["P00"]);
    Start();
    rotator->MouseClick(0, {});
    RunFrames(16);
    // Half way round the centre at 60 from it, turning with the rotator.
    const vec2 centre = blue->LocalToWorld({20.0f, 20.0f}, true);
    // (20, 20) is the middle of a 40 x 40 block in its own coordinates. 60 is the distance of all
    // four points from the centre, so blue moves on a circle and does not cut across.
    EXPECT_NEAR(std::hypot(centre.x - 500.0f, centre.y - 200.0f), 60.0f, 1e-2f);
    EXPECT_NEAR(blue->GetRotation(), kPi / 4.0f, 1e-5f);
    // Nothing else moves while it turns.
    rotator->MouseClick(0, {});
    // A click during the turn adds nothing: 16 of 32 frames are gone, and 45 degrees are left, not
    // 135.
    EXPECT_NEAR(rotator->GetAngleToRotate(), kPi / 4.0f, 1e-5f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(On(blue), "T");
    EXPECT_NEAR(blue->GetPosition().x, 500.0f, 1e-3f);
    EXPECT_NEAR(blue->GetPosition().y, 140.0f, 1e-3f);
    EXPECT_EQ(blue->GetRotationDegrees(), 90);
    EXPECT_TRUE(blue->IsInPlace());
    EXPECT_FALSE(game->IsFinished()) << "a turn runs no win check";
    EXPECT_TRUE(TakeLog().empty()) << "and no event";

    // Blocks on two of its points: the first of top, left, bottom, right goes round.
    SetRef(red, "Current pathpoint", points["S"]);
    // Blue is on T and red now on S, both on the rotator. Top is looked at before bottom, so only
    // blue is carried, from T to E, and red stays though its point belongs to the rotator.
    red->SetPosition(points["S"]->GetPosition());
    rotator->MouseClick(0, {});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(On(blue), "E") << "the top block went round";
    EXPECT_EQ(On(red), "S");
    EXPECT_EQ(red->GetPosition().y, 260.0f);
    // A click while a block slides does nothing.
    SetRef(red, "Current pathpoint", points["P00"]);
    red->SetPosition(points["P00"]->GetPosition());
    Drag(red, Line(red, {130.0f, 100.0f}));
    ASSERT_TRUE(red->IsMoving());
    rotator->MouseClick(0, {});
    EXPECT_FALSE(rotator->IsBusy());
}

TEST_F(BlockRotationTest, AWayFoundBeforeADragOrATurnIsSearchedAfreshAndNoBoardCarriesNothing) {
    Start();
    // The red block's way to the west stop, then the rotator turns: the stop it led onto no
    // longer takes a block, and the next question searches again and finds no way.
    game->UpdatePath({440.0f, 200.0f}, red);
    ASSERT_FALSE(game->GetPath().empty());
    ASSERT_EQ(game->GetPath().back(), points["W"]);
    const auto searches = game->GetPathSearches();
    rotator->MouseClick(0, {});
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(points["W"]->IsNoInput());
    EXPECT_TRUE(game->GetPath().empty()) << "the settled turn dropped the way";
    game->UpdatePath({440.0f, 200.0f}, red);
    EXPECT_EQ(game->GetPathSearches(), searches + 1);
    // With W closed, the open point nearest to (440, 200) is T, about 85 away, and T has no links,
    // so the new search finds no way. The condition would also allow a way to some other point.
    EXPECT_TRUE(game->GetPath().empty() || game->GetPath().back() != points["W"]);
    // A drag start drops the way too.
    game->UpdatePath({300.0f, 300.0f}, red);
    ASSERT_FALSE(game->GetPath().empty());
    SDragGestureEventInfo info;
    info.position = red->GetPositionAbsolute();
    red->DragStart(info);
    ASSERT_TRUE(red->IsDragging());
    EXPECT_TRUE(game->GetPath().empty());
    red->DragEnd(info);
    ASSERT_TRUE(Settle());

    // A rotator that has lost its board turns alone: the block on its facing point stays.
    SetRef(blue, "Current pathpoint", points["T"]);
    blue->SetPosition(points["T"]->GetPosition());
    rotator->SetBoard(nullptr);
    rotator->MouseClick(0, {});
    EXPECT_FALSE(rotator->IsBusy()) << "no board, no click turn";
    // Writes a quarter turn straight into the angle left, as a click no longer starts one. 40
    // frames are more than the 32 it takes, so the turn has ended by then.
    SetText(rotator, "Angle to rotate", "1.5707964");
    RunFrames(40);
    EXPECT_FALSE(rotator->IsBusy());
    EXPECT_EQ(On(blue), "T");
    EXPECT_EQ(blue->GetPosition().y, 140.0f);
    EXPECT_EQ(blue->GetRotationDegrees(), 0);
}

TEST_F(BlockRotationTest, TheBoardsWaysMatchThePlainSearchThroughEditsOfPointsLinksAndBlocks) {
    // A 7 x 6 lattice Q0..Q41, some points shaken, beside the fixture's, its neighbours linked one or both
    // ways at random, with four blocks more. Each round makes one edit of the table, then asks
    // the board for a block's way to a point and compares it with FindBlockPath's over the
    // points and blocks as they stand: the board's kept arrays must never answer stale.
    std::mt19937 random(77);
    std::vector<RotPoint> lattice;
    const auto pick = [&](const std::vector<RotPoint>& from) { return from[random() % from.size()]; };
    const auto oneWay = [&](const RotPoint& from, const RotPoint& to) {
        reference_ptr<CPathpoint> entry;
        entry = to;
        from->GetNextPathpoints().push_back(entry);
    };
    constexpr int kWidth = 7;
    constexpr int kHeight = 6;
    std::uniform_real_distribution<float> shake(-12.0f, 12.0f);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const std::string name = "Q" + std::to_string(i);
        // Two points in three on the grid itself, where equal ways tie.
        const float jitter = random() % 3 == 0 ? 1.0f : 0.0f;
        Place(name, 700.0f + 60.0f * static_cast<float>(i % kWidth) + jitter * shake(random),
              100.0f + 60.0f * static_cast<float>(i / kWidth) + jitter * shake(random));
        lattice.push_back(points[name]);
    }
    // Links again between the grid neighbours still there, duplicates and all, every point
    // opened: the edits below wear the lattice down.
    const auto linkGrid = [&] {
        for (int i = 0; i < kWidth * kHeight; ++i)
            for (const int j : {i % kWidth + 1 < kWidth ? i + 1 : -1, i + kWidth < kWidth * kHeight ? i + kWidth : -1}) {
                // For j of -1 the name looked up is Q-1, which no point has. The hierarchy check
                // is needed besides the lookup: a point taken out but held keeps its name in the
                // map.
                const auto a = points.find("Q" + std::to_string(i));
                const auto b = points.find("Q" + std::to_string(j));
                if (j < 0 || a == points.end() || b == points.end() || !a->second->IsInHierarchy() ||
                    !b->second->IsInHierarchy())
                    continue;
                a->second->SetNoInput(false);
                b->second->SetNoInput(false);
                // 1 gives only the link back, 2 only the one on, and the other three values both.
                // Repeated calls add to lists that already have entries, so duplicates arise and
                // both searches have to cope with them.
                const unsigned way = random() % 5;
                if (way != 1)
                    oneWay(a->second, b->second);
                if (way != 2)
                    oneWay(b->second, a->second);
            }
    };
    linkGrid();
    Link("P02", "Q0");
    std::vector<RotBlock> blocks{red, blue};
    for (const int at : {8, 17, 24, 33})
        blocks.push_back(MakeBlock("K" + std::to_string(at), "Q" + std::to_string(at), "Q0", 0));
    Start();

    std::vector<RotPoint> kept;  // out of the hierarchy, still held here
    int made = 0;
    // Tries 50 random points for one that has links and gives null otherwise; the edits then do
    // nothing that round. They need a non-empty list because they take the index modulo its size.
    const auto linked = [&]() -> RotPoint {
        for (int tries = 0; tries < 50; ++tries)
            if (RotPoint point = pick(lattice); !point->GetNextPathpoints().empty())
                return point;
        return nullptr;
    };
    const auto reference = [](const RotPoint& to) {
        reference_ptr<CPathpoint> entry;
        entry = to;
        return entry;
    };
    struct Edit {
        const char* label;
        std::function<void()> apply;
    };
    const std::vector<Edit> edits = {
        {"nothing", [] {}},
        {"a point of the last way moved",
         [&] {
             // A step of the last way, short of its end, far off it: the lengths through it the
             // board worked out no longer hold.
             const std::vector<RotPoint>& way = game->GetPath();
             // The last step is left out because it is the target itself: moving it could change
             // which point is nearest to the pointer, and not just the length of the way. A way
             // shorter than two has no such step, so a lattice point is taken.
             const RotPoint point = way.size() < 2 ? pick(lattice) : way[random() % (way.size() - 1)];
             point->SetPosition({point->GetPosition().x + shake(random), point->GetPosition().y + 1000.0f});
         }},
        {"a point closed or opened", [&] { const RotPoint point = pick(lattice); point->SetNoInput(!point->IsNoInput()); }},
        {"a link re-pointed through its property",
         [&] {
             if (const RotPoint point = linked())
                 point->FindProperty("Next pathpoints", "")
                     ->SetElementGuid(random() % point->GetNextPathpoints().size(), pick(lattice)->GetGuid());
         }},
        {"a link replaced in place",
         [&] {
             if (const RotPoint point = linked())
                 point->GetNextPathpoints()[random() % point->GetNextPathpoints().size()] = reference(pick(lattice));
         }},
        {"a link added", [&] { oneWay(pick(lattice), pick(lattice)); }},
        {"a link removed",
         [&] {
             if (const RotPoint point = linked()) {
                 auto& list = point->GetNextPathpoints();
                 list.erase(list.begin() + static_cast<std::ptrdiff_t>(random() % list.size()));
             }
         }},
        {"a point deleted",
         [&] {
             // The lattice begins with 42 points; under 30 it is left alone, so that enough ways
             // remain for the count at the end.
             if (lattice.size() < 30)
                 return;
             const std::size_t at = random() % lattice.size();
             hierarchy->DeleteObject(lattice[at]);
             points.erase(lattice[at]->GetName());
             lattice.erase(lattice.begin() + static_cast<std::ptrdiff_t>(at));
         }},
        {"a point taken out but held",
         [&] {
             if (lattice.size() < 30)
                 return;
             const std::size_t at = random() % lattice.size();
             // Unlike the case above the object lives on, here and in the map, so a link to it may
             // still reach a point that is no longer part of the board and must not be entered.
             hierarchy->DeleteObject(lattice[at]);
             kept.push_back(lattice[at]);
             lattice.erase(lattice.begin() + static_cast<std::ptrdiff_t>(at));
         }},
        {"a point made after the start, linked both ways",
         [&] {
             const RotPoint near = pick(lattice);
             const std::string name = "N" + std::to_string(made++);
             Place(name, near->GetPosition().x + 20.0f, near->GetPosition().y + 20.0f);
             oneWay(near, points[name]);
             oneWay(points[name], pick(lattice));
             lattice.push_back(points[name]);
         }},
        {"a link to a point deleted since",
         [&] {
             const std::string name = "G" + std::to_string(made++);
             Place(name, 0.0f, 0.0f);
             oneWay(pick(lattice), points[name]);
             hierarchy->DeleteObject(points[name]);
             points.erase(name);
         }},
        {"a block set on another point",
         [&] {
             const RotBlock block = blocks[random() % blocks.size()];
             const RotPoint point = pick(lattice);
             SetRef(block, "Current pathpoint", point);
             block->SetPosition(point->GetPosition());
         }},
    };
    const auto names = [](const std::vector<RotPoint>& path) {
        std::string out;
        for (const RotPoint& point : path)
            out += (out.empty() ? "" : " ") + point->GetName();
        return out.empty() ? "-" : out;
    };
    const auto occupied = [&](const CPathpoint& point) {
        // The asking block's own point counts as held too. That does no harm, because the search
        // sets out from there and does not have to enter it.
        for (const RotBlock& block : blocks)
            if (block->GetPathpoint().get() == &point)
                return true;
        return false;
    };
    int ways = 0;
    const auto compare = [&](const RotBlock& block, const vec2& target) {
        // Without this the board would reuse its last way when the block and the target point are
        // the same, and the arrays under test would not be asked.
        game->ClearPathCache();
        game->UpdatePath(target, block);
        // The nearest point is taken from the board itself, so this checks the way to it and not
        // the choice of the point.
        const RotPoint nearest = game->FindNearestPathpoint(target.x, target.y);
        const std::vector<RotPoint> expected =
            block->GetPathpoint() == nearest ? std::vector<RotPoint>{} : FindBlockPath(block->GetPathpoint(), nearest, occupied);
        EXPECT_EQ(names(game->GetPath()), names(expected));
        ways += expected.empty() ? 0 : 1;
    };
    RotBlock lastBlock;
    vec2 lastTarget;
    constexpr int kRounds = 400;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        if (round % 40 == 39)
            linkGrid();
        const Edit& edit = edits[random() % edits.size()];
        SCOPED_TRACE(std::string("round ") + std::to_string(round) + ", after " + edit.label);
        edit.apply();
        // The way asked last, which the edit may have changed, then a new one: mostly a block
        // of the lattice, whose ways are longer.
        if (lastBlock)
            compare(lastBlock, lastTarget);
        lastBlock = blocks[random() % 5 == 0 ? random() % 2 : 2 + random() % (blocks.size() - 2)];
        lastTarget = pick(lattice)->GetPosition();
        compare(lastBlock, lastTarget);
    }
    EXPECT_GT(ways, kRounds / 2) << "most ways asked lead somewhere";
}

TEST_F(BlockRotationTest, ASkipMidTurnCompletesTheTurnThenPlacesEveryBlock) {
    SetRef(blue, "Start pathpoint", points["W"]);
    blue->SetPosition(points["W"]->GetPosition());
    // Set before Start, so 180 becomes blue's start rotation and is what Reset has to give back.
    blue->SetRotation(kPi);
    Start();
    rotator->MouseClick(0, {});
    RunFrames(10);
    // 10 of the 32 frames are done. Solve first ends the turn, which brings the rotator to 360 and
    // would leave blue on T, and only then puts each block on its goal. A rotator left half way
    // would stay busy and between two stops.
    game->Solve();
    EXPECT_FALSE(rotator->IsBusy());
    EXPECT_EQ(rotator->GetRotatorAngle(), 360);
    EXPECT_EQ(On(red), "P22");
    EXPECT_EQ(On(blue), "E");
    EXPECT_EQ(blue->GetRotationDegrees(), 90);
    EXPECT_EQ(blue->GetPosition().x, 560.0f);
    EXPECT_TRUE(game->IsFinished());
    const GameKitLog events = TakeLog();
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnFinished"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), kCorrectPathpointSet), 2);

    game->Reset();
    // The reset takes back angles, points, rotations and positions, but not the finish: input
    // stays off and IsFinished remains true.
    EXPECT_EQ(rotator->GetRotatorAngle(), 270);
    EXPECT_NEAR(rotator->GetRotation(), 1.5f * kPi, 1e-5f);
    EXPECT_EQ(On(red), "P00");
    EXPECT_EQ(On(blue), "W");
    EXPECT_EQ(blue->GetRotationDegrees(), 180);
    EXPECT_EQ(blue->GetPosition().x, 440.0f);
    EXPECT_TRUE(red->IsNoInput() && blue->IsNoInput() && rotator->IsNoInput()) << "input stays off after the finish";
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(BlockRotationTest, ASavedGameKeepsPointsRotationsAndAnglesAndRebuildsTheLists) {
    blue->SetRotation(kPi / 2.0f);
    Start();
    Drag(red, Line(red, {300.0f, 100.0f}));
    ASSERT_TRUE(Settle());
    rotator->MouseClick(0, {});
    ASSERT_TRUE(Settle());
    ASSERT_EQ(On(red), "P02");
    // Keeps the loaded hierarchies alive after the round trips. Each call makes two, binary first
    // and then XML, so of the four the first two are used below, one for each form.
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Game.Board.Red", {"Current pathpoint", "Start rotation"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ExpectObjectFormsRoundTrip(*hierarchy, "Game.Board.R", {"Rotator Angle", "Angle to rotate", "Rotator Start Angle"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ASSERT_EQ(copies.size(), 4u);
    for (const std::size_t form : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(form == 0 ? "binary" : "XML");
        const std::shared_ptr<CHierarchy> copy = copies[form];
        const auto loaded = DynamicCast<CBlocks2Minigame>(copy->FindObjectByPath("Game"));
        const auto loadedRed = DynamicCast<CBlock2>(copy->FindObjectByPath("Game.Board.Red"));
        const auto loadedBlue = DynamicCast<CBlock2>(copy->FindObjectByPath("Game.Board.Blue"));
        const auto turntable = DynamicCast<CBlocks2Rotator>(copy->FindObjectByPath("Game.Board.R"));
        ASSERT_TRUE(loaded && loadedRed && loadedBlue && turntable);
        // Entering a loaded board builds its lists of blocks and rotators again. It must not count
        // as a first start, or red would go back from P02 to P00 and the rotator from 360 to 270.
        loaded->OnEnter();
        EXPECT_FALSE(loaded->IsFirstTimeInitialized());
        EXPECT_EQ(On(loadedRed), "P02") << "not put back on its start point";
        EXPECT_EQ(loadedRed->GetPosition().x, 300.0f);
        EXPECT_EQ(loadedBlue->GetStartRotation(), 90);
        EXPECT_EQ(turntable->GetRotatorAngle(), 360);
        EXPECT_EQ(loaded->GetBlocks().size(), 2u);
        EXPECT_EQ(loaded->GetRotators().size(), 1u);
        const auto top = DynamicCast<CPathpoint>(copy->FindObjectByPath("Game.Board.T"));
        ASSERT_TRUE(top);
        EXPECT_FALSE(top->IsNoInput()) << "the facing point takes input again";
        // The loaded board plays: the red block goes on down to its goal.
        SDragGestureEventInfo info;
        info.position = loadedRed->GetPositionAbsolute();
        loadedRed->DragStart(info);
        EXPECT_TRUE(loadedRed->IsDragging());
    }
}

} // namespace
} // namespace Velto::Test
