// Rotation spreading through meshed gears: one table of layouts on a first-variant board, the
// second variant's board on the same layouts, the meshing in a scaled scene, and random mesh
// graphs of 5 to 40 gears judged by networkx (components, bipartiteness) and exact fractions
// (each group's steps, or its jam).
#include "minigames/gears_on_pins/gears_kit.h"

#include "support/test_support.h"

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <vector>

namespace Velto::Test {
namespace {

struct SGearSpec {
    float x, y, radius;
    float speed = 0.0f;  // a locked gear with it, when not 0
    bool locked = false; // locked without a speed
    bool held = false;
    bool onPin = true;
    bool finish = false;
};

struct SSpreadCase {
    const char* name;
    std::vector<SGearSpec> gears;
    float dt;
    // Each gear's turn, in degrees.
    std::vector<float> degrees;
    bool finishes;
    bool deadFinishEntry = false;
};

const SGearSpec kDriver{0, 0, 40, 90};

std::vector<SSpreadCase> SpreadCases() {
    return {
        {"speed 90 radius 40 meshed with radius 20", {kDriver, {59, 0, 20, 0, false, false, true, true}}, 0.1f, {9, -18},
         true},
        {"chain D-X-Y", {kDriver, {79, 0, 40}, {158, 0, 40, 0, false, false, true, true}}, 0.1f, {9, -9, 9}, true},
        {"odd triangle jams and counts for nothing",
         {kDriver, {70, 0, 40, 0, false, false, true, true}, {35, 60, 40}}, 0.1f, {0, 0, 0}, false},
        {"even ring of four turns",
         {kDriver, {70, 0, 40}, {70, 70, 40, 0, false, false, true, true}, {0, 70, 40}}, 0.1f, {9, -9, 9, -9}, true},
        {"dt 0 does nothing", {kDriver, {79, 0, 40, 0, false, false, true, true}}, 0.0f, {0, 0}, false},
        {"gears exactly touching do not mesh", {kDriver, {80, 0, 40, 0, false, false, true, true}}, 0.1f, {9, 0}, false},
        {"a held gear is left out", {kDriver, {79, 0, 40, 0, false, true, true, true}}, 0.1f, {9, 0}, false},
        {"a gear on no pin is left out", {kDriver, {79, 0, 40, 0, false, false, false, true}}, 0.1f, {9, 0}, false},
        {"a locked gear with speed 0 turns when reached", {kDriver, {79, 0, 40, 0, true, false, true, true}}, 0.1f,
         {9, -9}, true},
        {"two agreeing drivers turn together, and past the second",
         {kDriver, {79, 0, 40}, {158, 0, 40, 90}, {237, 0, 40, 0, false, false, true, true}}, 0.1f, {9, -9, 9, -9}, true},
        {"two drivers of opposite demands jam", {kDriver, {79, 0, 40}, {158, 0, 40, -90, false, false, true, true}},
         0.1f, {0, 0, 0}, false},
        {"a driver on the finish list counts unmeshed", {{0, 0, 40, 90, false, false, true, true}}, 0.1f, {9}, true},
        {"an unresolved finish entry does not block", {kDriver, {59, 0, 20, 0, false, false, true, true}}, 0.1f,
         {9, -18}, true, true},
        {"an empty finish list never finishes", {kDriver, {59, 0, 20}}, 0.1f, {9, -18}, false},
    };
}

class GearSpreadingTest : public GearsKit {
protected:
    template <class Board>
    std::shared_ptr<Board> Build(const SSpreadCase& c, std::vector<std::shared_ptr<typename Board::Gear>>& gears) {
        auto board = MakeBoard<Board>(c.name);
        int index = 0;
        for (const SGearSpec& spec : c.gears) {
            auto gear = AddGear(board, "G" + std::to_string(index++), {spec.x, spec.y}, spec.radius, spec.onPin);
            if (spec.speed != 0.0f)
                Drive(gear, spec.speed);
            if (spec.locked)
                gear->SetGearLocked(true);
            if (spec.finish)
                AddFinishGear(board, gear);
            gears.push_back(gear);
        }
        if (c.deadFinishEntry)
            AddFinishGuid(board, KYVE_GUID{{0x0BADu, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}, 0});
        board->OnLoaded();
        // Held after the load: the load itself knows no held gears.
        for (std::size_t i = 0; i < c.gears.size(); ++i)
            gears[i]->SetHeld(c.gears[i].held);
        board->RebuildMeshing();
        board->Activate();
        return board;
    }

    template <class Board>
    void RunTable() {
        for (const SSpreadCase& c : SpreadCases()) {
            SCOPED_TRACE(c.name);
            std::vector<std::shared_ptr<typename Board::Gear>> gears;
            const auto board = Build<Board>(c, gears);
            ASSERT_TRUE(board->IsActive());
            TakeLog();
            board->Update(c.dt);
            for (std::size_t i = 0; i < gears.size(); ++i) {
                EXPECT_NEAR(gears[i]->GetRotation(), c.degrees[i] * kGearsDegree, 1e-5f) << "gear " << i;
                EXPECT_EQ(gears[i]->GetAngleStep(), 0.0f) << "the frame's state is cleared";
                EXPECT_EQ(gears[i]->GetSpreadGroup(), 0);
            }
            EXPECT_EQ(board->IsFinished(), c.finishes);
            EXPECT_EQ(TakeEvents(), c.finishes ? GameKitLog{"OnFinished"} : GameKitLog{});
        }
    }
};

TEST_F(GearSpreadingTest, TheTableTurnsEachGearByItsShareOfTheDriversStepInRadians) { RunTable<CGears2Minigame>(); }

TEST_F(GearSpreadingTest, TheSecondVariantSpreadsTheSameTable) { RunTable<CGears3Minigame>(); }

TEST_F(GearSpreadingTest, DistancesAreScreenSpaceAgainstRadiiInSceneUnits) {
    // The camera shows twice the reference size: 140 scene units are 70 on screen.
    scene->SetCameraSize({scene->GetReferenceSize().x * 2.0f, scene->GetReferenceSize().y * 2.0f});
    auto board = MakeBoard<CGears2Minigame>();
    auto driver = AddGear(board, "D", {0, 0}, 40);
    auto far = AddGear(board, "Far", {140, 0}, 40);
    Drive(driver, 90);
    LoadAndStart(board);
    ASSERT_EQ(driver->GetMeshedGears().size(), 1u) << "70 on screen is less than 80";
    board->Update(0.1f);
    EXPECT_NEAR(far->GetRotation(), -9.0f * kGearsDegree, 1e-5f);
}

TEST_F(GearSpreadingTest, SpreadingAfterTheFinishGoesOnAndAFrameOfAJamTurnsNothing) {
    auto board = MakeBoard<CGears2Minigame>();
    auto driver = AddGear(board, "D", {0, 0}, 40);
    auto last = AddGear(board, "X", {79, 0}, 40);
    Drive(driver, 90);
    AddFinishGear(board, last);
    LoadAndStart(board);
    board->Update(0.1f);
    ASSERT_TRUE(board->IsFinished());
    EXPECT_TRUE(last->IsGearLocked()) << "the finish locks every gear";
    board->Update(0.1f);
    EXPECT_NEAR(last->GetRotation(), -18.0f * kGearsDegree, 1e-5f);
    EXPECT_EQ(TakeEvents(), GameKitLog{"OnFinished"});
}

TEST_F(GearSpreadingTest, EachFrameSpreadsThroughTheMeshAsLastRebuilt) {
    // D - X - Y in a line; Y is held out of the mesh and back, X drives against D and stops.
    auto board = MakeBoard<CGears2Minigame>();
    auto driver = AddGear(board, "D", {0, 0}, 40);
    auto middle = AddGear(board, "X", {79, 0}, 40);
    auto last = AddGear(board, "Y", {158, 0}, 40);
    Drive(driver, 90);
    LoadAndStart(board);
    const struct {
        const char* edit;
        std::function<void()> apply;
        float lastTurn;  // degrees this frame
    } steps[] = {
        {"as loaded", [] {}, 9.0f},
        {"Y held out of the mesh", [&] { last->SetHeld(true); board->RebuildMeshing(); }, 0.0f},
        {"Y let go again", [&] { last->SetHeld(false); board->RebuildMeshing(); }, 9.0f},
        {"X turned into a driver against D", [&] { Drive(middle, 90); }, 0.0f},
        {"X a plain gear again", [&] { middle->SetGearLocked(false); }, 9.0f},
    };
    for (const auto& step : steps) {
        step.apply();
        const float before = last->GetRotation();
        board->Update(0.1f);
        EXPECT_NEAR(last->GetRotation() - before, step.lastTurn * kGearsDegree, 1e-5f) << step.edit;
    }
}

// networkx and exact fractions judge random mesh graphs: the C++ side writes each board's
// gears (position, radius, a driver's speed) and the edges its meshing found, the script
// answers the edges it finds, the components and each gear's step (or none: jammed or idle).
TEST_F(GearSpreadingTest, RandomMeshGraphsAgreeWithNetworkxAndExactFractions) {
    constexpr int kGraphs = 48;
    constexpr float kDt = 0.1f;
    // A driver's speed is ±K / its radius (or 1.5 times that), so two drivers of one group
    // agree exactly when their signs follow the parity of the path between them.
    constexpr int kSpeedNumerator = 3600;
    std::mt19937 random(240);
    const auto below = [&](std::uint32_t n) { return static_cast<int>(random() % n); };
    std::vector<std::shared_ptr<CGears2Minigame>> boards;
    std::vector<std::vector<std::shared_ptr<CGear2Object>>> boardGears;
    std::ostringstream json;
    json << "[";
    for (int g = 0; g < kGraphs; ++g) {
        const bool equalRadii = g % 2 == 0;
        const int count = 5 + below(36);
        // A box of about 70 x 70 a gear keeps the graphs sparse, with cycles of every parity.
        const int side = static_cast<int>(70.0 * std::sqrt(static_cast<double>(count)));
        auto board = MakeBoard<CGears2Minigame>("Graph " + std::to_string(g));
        std::vector<std::shared_ptr<CGear2Object>> gears;
        json << (g == 0 ? "" : ",") << "{\"equal\":" << (equalRadii ? "true" : "false") << ",\"gears\":[";
        for (int i = 0; i < count; ++i) {
            const int radius = equalRadii ? 30 : 20 + 10 * below(4);
            const int x = below(static_cast<std::uint32_t>(side));
            const int y = below(static_cast<std::uint32_t>(side));
            auto gear = AddGear(board, "G" + std::to_string(i), {static_cast<float>(x), static_cast<float>(y)},
                                static_cast<float>(radius));
            // One driver on an equal-radius board; a few, of random sign and size, on the others.
            int speedTimes2 = 0;
            if (equalRadii ? i == 0 : below(5) == 0) {
                const int sign = below(2) == 0 ? 1 : -1;
                const int scale = !equalRadii && below(4) == 0 ? 3 : 2;
                speedTimes2 = sign * scale * kSpeedNumerator / radius;
                Drive(gear, static_cast<float>(speedTimes2) / 2.0f);
            }
            json << (i == 0 ? "" : ",") << "[" << x << "," << y << "," << radius << "," << speedTimes2 << "]";
            gears.push_back(gear);
        }
        board->OnLoaded();
        board->Activate();
        json << "],\"edges\":[";
        bool first = true;
        for (int i = 0; i < count; ++i)
            for (const auto& entry : gears[static_cast<std::size_t>(i)]->GetMeshedGears()) {
                const auto other = entry.lock();
                for (int j = 0; j < count; ++j)
                    if (gears[static_cast<std::size_t>(j)] == other) {
                        json << (first ? "" : ",") << "[" << i << "," << j << "]";
                        first = false;
                    }
            }
        json << "]}";
        boards.push_back(board);
        boardGears.push_back(gears);
    }
    json << "]";

    TempDir dir;
    WriteFileBytes(dir.File("graphs.json"), json.str());
    WriteFileBytes(dir.File("judge.py"),
                   "import json, sys, networkx as nx\n"
                   "from fractions import Fraction\n"
                   "out = open(sys.argv[2], 'w')\n"
                   "for board in json.load(open(sys.argv[1])):\n"
                   "    gears = board['gears']\n"
                   "    n = len(gears)\n"
                   "    g = nx.Graph(); g.add_nodes_from(range(n))\n"
                   "    for i in range(n):\n"
                   "        for j in range(i + 1, n):\n"
                   "            (xi, yi, ri, _), (xj, yj, rj, _) = gears[i], gears[j]\n"
                   "            if (xi - xj) ** 2 + (yi - yj) ** 2 < (ri + rj) ** 2: g.add_edge(i, j)\n"
                   "    ours = sorted(tuple(e) for e in board['edges'])\n"
                   "    theirs = sorted([(a, b) for a, b in g.edges()] + [(b, a) for a, b in g.edges()])\n"
                   "    out.write('edges %s\\n' % ('same' if ours == theirs else 'differ'))\n"
                   "    steps = [None] * n\n"
                   "    groups = []\n"
                   "    for comp in sorted(sorted(c) for c in nx.connected_components(g)):\n"
                   "        groups.append(','.join(map(str, comp)))\n"
                   "        drivers = [i for i in comp if gears[i][3] != 0]\n"
                   "        if not drivers: continue\n"
                   "        speed = lambda i: Fraction(gears[i][3], 2) * Fraction(1, 10)\n"
                   "        omega = {drivers[0]: speed(drivers[0])}\n"
                   "        for u, v in nx.bfs_edges(g, drivers[0]):\n"
                   "            omega[v] = -Fraction(gears[u][2], gears[v][2]) * omega[u]\n"
                   "        sound = all(omega[v] == -Fraction(gears[u][2], gears[v][2]) * omega[u] for u, v in g.subgraph(comp).edges())\n"
                   "        sound = sound and all(omega[d] == speed(d) for d in drivers)\n"
                   "        if board['equal'] and len(drivers) == 1:\n"
                   "            assert sound == nx.is_bipartite(g.subgraph(comp)), 'equal radii: turns exactly when bipartite'\n"
                   "        if sound:\n"
                   "            for i in comp: steps[i] = omega[i]\n"
                   "    out.write('groups %s\\n' % ' '.join(groups))\n"
                   "    out.write('steps %s\\n' % ' '.join('x' if s is None else repr(float(s)) for s in steps))\n");
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("judge.py") + "' '" + dir.File("graphs.json") + "' '" +
                      dir.File("verdict.txt") + "'"),
              0)
        << "python3-networkx is needed";
    std::istringstream verdict(ReadFileBytes(dir.File("verdict.txt")));
    int jammedGroups = 0;
    int turningGroups = 0;
    for (int g = 0; g < kGraphs; ++g) {
        SCOPED_TRACE("graph " + std::to_string(g));
        const auto& gears = boardGears[static_cast<std::size_t>(g)];
        std::string word, edges, groupsLine, stepsLine;
        verdict >> word >> edges;
        ASSERT_EQ(word, "edges");
        EXPECT_EQ(edges, "same") << "the meshing found the edges networkx finds";
        verdict.ignore();
        std::getline(verdict, groupsLine);
        std::getline(verdict, stepsLine);

        // Spread groups are the connected components: marked from each unmarked gear in turn.
        std::int32_t key = 0;
        for (const auto& gear : gears)
            if (gear->GetSpreadGroup() == 0)
                gear->MarkSpreadGroup(++key);
        std::istringstream groups(groupsLine.substr(7));
        std::string group;
        std::set<std::int32_t> keysSeen;
        int groupCount = 0;
        while (groups >> group) {
            ++groupCount;
            std::istringstream members(group);
            std::string member;
            std::int32_t groupKey = -1;
            while (std::getline(members, member, ',')) {
                const std::int32_t k = gears[static_cast<std::size_t>(std::stoi(member))]->GetSpreadGroup();
                if (groupKey < 0)
                    groupKey = k;
                EXPECT_EQ(k, groupKey) << "gear " << member << " in group " << group;
            }
            EXPECT_TRUE(keysSeen.insert(groupKey).second) << "one key a component";
        }
        EXPECT_EQ(groupCount, key);
        for (const auto& gear : gears)
            gear->ClearSpread();

        boards[static_cast<std::size_t>(g)]->Update(kDt);
        std::istringstream steps(stepsLine.substr(6));
        for (const auto& gear : gears) {
            std::string step;
            steps >> step;
            ASSERT_FALSE(step.empty());
            if (step == "x") {
                EXPECT_EQ(gear->GetRotation(), 0.0f) << gear->GetName() << " is jammed or idle";
            } else {
                const float expected = std::stof(step) * kGearsDegree;
                EXPECT_NEAR(gear->GetRotation(), expected, 1e-4f * std::fabs(expected)) << gear->GetName();
            }
        }
        // Tally the drivers' groups, so the draw is known to hold both outcomes.
        for (const auto& driver : boards[static_cast<std::size_t>(g)]->GetDrivingGears())
            (driver->GetRotation() == 0.0f ? jammedGroups : turningGroups) += 1;
    }
    EXPECT_GT(jammedGroups, 5);
    EXPECT_GT(turningGroups, 5);
}

} // namespace
} // namespace Velto::Test
