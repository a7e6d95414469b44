// The node graph: path tables (one-way, switched nodes and connections, ties, custom
// distances, scaled costs, walk codes), every pair of 200 random graphs against networkx's
// Dijkstra, the guarded costs, the edge update and the debug lines.
#include "game/diary/graph.h"

#include "core/kyve_interface.h"
#include "game/diary/graph_actions.h"
#include "scene/base_scene_2d.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "support/test_support.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Nodes are made below the scene and connections below the graph. The graph searches a table that
// RebuildGraph fills, so a test joins its nodes first, then rebuilds, then asks for paths.
class GraphTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        scene = Make<CBaseScene2D>("Garden");
        graph = Make<CGraph>("Graph", scene);
        ASSERT_TRUE(graph);
    }
    // Repeated names are allowed, as the hierarchy makes them unique; Route relies on the first
    // letter alone, so nodes on one route need different ones.
    std::shared_ptr<CGraphNode> Node(const std::string& name, vec2 at, float scale = 1.0f) {
        auto node = Make<CGraphNode>(name, scene);
        node->SetPosition(at);
        node->characterScale = scale;
        return node;
    }
    // Adds to whatever `graph` holds at the time of the call and does not rebuild. A custom
    // distance of 0 leaves the cost to the positions and scales of the two nodes.
    std::shared_ptr<CGraphConnection> Join(const std::shared_ptr<CGraphNode>& a, const std::shared_ptr<CGraphNode>& b,
                                           bool both = true, std::uint32_t custom = 0) {
        auto connection = Make<CGraphConnection>(a->GetName() + b->GetName(), graph);
        connection->startNode = a;
        connection->endNode = b;
        connection->bidirectional = both;
        connection->customDistance = custom;
        return connection;
    }
    // The nodes a path passes, the start first; "none" without one.
    std::string Route(const std::shared_ptr<CGraphNode>& from, const std::shared_ptr<CGraphNode>& to) {
        std::vector<SGraphPathStep> path;
        if (!graph->FindPath(from, to, path))
            return "none";
        // The path holds steps, not nodes, and each step names just the node it leads to, so the
        // start is written separately.
        std::string route = from->GetName().substr(0, 1);
        // Names past their first letter are the hierarchy's making them unique.
        for (const SGraphPathStep& step : path)
            route += step.to->GetName().substr(0, 1);
        return route;
    }
    // For pairs that must be joined. A failed search is reported but does not stop the test, and
    // the path may then be empty, so check its size before indexing where that is in doubt.
    std::vector<SGraphPathStep> Path(const std::shared_ptr<CGraphNode>& from, const std::shared_ptr<CGraphNode>& to) {
        std::vector<SGraphPathStep> path;
        EXPECT_TRUE(graph->FindPath(from, to, path));
        return path;
    }

    std::shared_ptr<CBaseScene2D> scene;
    std::shared_ptr<CGraph> graph;
};

TEST_F(GraphTest, PathTables) {
    const auto a = Node("A", {0, 0}), b = Node("B", {100, 0}), c = Node("C", {200, 0});
    const auto far = Node("F", {100, 900}), lone = Node("L", {500, 500});
    Join(a, b, false);
    const auto bc = Join(b, c);
    // A-F-C costs 1 + 1 = 2 against 100 + 100 = 200 for A-B-C, although F lies 900 units away.
    Join(a, far, true, 1);
    Join(far, c, true, 1);
    EXPECT_EQ(Route(a, b), "none") << "no connections before the rebuild";
    graph->RebuildGraph();
    // Counts connections, not directions: one one-way and three two-way connections make 7
    // directed edges, but the count is 4.
    EXPECT_EQ(graph->GetConnectionCount(), 4u);
    EXPECT_EQ(Route(a, c), "AFC") << "custom distance 1 beats the shorter way";
    EXPECT_EQ(Route(c, b), "CB");
    // The detour costs 100 + 1 + 1 = 102 and is the one way from B to A.
    EXPECT_EQ(Route(b, a), "BCFA") << "A to B is one-way";
    EXPECT_EQ(Route(a, lone), "none");
    EXPECT_EQ(Route(a, a), "none") << "to the start itself";

    // The far node switched off by its action: the way goes through B; on again, back at once.
    auto off = Make<CDeactivateGraphNodeAction>("Off");
    off->targetNode = far;
    EXPECT_TRUE(off->Execute());
    EXPECT_FALSE(far->active);
    EXPECT_EQ(Route(a, c), "ABC");
    EXPECT_EQ(Route(a, far), "none") << "to an inactive node";
    EXPECT_EQ(Route(far, a), "none") << "from an inactive node";
    auto connectionOff = Make<CDeactivateGraphConnectionAction>("Cut");
    connectionOff->targetConnection = bc;
    EXPECT_TRUE(connectionOff->Execute());
    // With F off and B-C cut, A still reaches B, but nothing leads on from there.
    EXPECT_EQ(Route(a, c), "none") << "the only middle way cut";
    auto connectionOn = Make<CActivateGraphConnectionAction>("Mend");
    connectionOn->targetConnection = bc;
    EXPECT_TRUE(connectionOn->Execute());
    // Switching on what is already on succeeds; the actions fail for want of a target, not for
    // want of a change.
    EXPECT_TRUE(connectionOn->Execute()) << "already on";
    auto on = Make<CActivateGraphNodeAction>("On");
    on->targetNode = far;
    EXPECT_TRUE(on->Execute());
    EXPECT_EQ(Route(a, c), "AFC") << "without a rebuild";
    auto loose = Make<CActivateGraphNodeAction>("Loose");
    EXPECT_FALSE(loose->Execute()) << "without a target";
}

TEST_F(GraphTest, TiesKeepTheFirstPredecessorAndExpandInQueueOrder) {
    // Two routes of 200 from S to T: the one whose first connection is listed first wins.
    for (const bool upperFirst : {true, false}) {
        SCOPED_TRACE(upperFirst ? "upper first" : "lower first");
        // A new graph for each pass keeps the first pass's connections out of the second's table.
        // The nodes share the scene, so the second S, U, D and T get longer unique names.
        graph = Make<CGraph>(upperFirst ? "Upper first" : "Lower first", scene);
        const auto s = Node("S", {0, 100}), u = Node("U", {100, 0}), d = Node("D", {100, 200}), t = Node("T", {200, 100});
        if (upperFirst) {
            Join(s, u, true, 100);
            Join(s, d, true, 100);
        } else {
            Join(s, d, true, 100);
            Join(s, u, true, 100);
        }
        Join(u, t, true, 100);
        Join(d, t, true, 100);
        graph->RebuildGraph();
        // Both middle nodes are reached at 100. The one queued first is expanded first and brings
        // T to 200; the other offers 200 as well, which is not less, so the first predecessor
        // stays.
        EXPECT_EQ(Route(s, t), upperFirst ? "SUT" : "SDT");
        // From T back: T's edge lists hold U first, so U is queued first and kept.
        EXPECT_EQ(Route(t, s), "TUS");
    }
}

TEST_F(GraphTest, CostsFollowPositionsAndScalesAndWalkCodesTheDirection) {
    const auto a = Node("A", {300, 0}), b = Node("B", {200, 0});
    const auto half1 = Node("H", {0, 500}, 0.5f), half2 = Node("I", {100, 500}, 0.5f);
    const auto zero1 = Node("Z", {0, 800}, 0.0f), zero2 = Node("Y", {100, 800}, -2.0f);
    const auto d1 = Node("P", {0, 1000}), d2 = Node("Q", {100, 1100});
    const auto ab = Join(a, b);
    // The length plus 0.5, divided by the mean of the two scales and cut to an integer: 100.5 / 1
    // gives 100, and for the next pair 100.5 / 0.5 gives 201.
    EXPECT_EQ(ab->GetCost(), 100);
    EXPECT_EQ(Join(half1, half2)->GetCost(), 201);
    // Both ends count as 0.01, so 100.5 / 0.01 gives 10050 and there is no division by zero or
    // negative cost.
    EXPECT_EQ(Join(zero1, zero2)->GetCost(), 10050) << "a scale of 0 or less counts as 0.01";
    EXPECT_EQ(Join(a, d1, true, 0xFFFFFFFFu)->GetCost(), CGraphConnection::kMaxCost);
    const auto diagonal = Join(d1, d2);
    const auto loose = Make<CGraphConnection>("Loose", graph);
    // With one end set there is no cost and no direction. This connection stays below the graph,
    // so the rebuild further down has to cope with it too.
    loose->startNode = a;
    EXPECT_EQ(loose->GetCost(), -1);
    EXPECT_EQ(loose->GetForwardWalkCode(), kWalkNone);
    EXPECT_EQ(loose->GetBackwardWalkCode(), kWalkNone);
    graph->RebuildGraph();

    // Right to left: Left, and Right walked back.
    std::vector<SGraphPathStep> path = Path(a, b);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].cost, 100u);
    EXPECT_EQ(path[0].walkCode, kWalkLeft);
    EXPECT_EQ(path[0].reverseWalkCode, kWalkRight);
    path = Path(b, a);
    EXPECT_EQ(path[0].walkCode, kWalkRight);
    EXPECT_EQ(path[0].reverseWalkCode, kWalkLeft);
    path = Path(d1, d2);
    // From (0, 1000) to (100, 1100) both differences are 100; horizontal codes need the x
    // difference to be the larger one. Since y grows downwards, the walk is Backward.
    EXPECT_EQ(path[0].walkCode, kWalkBackward) << "an exact diagonal is vertical";
    EXPECT_EQ(Path(d2, d1)[0].walkCode, kWalkForward);

    // Neither a rebuild nor NotifyGraph follows, so a changed animation must show in the next
    // search by itself. The chosen code applies from start to end; the other way gets its
    // opposite.
    ab->animation = kWalkForwardLeft;
    path = Path(b, a);
    EXPECT_EQ(path[0].walkCode, kWalkBackwardRight) << "walked backwards";
    EXPECT_EQ(Path(a, b)[0].walkCode, kWalkForwardLeft);
    ab->animation = kWalkCustom;
    ab->customAnimation = "cat_jump";
    path = Path(a, b);
    EXPECT_EQ(path[0].walkCode, kWalkCustom);
    EXPECT_EQ(path[0].customText, "cat_jump");
    // A custom animation has no opposite, so the text is given for the start-to-end direction
    // alone. Walking from B to A, it moves to the reverse text and the forward text is empty.
    EXPECT_EQ(path[0].reverseCustomText, "");
    path = Path(b, a);
    EXPECT_EQ(path[0].walkCode, kWalkCustom);
    EXPECT_EQ(path[0].customText, "");
    EXPECT_EQ(path[0].reverseCustomText, "cat_jump");

    // Opposites pair up both ways, 0 with 1, 2 with 3, 4 with 7 and 5 with 6. Codes from 8 up,
    // unknown ones such as 40 included, are their own opposite.
    const struct {
        std::uint32_t code, opposite;
    } opposites[] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {4, 7}, {5, 6}, {6, 5}, {7, 4}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {40, 40}};
    for (const auto& row : opposites)
        EXPECT_EQ(OppositeWalkCode(row.code), row.opposite) << row.code;
}

TEST_F(GraphTest, ANewConnectionWaitsForTheRebuildAndAnUpdateTakesTheNewCost) {
    const auto a = Node("A", {0, 0}), b = Node("B", {100, 0}), c = Node("C", {300, 0});
    const auto ab = Join(a, b);
    graph->RebuildGraph();
    Join(b, c);
    EXPECT_EQ(Route(a, c), "none") << "not in the table until the rebuild";
    graph->RebuildGraph();
    EXPECT_EQ(Route(a, c), "ABC");
    ab->customDistance = 7;
    // Brings this one connection's edges up to date in the table, so the new cost of 7 replaces
    // 100 without a rebuild.
    ab->NotifyGraph();
    EXPECT_EQ(Path(a, b)[0].cost, 7u);
    ab->bidirectional = false;
    ab->NotifyGraph();
    EXPECT_EQ(Route(b, a), "none") << "the edge back removed";
    ab->bidirectional = true;
    ab->NotifyGraph();
    EXPECT_EQ(Route(b, a), "BA") << "and added again";
    // Rebuilding without connections must work, and a search for nodes the table does not know
    // finds nothing.
    const auto empty = Make<CGraph>("Empty", scene);
    empty->RebuildGraph();
    std::vector<SGraphPathStep> path;
    EXPECT_FALSE(empty->FindPath(a, b, path));
}

TEST_F(GraphTest, DebugLinesShowOnlyWithTheirFlagInTheirColours) {
    const auto a = Node("A", {10.4f, 20.6f}), b = Node("B", {110, 20});
    b->active = false;
    // A and B differ in both respects: A is active and takes input, B is neither, which gives them
    // different colours and alphas.
    b->SetNoInput(true);
    const auto ab = Join(a, b, false);
    auto renderer = std::make_shared<StubGfxRenderer>();
    core.renderer = renderer;
    a->Update(0.0f);
    ab->Update(0.0f);
    EXPECT_TRUE(renderer->debugLines.empty()) << "without debug flag 1";
    SetDebugFlags(1);
    a->Update(0.0f);
    b->Update(0.0f);
    ab->Update(0.0f);
    // Flags and renderer are put back before the first ASSERT, since a failing ASSERT leaves the
    // test at once and would carry them into later tests.
    ClearDebugFlags(1);
    core.renderer.reset();
    ASSERT_EQ(renderer->debugLines.size(), 11u);
    // A's diamond about (10, 21), 10 units out; in input colour, full alpha.
    EXPECT_FLOAT_EQ(renderer->debugLines[0].from.x, 0.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[0].from.y, 21.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[0].to.x, 10.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[0].to.y, 11.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[0].colour.r, 251.0f / 255.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[0].colour.a, 1.0f);
    // B: "No Input" pink at 0.3.
    EXPECT_FLOAT_EQ(renderer->debugLines[4].colour.r, 246.0f / 255.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[4].colour.g, 101.0f / 255.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[4].colour.a, 0.3f);
    // The connection: green quarter, blue middle, red one-way end at B's alpha.
    EXPECT_FLOAT_EQ(renderer->debugLines[8].to.x, 10.4f + (110.0f - 10.4f) * 0.25f);
    // The connection starts at A's exact x of 10.4, whereas the diamond is drawn about the rounded
    // 10. Its first part ends at 10.4 + 99.6 * 0.25 = 35.3.
    EXPECT_FLOAT_EQ(renderer->debugLines[8].colour.g, 196.0f / 255.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[9].colour.b, 1.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[10].colour.r, 246.0f / 255.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[10].colour.g, 34.0f / 255.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[10].colour.a, 0.3f);
}

// Every pair of 200 random graphs of 30 nodes: path existence and total cost as networkx's
// Dijkstra finds them on the same integer costs, worked out by numpy in float32.
TEST_F(GraphTest, EveryPairOfRandomGraphsAgreesWithNetworkx) {
    if (RunTool("/usr/bin/python3 -c 'import networkx, numpy' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-networkx or python3-numpy is missing";
    constexpr int kGraphs = 200, kNodes = 30;
    // The seed is fixed and the raw output is reduced with %, because the standard defines the
    // engine's numbers exactly but not those of its distributions. A mismatch therefore comes back
    // on each run.
    std::mt19937 random(20261219);
    std::ostringstream json;
    // Nine significant digits bring a float back unchanged, so the script computes with the very
    // same positions and scales.
    json.precision(9);
    json << "[";
    // One set of nodes and connections, laid out again for each graph: the objects' making
    // is not what this measures.
    constexpr int kMostEdges = 70;
    std::vector<std::shared_ptr<CGraphNode>> nodes;
    for (int n = 0; n < kNodes; ++n)
        nodes.push_back(Node("N" + std::to_string(n), {0, 0}));
    std::vector<std::shared_ptr<CGraphConnection>> connections;
    // The ends given here are placeholders; each graph sets its own before the rebuild.
    for (int e = 0; e < kMostEdges; ++e)
        connections.push_back(Join(nodes[0], nodes[1]));
    std::vector<std::vector<long long>> costs(kGraphs);
    for (int g = 0; g < kGraphs; ++g) {
        json << (g ? "," : "") << "{\"nodes\":[";
        for (int n = 0; n < kNodes; ++n) {
            // The braces make the x draw come before the y draw; as arguments of a plain function
            // call their order would be open.
            const vec2 at{static_cast<float>(random() % 1000), static_cast<float>(random() % 1000)};
            const int pick = static_cast<int>(random() % 10);
            // One node in ten gets scale 0 to reach the 0.01 floor, one 0.5, one 1.7 and the other
            // seven 1.
            const float scale = pick == 0 ? 0.0f : pick == 1 ? 0.5f : pick == 2 ? 1.7f : 1.0f;
            CGraphNode& node = *nodes[static_cast<std::size_t>(n)];
            node.SetPosition(at);
            node.characterScale = scale;
            node.active = random() % 8 != 0;
            json << (n ? "," : "") << "[" << at.x << "," << at.y << "," << scale << "," << (node.active ? 1 : 0) << "]";
        }
        json << "],\"edges\":[";
        // Between 30 and 69 connections, so some of the 70 are left over in each graph.
        const int count = 30 + static_cast<int>(random() % 40);
        for (int e = 0; e < kMostEdges; ++e) {
            CGraphConnection& connection = *connections[static_cast<std::size_t>(e)];
            if (e >= count) {
                // A leftover connection keeps its ends from an earlier graph, so it has to be
                // inactive or it would add an edge the script never hears of.
                connection.active = false;
                continue;
            }
            const int a = static_cast<int>(random() % kNodes);
            int b = static_cast<int>(random() % kNodes);
            // Avoids joining a node to itself: the next one is taken, and after 29 comes 0.
            if (b == a)
                b = (a + 1) % kNodes;
            const int kind = static_cast<int>(random() % 20);
            connection.startNode = nodes[static_cast<std::size_t>(a)];
            connection.endNode = nodes[static_cast<std::size_t>(b)];
            // One in twenty gets a distance above the cost limit, three in twenty 1 to 300, and
            // the rest 0, which means the cost is worked out from the nodes.
            connection.customDistance = kind == 0 ? 0x7FFFFFFFu : kind < 4 ? 1 + random() % 300 : 0;
            connection.bidirectional = random() % 3 != 0;
            connection.active = random() % 10 != 0;
            json << (e ? "," : "") << "[" << a << "," << b << "," << (connection.bidirectional ? 1 : 0) << ","
                 << (connection.active ? 1 : 0) << "," << connection.customDistance << "]";
        }
        json << "]}";
        graph->RebuildGraph();
        for (int u = 0; u < kNodes; ++u) {
            for (int v = 0; v < kNodes; ++v) {
                std::vector<SGraphPathStep> path;
                // -1 stands for no path, a node to itself included, as in the script's rows.
                long long total = -1;
                if (graph->FindPath(nodes[static_cast<std::size_t>(u)], nodes[static_cast<std::size_t>(v)], path)) {
                    total = 0;
                    // Four steps at the limit of 1 << 30 already exceed 32 bits, so the sum is
                    // kept in a long long.
                    for (const SGraphPathStep& step : path)
                        total += step.cost;
                }
                // Stored row by row: the pair u, v is at u * 30 + v, the order in which the script
                // writes its numbers and the comparison reads them.
                costs[static_cast<std::size_t>(g)].push_back(total);
            }
        }
    }
    json << "]";
    TempDir dir;
    WriteFileBytes(dir.File("graphs.json"), json.str());
    // The script repeats the cost rule on its own, rounding to float32 after each operation, since
    // wider arithmetic could cut to a different integer. Scales 1 and 0.5 at a distance of 100
    // give 100.5 / 0.75 = 134. Inactive nodes and connections are left out, and of several edges
    // between the same two nodes the cheapest is kept, because a DiGraph holds just one for each
    // direction.
    WriteFileBytes(dir.File("paths.py"), R"(import json, sys
import networkx as nx
import numpy as np
f = np.float32
out = []
for g in json.load(open(sys.argv[1])):
    nodes = g["nodes"]
    G = nx.DiGraph()
    G.add_nodes_from(i for i, n in enumerate(nodes) if n[3])
    for a, b, both, active, custom in g["edges"]:
        if not active:
            continue
        if custom:
            cost = min(custom, 1 << 30)
        else:
            sa = f(max(nodes[a][2], 0.01)) if nodes[a][2] > 0.01 else f(0.01)
            sb = f(nodes[b][2]) if nodes[b][2] > 0.01 else f(0.01)
            s = f(sa + f(f(sb - sa) * f(0.5)))
            dx = f(f(nodes[b][0]) - f(nodes[a][0])); dy = f(f(nodes[b][1]) - f(nodes[a][1]))
            length = np.sqrt(f(f(dx * dx) + f(dy * dy)))
            cost = int(f(f(length + f(0.5)) / s))
        for u, v in ([(a, b), (b, a)] if both else [(a, b)]):
            if u in G and v in G and (not G.has_edge(u, v) or G[u][v]["w"] > cost):
                G.add_edge(u, v, w=cost)
    row = []
    for u in range(len(nodes)):
        lengths = nx.single_source_dijkstra_path_length(G, u, weight="w") if u in G else {}
        for v in range(len(nodes)):
            row.append(-1 if u == v or v not in lengths or u not in G else lengths[v])
    out.append(" ".join(map(str, row)))
open(sys.argv[2], "w").write("\n".join(out))
)");
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("paths.py") + "' '" + dir.File("graphs.json") + "' '" +
                      dir.File("lengths.txt") + "'"),
              0);
    std::istringstream expected(ReadFileBytes(dir.File("lengths.txt")));
    int mismatches = 0, found = 0;
    for (int g = 0; g < kGraphs; ++g) {
        for (int pair = 0; pair < kNodes * kNodes; ++pair) {
            long long want = 0;
            // Stops at the first missing number, as everything read after it would be compared
            // with the wrong pair.
            ASSERT_TRUE(expected >> want) << "graph " << g;
            const long long got = costs[static_cast<std::size_t>(g)][static_cast<std::size_t>(pair)];
            found += got >= 0 ? 1 : 0;
            // Each mismatch is counted, but only the first five are described, to keep a broad
            // failure readable.
            if (got != want && ++mismatches <= 5)
                ADD_FAILURE() << "graph " << g << ": " << pair / kNodes << " -> " << pair % kNodes << " costs " << got
                              << ", networkx " << want;
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Guards against agreement on nothing: if hardly any pair had a path, both sides would match
    // on -1 and no cost would be tested.
    EXPECT_GT(found, kGraphs * 100) << "most pairs are joined";
}

} // namespace
} // namespace Velto::Test
