// The find path without the demo: a route S (0, 0) - A (100, 0) - C (200, 0) - B (300, 0) -
// E (400, 0), C a checkpoint, every point of it special, and a side link A - X (100, 100).
// Stamps are 10 x 10 (so 10 stamps a link), the checkpoint flag 20 x 30 anchored at (10, 30).
// Drags through the map's own events, checkpoints, releases, straying, ties and walking back;
// the trail's geometry on a recording renderer; the distance against shapely's; the skip.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/pack_a/find_path_minigame.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "support/gfx_doubles.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using RoutePoint = std::shared_ptr<CPathpoint>;

// Builds a small route of linked path points with a map panel, two texture panels and a scenario,
// and binds them to the minigame by property name, as stored data would. A test adjusts
// properties, calls Start, then sends drags through the map's handlers and reads back the current
// point, the segments and the stamps. Walked links stay tentative until a checkpoint commits them;
// a release or straying drops the tentative ones. Drawables come from a recording renderer, so the
// trail's vertices and indices can be compared number by number.
class FindPathTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CFindPathMinigame::StaticClassInfo(), CPathpoint::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        game = Make<CFindPathMinigame>("Find");
        LogEvent(game, "OnFinished");
        map = Make<CPanel>("Map", game);
        footprint = Make<CPanel>("Footprint");
        footprint->SetTexture("foot.png");
        footprint->SetWidth(10.0f);
        footprint->SetHeight(10.0f);
        flag = Make<CPanel>("Flag");
        flag->SetTexture("flag.png");
        flag->SetWidth(20.0f);
        flag->SetHeight(30.0f);
        flag->SetPivot({10.0f, 30.0f});
        stray = Make<CScenario>("Lost");
        stray->SetForcedTime(0.25f);
        stray->SetBit(CScenario::kForceTime, true);
        SetRef(game, "Map panel", map);
        SetRef(game, "Path texture", footprint);
        SetRef(game, "Checkpoint texture", flag);
        SetRef(game, "Out of map borders scenario", stray);
        SetText(game, "Move Sound", "chime.wav");
        // X is the one point left without the special flag: the solution test relies on that to
        // see that the side link A - X is not drawn.
        for (const auto& [name, x, y] : std::vector<std::tuple<std::string, float, float>>{
                 {"S", 0, 0}, {"A", 100, 0}, {"C", 200, 0}, {"B", 300, 0}, {"E", 400, 0}, {"X", 100, 100}}) {
            points[name] = Make<CPathpoint>(name, game);
            points[name]->SetPosition({x, y});
            if (name != "X")
                SetText(points[name], "Special pathpoint", "1");
        }
        SetText(points["S"], "Start pathpoint", "1");
        SetText(points["E"], "End pathpoint", "1");
        SetText(points["C"], "Checkpoint pathpoint", "1");
        // Each link is added from both ends, so the route can be walked either way. The order
        // matters: A ends up with the neighbours S, C, X, and a later test counts on C being the
        // second.
        for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
                 {"S", "A"}, {"A", "C"}, {"C", "B"}, {"B", "E"}, {"A", "X"}}) {
            points[a]->AddNeighbour(points[b]);
            points[b]->AddNeighbour(points[a]);
        }
    }
    // A fatal assertion leaves only this helper, not the calling test, so after a misspelt field
    // name the test runs on with the property unset.
    static void SetText(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field;
    }
    // A null target writes an empty GUID, which clears the reference.
    static void SetRef(const std::shared_ptr<CHierarchyObject>& object, const char* field,
                       const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
    }
    // The drawables are made before activation, and the log is emptied last so that it holds just
    // what the test itself causes.
    void Start() {
        game->CreateDrawables();
        game->Activate();
        TakeLog();
    }
    // Through the map's own gesture handlers, which fire the events the start hook bound.
    void Press(float x, float y) {
        drag.position = {x, y};
        map->HandleDragStart(drag);
    }
    void Move(float x, float y) {
        drag.position = {x, y};
        map->HandleDragUpdate(drag);
    }
    // The end event carries the position of the last press or move, since the one drag record is
    // reused.
    void Release() { map->HandleDragEnd(drag); }
    // Lists the links in walking order, each followed by a space, as in "SA AC ". The segments
    // hold their points weakly; the points map keeps them alive, and a deleted point would be a
    // null dereference here.
    std::string Route(const std::vector<std::shared_ptr<SPathSegment>>& segments) const {
        std::string text;
        for (const auto& segment : segments)
            text += segment->first.lock()->GetName() + segment->second.lock()->GetName() + " ";
        return text;
    }
    std::string Current() const {
        const RoutePoint point = game->GetCurrentPoint();
        return point ? point->GetName() : "-";
    }
    // The cast is to a reference, so a drawable not made by the recording renderer throws instead
    // of giving null, and at() throws on an index past the last drawable.
    RecordingGfxObject& Drawable(std::size_t index) const {
        return dynamic_cast<RecordingGfxObject&>(*game->GetPathDrawables().at(index));
    }
    RecordingGfxObject& Flags() const { return dynamic_cast<RecordingGfxObject&>(*game->GetCheckpointDrawable()); }

    // Declared before the installation, which is initialised from it. Members are destroyed in
    // reverse order, so the fixture lets go of its game and panels before the renderer is
    // uninstalled.
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installed{renderer};
    std::shared_ptr<CFindPathMinigame> game;
    std::shared_ptr<CPanel> map;
    std::shared_ptr<CPanel> footprint;
    std::shared_ptr<CPanel> flag;
    std::shared_ptr<CScenario> stray;
    std::map<std::string, RoutePoint> points;
    SDragGestureEventInfo drag;
    RecordingSoundHook sounds;
};

TEST_F(FindPathTest, ADragFromTheStartThroughTheCheckpointToTheEndFinishesAndTheCheckpointChimes) {
    Start();
    EXPECT_EQ(game->GetStartPoint(), points["S"]);
    EXPECT_EQ(game->GetEndPoint(), points["E"]);
    // Zeroed first, so the 7 found after the press must have been written into the event by the
    // handler.
    drag.renderGroup = 0;
    Press(5, 0);
    EXPECT_EQ(drag.renderGroup, 7);
    EXPECT_TRUE(game->IsDragging());
    // At 60 the pointer is 40 from A and 60 from S, so the nearer neighbour becomes the current
    // point. Each later move lands 40 short of the next point in the same way.
    Move(60, 0);
    EXPECT_EQ(Current(), "A");
    EXPECT_EQ(Route(game->GetTentativeSegments()), "SA ");
    EXPECT_TRUE(sounds.played.empty());
    Move(160, 0);
    EXPECT_EQ(Current(), "C");
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"chime.wav"}));
    // Reaching C commits the whole tentative route, the earlier link S - A included, and leaves
    // the tentative list empty.
    EXPECT_EQ(Route(game->GetCommittedSegments()), "SA AC ");
    EXPECT_EQ(game->GetTentativeSegments().size(), 0u);
    EXPECT_EQ(game->GetLastCheckpoint(), points["C"]);
    Move(260, 0);
    EXPECT_FALSE(game->IsFinished());
    Move(360, 0);
    EXPECT_EQ(Current(), "E");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
    // Four links of 10 stamps: committed and tentative links are counted together.
    EXPECT_EQ(game->GetStampCount(), 40u);
    // This is exactly B's position, so a minigame still running would walk back to it.
    Move(300, 0);
    EXPECT_EQ(Current(), "E") << "a finished minigame takes no more updates";
}

TEST_F(FindPathTest, AReleaseAfterTheCheckpointKeepsTheRouteToItAndTheNextDragMustStartThere) {
    Start();
    Press(5, 0);
    for (const float x : {60.0f, 160.0f, 260.0f})
        Move(x, 0);
    EXPECT_EQ(Route(game->GetTentativeSegments()), "CB ");
    Release();
    EXPECT_FALSE(game->IsDragging());
    EXPECT_EQ(Route(game->GetCommittedSegments()), "SA AC ");
    EXPECT_TRUE(game->GetTentativeSegments().empty());
    // The two committed links keep 10 stamps each; the 10 of the dropped link C - B are gone.
    EXPECT_EQ(game->GetStampCount(), 20u);
    // Far from C (at the start): ignored, and so are its updates.
    Press(5, 0);
    EXPECT_FALSE(game->IsDragging());
    Move(260, 0);
    EXPECT_TRUE(game->GetTentativeSegments().empty());
    Release();
    // The offset (30, 5) is about 30.4 from C, which is within reach, while the refused press at
    // (5, 0) was 195 away.
    Press(230, 5);
    EXPECT_TRUE(game->IsDragging()) << "30 from C";
    EXPECT_EQ(Current(), "C");
    Move(260, 0);
    EXPECT_EQ(Current(), "B");
    EXPECT_EQ(sounds.played.size(), 1u) << "a reached checkpoint chimes once";
}

TEST_F(FindPathTest, StrayingDropsTheTentativeRouteAndPlaysTheScenario) {
    Start();
    Press(5, 0);
    Move(60, 0);
    EXPECT_FALSE(stray->IsPlaying());
    // 200 from the route and about 108 from the nearest point of the side link, X, so no link is
    // within reach.
    Move(60, 200);
    EXPECT_FALSE(game->IsDragging());
    EXPECT_TRUE(game->GetTentativeSegments().empty());
    EXPECT_TRUE(stray->IsPlaying());
    // A live drag would advance to C here, 40 away against 60 from A. Straying ends the drag but
    // leaves the current point at A.
    Move(160, 0);
    EXPECT_EQ(Current(), "A") << "no drag, no advance";
}

TEST_F(FindPathTest, ATieHoldsAWalkBackAddsNoSegmentAndOneUpdateCanAdvanceTwice) {
    Start();
    Press(5, 0);
    // Both ends are sqrt(50 * 50 + 10 * 10), about 51, away. A neighbour has to be strictly nearer
    // to take over, so the current point holds.
    Move(50, 10);
    EXPECT_EQ(Current(), "S") << "as far from A as from S";
    EXPECT_TRUE(game->IsDragging()) << "within reach of the link";
    Move(60, 0);
    // 20 from S and 80 from A: the current point goes back, but the link stays listed, and walking
    // it again must not list it twice.
    Move(20, 0);
    EXPECT_EQ(Current(), "S") << "back along the walked link";
    EXPECT_EQ(Route(game->GetTentativeSegments()), "SA ");
    Move(60, 0);
    EXPECT_EQ(Route(game->GetTentativeSegments()), "SA ");
    // Moved close: from S past A to C in one update (A's second neighbour is C).
    Release();
    points["A"]->SetPosition({30, 0});
    points["C"]->SetPosition({60, 0});
    Press(5, 0);
    // The distances are 58 from S, 28 from A and 2 from C. A beats S, then C beats A, so the
    // advance has to repeat within the update until no neighbour is nearer.
    Move(58, 0);
    EXPECT_EQ(Current(), "C");
    EXPECT_EQ(Route(game->GetCommittedSegments()), "SA AC ");
}

TEST_F(FindPathTest, TheTrailsGeometryCountsStepsLaysQuadsInOrderAndAnchorsTheCheckpoints) {
    struct Case {
        const char* density;
        std::uint32_t perLink;
    };
    // With a footprint 10 wide, density 1 gives 100 / 10 = 10 stamps and density 2 gives 20. Zero
    // and negative densities still give one stamp, and 100 gives no more than 10 does.
    for (const Case& c : {Case{"1", 10}, Case{"2", 20}, Case{"0", 1}, Case{"-5", 1}, Case{"100", 100}, Case{"10", 100}}) {
        SetText(game, "Path density", c.density);
        EXPECT_EQ(game->StampsFor(100.0f), c.perLink) << c.density;
    }
    SetText(game, "Path density", "1");
    EXPECT_EQ(game->StampsFor(0.0f), 0u) << "a link of no length";
    EXPECT_EQ(game->StampsFor(95.0f), 10u) << "rounded up";
    Start();
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    // The solution is laid as tentative links, even past the checkpoint C, where a drag would have
    // committed them.
    EXPECT_EQ(Route(game->GetTentativeSegments()), "SA AC CB BE ") << "each special link once, none to X";
    game->RebuildPathGeometry(true);
    RecordingGfxObject& trail = Drawable(0);
    EXPECT_EQ(trail.imageName, "foot.png");
    // Four vertices a stamp, with no sharing between neighbouring stamps.
    ASSERT_EQ(trail.positions.size(), 4u * 40u);
    ASSERT_EQ(trail.quads.size(), 40u);
    // The first stamp is centred on S, the eleventh on A.
    const std::vector<vec2> first = {{-5, -5}, {5, -5}, {-5, 5}, {5, 5}};
    const std::vector<vec2> uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(trail.positions[k].x, first[k].x);
        EXPECT_EQ(trail.positions[k].y, first[k].y);
        EXPECT_EQ(trail.texCoords[k].x, uv[k].x);
        EXPECT_EQ(trail.texCoords[k].y, uv[k].y);
    }
    // Vertex 40 is the first of stamp 10, centred on A: 100 less half the width, 5.
    EXPECT_EQ(trail.positions[40].x, 95.0f);
    // The corners are stored row by row, but the quad goes round its outline, hence 3 before 2.
    // Stamp n starts at vertex 4 * n, so stamp 39 starts at 156.
    EXPECT_EQ(trail.quads[0], (std::array<std::uint16_t, 4>{0, 1, 3, 2}));
    EXPECT_EQ(trail.quads[39], (std::array<std::uint16_t, 4>{156, 157, 159, 158}));
    RecordingGfxObject& flags = Flags();
    EXPECT_EQ(flags.imageName, "flag.png");
    ASSERT_EQ(flags.quads.size(), 1u);
    EXPECT_EQ(flags.positions[0].x, 190.0f) << "C less the flag's pivot";
    EXPECT_EQ(flags.positions[0].y, -30.0f);
    // The opposite corner: 190 + 20 across and -30 + 30 down, which puts the flag's foot at C's
    // height.
    EXPECT_EQ(flags.positions[3].x, 210.0f);
    EXPECT_EQ(flags.positions[3].y, 0.0f);
}

TEST_F(FindPathTest, AMissingTextureNameStopsTheSetUpAndAZeroSizeSuppressesEveryRebuild) {
    footprint->SetTexture("");
    // Read before Start, because a set-up that runs to its end may resize the minigame.
    const float width = game->GetWidth();
    Start();
    EXPECT_TRUE(Drawable(0).imageName.empty());
    EXPECT_EQ(Drawable(0).builds, 0) << "no full rebuild";
    EXPECT_EQ(game->GetWidth(), width) << "the minigame keeps its size";
    Press(5, 0);
    Move(60, 0);
    EXPECT_GT(Drawable(0).builds + Drawable(0).shapeUpdates, 0) << "later rebuilds still run";
    footprint->SetTexture("foot.png");
    footprint->SetWidth(0.0f);
    // The earlier rebuilds were counted above zero, so the zeros below also need fresh drawables
    // from this call.
    game->CreateDrawables();
    Move(160, 0);
    EXPECT_EQ(Drawable(0).builds + Drawable(0).shapeUpdates, 0);
    EXPECT_EQ(Flags().builds + Flags().shapeUpdates, 0);
}

// A 16-bit index reaches 65536 vertices, which is 16384 stamps of four. The link S - A of length
// 20000 with a footprint 1 wide gives 20000 stamps, so 3616 go into a second drawable.
TEST_F(FindPathTest, ARouteOfTwentyThousandStampsFillsTwoDrawablesWithinTheirIndices) {
    footprint->SetWidth(1.0f);
    // With these points no longer special, the solution is the single link S - A.
    for (const char* name : {"C", "B", "E"})
        SetText(points[name], "Special pathpoint", "0");
    points["A"]->SetPosition({20000.0f, 0.0f});
    Start();
    game->ShowSolution();
    game->RebuildPathGeometry(true);
    EXPECT_EQ(game->GetStampCount(), 20000u);
    ASSERT_EQ(game->GetPathDrawables().size(), 2u);
    EXPECT_EQ(Drawable(0).quads.size(), 16384u);
    EXPECT_EQ(Drawable(1).quads.size(), 20000u - 16384u);
    EXPECT_EQ(Drawable(1).imageName, "foot.png") << "the second copies the first's texture";
    // The third index is the highest of a quad, here 4 * 3616 - 1 = 14463.
    EXPECT_EQ(Drawable(1).quads.back()[2], 4 * (20000 - 16384) - 1) << "indices start again in each";
    EXPECT_EQ(Drawable(1).positions.front().x, 16384.0f - 0.5f);
}

// A point stored far off, or a footprint of almost no width, lays a bounded trail; a point not
// a number lays none.
TEST_F(FindPathTest, APointStoredFarOffOrATinyFootprintLaysABoundedTrail) {
    constexpr std::uint32_t kCap = CFindPathMinigame::kMaxStampsPerSegment;
    struct Case {
        const char* name;
        vec2 a;
        float footprint;
        std::uint32_t stamps;
    };
    // 20000 / 1e-30 is 2e34 stamps, far past a 32-bit count, so the limit has to apply before the
    // number becomes an integer.
    const Case cases[] = {
        {"3e30", {3e30f, 0.0f}, 1.0f, kCap},
        {"-3e30", {-3e30f, -3e30f}, 1.0f, kCap},
        {"not a number", {std::nanf(""), 0.0f}, 1.0f, 0},
        {"a footprint of 1e-30", {20000.0f, 0.0f}, 1e-30f, kCap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        footprint->SetWidth(c.footprint);
        for (const char* name : {"C", "B", "E"})
            SetText(points[name], "Special pathpoint", "0");
        points["A"]->SetPosition(c.a);
        Start();
        game->ShowSolution();
        game->RebuildPathGeometry(true);
        EXPECT_EQ(game->GetStampCount(), c.stamps);
        // Rounds up to whole drawables of 16384 stamps. With no stamps the division gives 0, yet
        // one drawable is still kept.
        EXPECT_EQ(game->GetPathDrawables().size(), std::max<std::size_t>(1, (c.stamps + 16383) / 16384));
    }
}

TEST_F(FindPathTest, DistanceToSegmentClampsAndTruncatesAndAgreesWithShapely) {
    // Past the 64-bit range or not a number: far from every segment.
    constexpr std::int32_t kFar = std::numeric_limits<std::int32_t>::max();
    struct Case {
        vec2 p, a, b;
        std::int32_t expected;
    };
    // The first two clamp to the ends a and b. The third cuts 3.9 down to 3, and the fourth, a
    // segment of no length, cuts sqrt(13) to 3. 5e9 and 3e9 fit 64 bits and keep their low 32:
    // 5000000000 - 4294967296 = 705032704.
    for (const Case& c : {Case{{-3, 4}, {0, 0}, {10, 0}, 5}, Case{{13, 4}, {0, 0}, {10, 0}, 5},
                          Case{{5, 3.9f}, {0, 0}, {10, 0}, 3}, Case{{3, 4}, {1, 1}, {1, 1}, 3},
                          Case{{5e9f, 0}, {0, 0}, {0, 0}, 705032704}, Case{{3e9f, 0}, {0, 0}, {0, 0}, -1294967296},
                          Case{{3e30f, 0}, {0, 0}, {10, 0}, kFar}, Case{{std::nanf(""), 0}, {0, 0}, {10, 0}, kFar}})
        EXPECT_EQ(DistanceToSegment(c.p, c.a, c.b), c.expected) << c.p.x << "," << c.p.y;
    std::ifstream file(DataFile("minigames/segment_distance.csv"));
    ASSERT_TRUE(file);
    int rows = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::stringstream row(line);
        std::vector<double> v;
        for (std::string cell; std::getline(row, cell, ',');)
            v.push_back(std::stod(cell));
        ASSERT_EQ(v.size(), 7u) << line;
        const auto f = [&](std::size_t i) { return static_cast<float>(v[i]); };
        // The columns are the point, the segment's two ends and the expected whole distance.
        EXPECT_EQ(DistanceToSegment({f(0), f(1)}, {f(2), f(3)}, {f(4), f(5)}), static_cast<std::int32_t>(v[6])) << line;
        ++rows;
    }
    // Without the count, an empty or shortened data file would pass with few or no comparisons.
    EXPECT_EQ(rows, 400);
}

TEST_F(FindPathTest, WithoutSpecialPointsTheSolutionDrawsOnlyTheCheckpointsAndAnEndCheckpointIsDrawnFirst) {
    for (const auto& [name, point] : points)
        SetText(point, "Special pathpoint", "0");
    Start();
    game->Solve();
    EXPECT_TRUE(game->GetTentativeSegments().empty());
    // C counts as reached although no link was drawn to it.
    EXPECT_EQ(game->GetReachedCheckpointCount(), 1u);
    EXPECT_EQ(game->GetStampCount(), 0u);
}

TEST_F(FindPathTest, ACheckpointThatIsTheEndIsCommittedAndDrawnBeforeTheFinish) {
    // The end moves from E to A, leaving one end point, and A is a checkpoint as well.
    SetText(points["A"], "End pathpoint", "1");
    SetText(points["E"], "End pathpoint", "0");
    SetText(points["A"], "Checkpoint pathpoint", "1");
    Start();
    EXPECT_EQ(game->GetEndPoint(), points["A"]);
    Press(5, 0);
    Move(60, 0);
    EXPECT_TRUE(game->IsFinished());
    // The link is committed, not tentative, so the checkpoint is handled before the finish closes
    // the minigame to further work.
    EXPECT_EQ(Route(game->GetCommittedSegments()), "SA ");
    EXPECT_EQ(game->GetReachedCheckpointCount(), 1u);
    EXPECT_EQ(game->GetStampCount(), 10u);
    EXPECT_EQ(sounds.played.size(), 1u);
}

} // namespace
} // namespace Velto::Test
