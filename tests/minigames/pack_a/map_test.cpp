// The map without the demo: a 5 x 4 board of 100-unit fields, a marker and destinations under
// the "Destinations" child; steps by clicks, the budget of each leg, the walk back of a wasted
// leg, the finish, skip and reset, the footprint transform against numpy, the budget against
// networkx's shortest paths, and the stored state.
#include "minigames/framework/minigame_fixture.h"

#include "io/xml_node_ex.h"
#include "minigames/pack_a/map_minigame.h"
#include "reflection/field_property.h"
#include "support/object_round_trip.h"
#include "support/test_support.h"
#include "widgets/panel.h"

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Nine significant digits are enough for a float to survive the trip through text unchanged, so
// the script works with the same angle as the C++ side. The stream's default of six digits would
// round it.
std::string FloatText(float value) {
    std::ostringstream text;
    text.precision(9);
    text << value;
    return text.str();
}

// Tests add their destinations first and then call Start, which activates the map and empties the
// log. From there they act by clicks and read the outcome from the map's getters, the marker's
// absolute position and the event log.
class MapTest : public MinigameKit {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and googletest then skips the test body, so no test
        // runs on a half-built board.
        for (const auto& info : {CMapMinigame::StaticClassInfo(), CMapMGDestination::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        map = Make<CMapMinigame>("Map");
        for (const char* event : {"OnReachedPoint", "OnMove", "OnReturn", "OnFinished"})
            LogEvent(map, event);
        // 500 over 5 columns and 400 over 4 rows make square fields of 100 units, so field (1, 1)
        // has its centre at (150, 150). Step and the expected marker positions rest on these
        // sizes.
        map->SetWidth(500.0f);
        map->SetHeight(400.0f);
        Set("Fields Count X", "5");
        Set("Fields Count Y", "4");
        group = Make<CHierarchyObject>("Destinations", map);
        marker = Make<CPanel>("Marker");
        // The marker is no child of the map and is tied to it by GUID alone, which is why the
        // tests check where it stands by its absolute position.
        map->FindProperty("Player Panel", "")->SetGuid(marker->GetGuid());
    }
    // Writing the property's text is followed by a hand-made notification for the same field, so
    // that the map can react to the new value. The ASSERT lines leave this helper only; a caller
    // goes on after a failure.
    void Set(const char* field, const std::string& text) {
        const auto property = map->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field;
        map->OnNotification(map->GetClassTypeInfo()->FindField(field));
    }
    std::string Text(const char* field) const { return map->FindProperty(field, "")->GetText(); }
    // The name comes from the number of children already in the group, so the first destination is
    // "Point 1", and any other kind of child shifts the numbering too. X and Y are written without
    // a notification to the map, so call this before Start.
    std::shared_ptr<CMapMGDestination> Destination(int x, int y) {
        auto destination =
            Make<CMapMGDestination>("Point " + std::to_string(group->GetChildren().size() + 1), group);
        destination->FindProperty("X", "")->SetText(std::to_string(x));
        destination->FindProperty("Y", "")->SetText(std::to_string(y));
        // The map has an event of the same name. The changed label makes this one appear in the
        // log as, say, "Point 1 reached", so the two can be told apart and their order checked.
        LogEvent(destination, "OnReachedPoint")->label = destination->GetName() + " reached";
        return destination;
    }
    // The start is stored as one text, "1:1" for column 1 and row 1. Whatever activation logs is
    // thrown away, so a test's log begins with its first click.
    void Start(int x, int y) {
        Set("Start Position", std::to_string(x) + ":" + std::to_string(y));
        map->Activate();
        TakeLog();
    }
    // A click at the field's centre, then frames until the marker rests.
    void Step(int x, int y) { ClickAt({100.0f * static_cast<float>(x) + 50.0f, 100.0f * static_cast<float>(y) + 50.0f}); }
    // The click starts the move and the frames carry it out. The bound of 400 frames lets a marker
    // that never comes to rest end in a failed expectation and not in an endless loop.
    void ClickAt(const vec2& point) {
        map->MouseClick(0, point);
        for (int frame = 0; frame < 400 && map->IsMoving(); ++frame)
            RunFrames(1);
    }
    // The map's and the destinations' events, without the framework's finish bookkeeping.
    GameKitLog Events() {
        // This empties the log as TakeLog does, so a second call returns only what happened in
        // between. The second condition is needed because the destinations' lines begin with their
        // names, not with "On".
        GameKitLog events;
        for (const std::string& line : TakeLog())
            if (line.rfind("On", 0) == 0 || line.find(" reached") != std::string::npos)
                events.push_back(line);
        return events;
    }
    std::string Field() const {
        return std::to_string(static_cast<int>(map->GetCurPos().x)) + "," +
               std::to_string(static_cast<int>(map->GetCurPos().y));
    }

    std::shared_ptr<CMapMinigame> map;
    std::shared_ptr<CHierarchyObject> group;
    std::shared_ptr<CPanel> marker;
};

// The first budget is 2 columns plus 1 row, 3 steps. The wasted route ends on (3, 0), which is the
// second destination, yet no reached event is logged: only the destination whose turn it is
// counts.
TEST_F(MapTest, AShortestLegReachesItsDestinationAndAWastedOneWalksBack) {
    Destination(3, 2);
    Destination(3, 0);
    Start(1, 1);
    EXPECT_EQ(map->GetStepsLeft(), 3);
    EXPECT_NEAR(marker->GetPositionAbsolute().x, 150.0f, 1e-4f);
    EXPECT_NEAR(marker->GetPositionAbsolute().y, 150.0f, 1e-4f);
    // A first step up wastes the leg: after the third step the marker walks back.
    Step(1, 0);
    EXPECT_EQ(map->GetStepsLeft(), 2);
    Step(2, 0);
    Step(3, 0);
    EXPECT_EQ(Field(), "1,1");
    EXPECT_EQ(map->GetStepsLeft(), 3) << "the full budget again";
    EXPECT_TRUE(map->GetLastSteps().empty());
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnMove", "OnMove", "OnMove", "OnReturn"}));
    EXPECT_NEAR(marker->GetPositionAbsolute().x, 150.0f, 1e-3f);
    Step(2, 1);
    Step(3, 1);
    Step(3, 2);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnMove", "OnMove", "OnMove", "OnReachedPoint", "Point 1 reached"}));
    // From (3, 2) to (3, 0) is two rows, so the budget is counted from the destination just
    // reached and not from the start.
    EXPECT_EQ(map->GetStepsLeft(), 2) << "the next leg's budget";
    EXPECT_EQ(map->GetGoodSteps().size(), 3u) << "the leg's footprints stay";
    EXPECT_EQ(map->GetShownFootprintCount(), 0u) << "no images without a renderer";
    Step(3, 1);
    Step(3, 0);
    EXPECT_TRUE(map->IsFinished());
    EXPECT_EQ(Events(), (GameKitLog{"OnMove", "OnMove", "OnReachedPoint", "Point 2 reached", "OnFinished"}));
}

TEST_F(MapTest, OnlyOneFieldAcrossOrDownIsAStepAndTheEdgesCountAsTheLastField) {
    Destination(4, 3);
    Start(3, 2);
    struct Case {
        const char* label;
        vec2 point;
        bool steps;
    };
    // From field (3, 2) these points fall on (4, 3), on (3, 2) itself, on column 1 and left of the
    // board. The diagonal one is the destination, so accepting it would show at once.
    for (const Case& c : {Case{"diagonal", {450.0f, 350.0f}, false}, Case{"own field", {350.0f, 250.0f}, false},
                          Case{"two away", {150.0f, 250.0f}, false}, Case{"outside left", {-80.0f, 250.0f}, false}}) {
        SCOPED_TRACE(c.label);
        ClickAt(c.point);
        EXPECT_EQ(Field(), "3,2");
    }
    EXPECT_TRUE(TakeLog().empty());
    // 500 / 100 gives column 5, one past the last, and is taken as column 4, a single step from
    // column 3. In the same way 400 below gives row 4 and is taken as row 3.
    ClickAt({500.0f, 250.0f});
    EXPECT_EQ(Field(), "4,2") << "the right edge is the last column";
    ClickAt({450.0f, 400.0f});
    EXPECT_EQ(Field(), "4,3") << "the lower edge is the last row";
    EXPECT_TRUE(map->IsFinished());
}

TEST_F(MapTest, SolveFinishesOnTheLastDestinationAndResetReturnsToTheStart) {
    Destination(2, 1);
    Destination(4, 3);
    Start(0, 0);
    Step(1, 0);
    // One of the three steps to (2, 1) has been spent, so the reset has a position, a step list
    // and a budget to restore.
    map->Reset();
    EXPECT_EQ(Field(), "0,0");
    EXPECT_EQ(map->GetStepsLeft(), 3);
    EXPECT_TRUE(map->GetLastSteps().empty());
    EXPECT_NEAR(marker->GetPositionAbsolute().x, 50.0f, 1e-4f);
    map->Skip();
    EXPECT_TRUE(map->IsFinished());
    EXPECT_EQ(Field(), "4,3");
    EXPECT_NEAR(marker->GetPositionAbsolute().x, 450.0f, 1e-4f);
    EXPECT_NEAR(marker->GetPositionAbsolute().y, 350.0f, 1e-4f);
    EXPECT_EQ(map->GetStepsLeft(), 0);
}

// With a count of zero kept as it is, the field width would have no finite value. Stored as one,
// the single column takes the whole 500 units.
TEST_F(MapTest, ACountOfZeroStoresOneAndAPlainPanelInTheGroupIsLeftOut) {
    Set("Fields Count X", "0");
    EXPECT_EQ(Text("Fields Count X"), "1");
    EXPECT_NEAR(map->GetCellWidth(), 500.0f, 1e-3f);
    Set("Fields Count X", "5");
    // The stray panel goes in before the destination, so it would be first in line if members were
    // taken by position alone. A count of one and a finish after one step rule that out.
    Make<CPanel>("Stray", group);
    Destination(2, 1);
    Start(1, 1);
    EXPECT_EQ(map->GetDestinationCount(), 1u);
    Step(2, 1);
    EXPECT_TRUE(map->IsFinished()) << "the stray member takes no place in the list";
}

TEST_F(MapTest, TheFootprintTransformMatchesNumpy) {
    TempDir dir;
    struct Case {
        int dx, dy;
        float w, h;
        int x, y;
    };
    // One case for each step direction, three of them with fields that are not square, so that
    // swapping width and height or scaling before turning would change the result.
    const std::vector<Case> cases = {{0, -1, 100.0f, 100.0f, 2, 3}, {0, 1, 64.0f, 48.0f, 0, 0},
                                     {-1, 0, 100.0f, 80.0f, 4, 1}, {1, 0, 37.5f, 90.0f, 7, 5}};
    std::ostringstream body;
    body << "for (a, w, h, cx, cy) in [";
    for (const Case& c : cases) {
        const float angle = CMapMinigame::StepDirectionAngle(c.dx, c.dy);
        body << "(" << FloatText(angle) << "," << c.w << "," << c.h << "," << (c.x + 0.5f) * c.w << "," << (c.y + 0.5f) * c.h
             << "),";
    }
    // Points are row vectors, so the product applies from left to right: centre the unit square,
    // turn, scale, move to the field's centre. With no turn, a 100 x 100 field centred on (250,
    // 350) takes corner (0, 0) to (-0.5, -0.5), then (-50, -50), then (200, 300), the corner of
    // field (2, 3).
    body << "]:\n"
            "    t1 = np.eye(4); t1[3, :2] = (-0.5, -0.5)\n"
            "    r = np.eye(4); r[0, :2] = (np.cos(a), np.sin(a)); r[1, :2] = (-np.sin(a), np.cos(a))\n"
            "    s = np.diag([w, h, 1.0, 1.0])\n"
            "    t2 = np.eye(4); t2[3, :2] = (cx, cy)\n"
            "    m = t1 @ r @ s @ t2\n"
            "    out.write(' '.join(repr(float(v)) for v in m.ravel()) + '\\n')\n";
    const std::string script = dir.File("footprint.py");
    const std::string result = dir.File("footprint.txt");
    WriteFileBytes(script, "import numpy as np, sys\nout = open(sys.argv[1], 'w')\n" + body.str());
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + result + "'"), 0) << "python3-numpy is needed";
    std::istringstream in(ReadFileBytes(result));
    for (const Case& c : cases) {
        // The angle comes from StepDirectionAngle on both sides, so this compares the matrix built
        // from an angle and not the choice of angle for a direction.
        const Matrix4 m = CMapMinigame::FootprintMatrix(CMapMinigame::StepDirectionAngle(c.dx, c.dy), c.w, c.h,
                                                        {(c.x + 0.5f) * c.w, (c.y + 0.5f) * c.h});
        for (int i = 0; i < 16; ++i) {
            double expected = 0.0;
            ASSERT_TRUE(in >> expected);
            // The tolerance grows with the value: 1e-4 up to a size of one, 0.045 for a
            // translation of 450.
            EXPECT_NEAR(m.m[i], expected, 1e-4 * std::max(1.0, std::abs(expected))) << c.dx << "," << c.dy << " " << i;
        }
    }
}

TEST_F(MapTest, TheBudgetIsTheShortestPathOnTheGridAsNetworkxCountsIt) {
    struct Pair {
        int sx, sy, dx, dy;
    };
    // The pairs include opposite corners, such as (0, 0) to (4, 3) with 7 steps, and a start on
    // the destination itself, where the budget must be 0.
    const std::vector<Pair> pairs = {{0, 0, 4, 3}, {1, 1, 3, 2}, {4, 0, 0, 3}, {2, 2, 2, 2}, {3, 1, 0, 1}, {0, 3, 4, 0}};
    TempDir dir;
    std::ostringstream body;
    body << "import networkx as nx, sys\ng = nx.grid_2d_graph(5, 4)\nout = open(sys.argv[1], 'w')\n"
         << "for (a, b, c, d) in [";
    for (const Pair& p : pairs)
        body << "(" << p.sx << "," << p.sy << "," << p.dx << "," << p.dy << "),";
    body << "]:\n    out.write('%d\\n' % nx.shortest_path_length(g, (a, b), (c, d)))\n";
    const std::string script = dir.File("budget.py");
    const std::string result = dir.File("budget.txt");
    WriteFileBytes(script, body.str());
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + result + "'"), 0) << "python3-networkx is needed";
    std::istringstream in(ReadFileBytes(result));
    for (const Pair& p : pairs) {
        int expected = -1;
        ASSERT_TRUE(in >> expected);
        // The fixture is rebuilt for each pair so that the board holds one destination only. The
        // calls stay balanced, because googletest's own TearDown closes the last SetUp.
        TearDown();
        SetUp();
        Destination(p.dx, p.dy);
        Start(p.sx, p.sy);
        EXPECT_EQ(map->GetStepsLeft(), expected) << p.sx << "," << p.sy << " to " << p.dx << "," << p.dy;
    }
}

TEST_F(MapTest, TheWalkStateTravelsUnderItsExactNames) {
    Destination(3, 2);
    Destination(0, 0);
    Start(1, 1);
    Step(2, 1);
    Step(3, 1);
    Step(3, 2);
    // Three steps complete the first leg and this fourth opens a second one of five, so the state
    // is stored in mid-leg, with footprints kept from the finished leg.
    Step(2, 2);
    ExpectObjectFormsRoundTrip(*hierarchy, "Map",
                               {"Steps Left", "Cur Pos", "Cur Dest", "Last Steps", "Good Steps", "Moving", "Returning",
                                "Dest Num", "Move Dest", "Last Pos", "Foot Rot", "Player Pos"},
                               [&] { return MakeSecondHierarchy(); });
    EXPECT_EQ(Text("Good Steps").empty(), false);
}

// A stored start far past the int range met a plain conversion on activation, reset and every
// step (the sanitized build stopped there). It stays far off the grid: no field is a step away
// and the steps left saturate.
TEST_F(MapTest, AStartFarOffTheGridStaysOffItWithoutLeavingTheIntRange) {
    Destination(3, 2);
    // Start takes whole numbers, so the text is set directly here and the map activated by hand.
    Set("Start Position", "3e30:-3e30");
    map->Activate();
    TakeLog();
    // Up to 1 << 24 a float holds every whole number exactly, so the bound comes back unchanged.
    // From these coordinates the way to (3, 2) would be 33554431 steps, so the maximum expected
    // next is not simply their distance.
    EXPECT_EQ(Field(), std::to_string(1 << 24) + "," + std::to_string(-(1 << 24)));
    EXPECT_EQ(map->GetStepsLeft(), std::numeric_limits<std::int32_t>::max());
    Step(4, 0);
    EXPECT_EQ(map->GetStepsLeft(), std::numeric_limits<std::int32_t>::max());
    map->Reset();
    EXPECT_EQ(map->GetStepsLeft(), std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(Events().empty());
}

} // namespace
} // namespace Velto::Test
