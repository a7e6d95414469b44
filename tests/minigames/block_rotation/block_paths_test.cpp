// The block paths alone: the shortest way over the authored links, its tie rules, the points
// it may not enter, and random lattices against networkx.
#include "minigames/block_rotation/block_paths.h"
#include "minigames/path_points/pathpoint.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"
#include "support/test_support.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using PathPoint = std::shared_ptr<CPathpoint>;

// Points are built straight into a hierarchy under one plain widget, with no board or block. What
// a block would hold is given by an occupied test or a list of held points instead.
class BlockPathsTest : public GameKit {
protected:
    void SetUp() override {
        CPathpoint::StaticClassInfo();
        GameKit::SetUp();
        root = Make<CWidget>("Network");
    }
    PathPoint At(const std::string& name, float x, float y) {
        PathPoint point = Make<CPathpoint>(name, root);
        point->SetPosition({x, y});
        return point;
    }
    // Links one way only; a two-way link takes two calls. The entry goes to the end of the list,
    // so the order of the calls is the order of the links, which decides ties between equally long
    // ways.
    static void List(const PathPoint& from, const PathPoint& to) {
        reference_ptr<CPathpoint> entry;
        entry = to;
        from->GetNextPathpoints().push_back(entry);
    }
    // The start is not part of a path, so the way S-A-T reads "A T". An empty path becomes "-",
    // which stands alike for no way, a null end and a start that is its own target.
    static std::string Names(const std::vector<PathPoint>& path) {
        std::string out;
        for (const PathPoint& point : path)
            out += (out.empty() ? "" : " ") + point->GetName();
        return out.empty() ? "-" : out;
    }

    std::shared_ptr<CWidget> root;
};

TEST_F(BlockPathsTest, TiesGoToThePointPutInFirstAndBlockedOrDanglingPointsAreNotEntered) {
    struct Case {
        const char* label;
        // "from-to" links in the order they are listed; "S-?" lists a reference to nothing.
        std::vector<std::string> links;
        std::set<std::string> noInput;
        std::set<std::string> occupied;
        std::string expected;
    };
    // S (0, 0); A and B 10 away, T 10 beyond both, so S-A-T and S-B-T both weigh 20. C is a
    // dead end; X a short cut to T.
    const std::vector<Case> cases = {
        {"equal routes: A listed first", {"S-A", "S-B", "A-T", "B-T"}, {}, {}, "A T"},
        {"equal routes: B listed first", {"S-B", "S-A", "A-T", "B-T"}, {}, {}, "B T"},
        {"the target held by a block", {"S-A", "A-T"}, {}, {"T"}, "-"},
        {"no way there", {"S-A", "T-A"}, {}, {}, "-"},
        {"one way only: the link is listed on the far end", {"A-S", "A-T"}, {}, {}, "-"},
        {"a dangling entry is passed over", {"S-?", "S-A", "A-T"}, {}, {}, "A T"},
        {"a short cut that takes no input", {"S-X", "X-T", "S-A", "A-T"}, {"X"}, {}, "A T"},
        {"the short cut open", {"S-X", "X-T", "S-A", "A-T"}, {}, {}, "X T"},
        {"a block on the way", {"S-X", "X-T", "S-A", "A-T"}, {}, {"X"}, "A T"},
        {"the target takes no input", {"S-A", "A-T"}, {"T"}, {}, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets new points, since the links and no-input flags of the case before stay on
        // the old ones. They are deleted at the end of the pass, so the same six names can be used
        // again.
        std::map<std::string, PathPoint> points = {{"S", At("S", 0, 0)},    {"A", At("A", 10, 0)},  {"B", At("B", 0, 10)},
                                               {"T", At("T", 10, 10)},  {"X", At("X", 3, 3)},   {"C", At("C", -50, 0)}};
        for (const std::string& link : c.links) {
            const PathPoint& from = points.at(link.substr(0, 1));
            // The point must exist when it is listed, so it is made, listed and then deleted; the
            // entry stays in S's list with nothing behind it. The search has to step over it and
            // go on to S-A.
            if (link[2] == '?') {
                const PathPoint gone = At("Gone", 1, 0);
                List(from, gone);
                hierarchy->DeleteObject(gone);
                continue;
            }
            List(from, points.at(link.substr(2, 1)));
        }
        for (const std::string& name : c.noInput)
            points.at(name)->SetNoInput(true);
        const auto occupied = [&](const CPathpoint& point) { return c.occupied.count(point.GetName()) != 0; };
        EXPECT_EQ(Names(FindBlockPath(points["S"], points["T"], occupied)), c.expected);
        for (const auto& [name, point] : points)
            hierarchy->DeleteObject(point);
    }
}

TEST_F(BlockPathsTest, APointReachedFirstAtAShorterDistanceIsNeverOvertakenByALongerOne) {
    // S lists C (11 away), A (10) and B (10). Were equal distances raised to the next free
    // whole number, B would wait behind C, and T, 0 beyond either, would be taken out through
    // C at 11 before B gave it 10.
    const PathPoint s = At("S", 0, 0);
    // The half units matter: BlockLinkLength gives 10 for 10.5 and 11 for 11.5, and 0 for the 0.5
    // between T and either neighbour. The way through B thus weighs 10 and the one through C 11,
    // although C is listed first.
    const PathPoint c = At("C", 11.5f, 0);
    const PathPoint a = At("A", 0, 10);
    const PathPoint b = At("B", 10.5f, 0);
    const PathPoint t = At("T", 11.0f, 0);
    for (const PathPoint& next : {c, a, b})
        List(s, next);
    List(c, t);
    List(b, t);
    ASSERT_EQ(BlockLinkLength(*s, *b), 10);
    ASSERT_EQ(BlockLinkLength(*s, *c), 11);
    ASSERT_EQ(BlockLinkLength(*c, *t), 0);
    ASSERT_EQ(BlockLinkLength(*b, *t), 0);
    EXPECT_EQ(Names(FindBlockPath(s, t, nullptr)), "B T");
    EXPECT_EQ(Names(FindBlockPath(s, s, nullptr)), "-") << "already there";
    EXPECT_EQ(Names(FindBlockPath(nullptr, t, nullptr)), "-");
    EXPECT_EQ(Names(FindBlockPath(s, nullptr, nullptr)), "-");
}

// The board's kept arrays against FindBlockPath on one small network, edited between searches
// in every way that leaves the link epoch where it was, and in ways that move it.
TEST_F(BlockPathsTest, TheKeptNetworkAnswersAsThePlainSearchAfterEachEdit) {
    // S (0, 0) lists A (10, 0) then B (0, 12); both list T (10, 12): S-A-T weighs 22, S-B-T 22.
    const PathPoint s = At("S", 0, 0);
    const PathPoint a = At("A", 10, 0);
    const PathPoint b = At("B", 0, 12);
    const PathPoint t = At("T", 10, 12);
    // Not in the list handed to Refresh and not linked at first. It comes into play when S's first
    // link is pointed at it, so the network has to find it by following that link.
    const PathPoint loose = At("Loose", 5, 6);
    List(s, a);
    List(s, b);
    List(a, t);
    List(b, t);
    std::vector<std::weak_ptr<CPathpoint>> listed{s, a, b, t};
    CBlockPathNetwork network;
    std::vector<const CPathpoint*> held;
    struct Step {
        const char* label;
        std::function<void()> edit;
        std::string expected;
    };
    // The edits add up, so the order of the steps matters. S's links go from A, B to Loose, B,
    // then to Loose, A, and are then cleared. "Loose T" wins meanwhile because its two links are
    // under 8 each, less than 16 in all against 22 through A or B.
    const std::vector<Step> steps = {
        {"as built: the tie goes to A, listed first", [] {}, "A T"},
        {"A moved far off", [&] { a->SetPosition({10, -500}); }, "B T"},
        {"A back, B moved far off", [&] { a->SetPosition({10, 0}); b->SetPosition({0, 500}); }, "A T"},
        {"B back, A held", [&] { b->SetPosition({0, 12}); held = {a.get()}; }, "B T"},
        {"both held", [&] { held = {a.get(), b.get()}; }, "-"},
        {"none held, B closed", [&] { held.clear(); b->SetNoInput(true); }, "A T"},
        {"B open, S's first link re-pointed in place at the loose point",
         [&] {
             b->SetNoInput(false);
             // Overwrites the element through the list itself. The list keeps its length, so a
             // network that compared only lengths would go on answering "A T".
             s->GetNextPathpoints()[0] = reference_ptr<CPathpoint>(loose);
         },
         "B T"},
        {"the loose point, not listed, links to T", [&] { List(loose, t); }, "Loose T"},
        {"S's second link re-pointed through its property at A",
         [&] { s->FindProperty("Next pathpoints", "")->SetElementGuid(1, a->GetGuid()); }, "Loose T"},
        {"the loose point taken out of the hierarchy, still held", [&] { hierarchy->DeleteObject(loose); }, "A T"},
        {"S's links cleared", [&] { s->GetNextPathpoints().clear(); }, "-"},
        {"S lists B again", [&] { List(s, b); }, "B T"},
        {"B deleted", [&] { hierarchy->DeleteObject(b); }, "-"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.edit();
        const auto occupied = [&](const CPathpoint& point) {
            return std::find(held.begin(), held.end(), &point) != held.end();
        };
        const std::string plain = Names(FindBlockPath(s, t, occupied));
        ASSERT_EQ(plain, step.expected) << "the plain search";
        // As the board asks: once over the kept arrays, once more over new ones, else the plain search.
        std::vector<PathPoint> path{s};
        // The path goes in holding S, so a Find that left old content in place would give "S" in
        // the steps that expect "-". Refresh comes before Find, as the edit just made has to reach
        // the arrays.
        network.Refresh(listed);
        // False means that the arrays cannot answer, not that there is no way: no way is true with
        // an empty path. Forget drops the arrays, the second Refresh builds them from the points
        // as they stand, and that second try must answer.
        if (!network.Find(*s, *t, held, path)) {
            network.Forget();
            network.Refresh(listed);
            ASSERT_TRUE(network.Find(*s, *t, held, path)) << "new arrays answer";
        }
        EXPECT_EQ(Names(path), plain);
    }
}

// Random lattices of jittered points with random one-way and two-way links, some points taking
// no input and some held by blocks; networkx gives the shortest length over the same weights,
// and the one path wherever no other path is as short.
TEST_F(BlockPathsTest, RandomLatticesAgreeWithNetworkx) {
    constexpr int kGraphs = 60;
    std::mt19937 random(243);
    std::ostringstream json;
    json << "[";
    struct Graph {
        std::vector<PathPoint> points;
        int start = 0;
        int target = 0;
        std::vector<PathPoint> path;
    };
    std::vector<Graph> graphs;
    for (int g = 0; g < kGraphs; ++g) {
        const int width = 3 + static_cast<int>(random() % 5);
        const int height = 3 + static_cast<int>(random() % 5);
        // Half the graphs on a coarse grid with small jitter (many ties), half fine-grained.
        const float jitter = g % 2 == 0 ? 0.0f : 37.0f;
        Graph graph;
        // A jitter of 0 leaves the points on the grid, where straight links weigh 100 and
        // diagonals 141 and equal ways are common. With 37 each coordinate shifts by up to 37
        // either way, so a single shortest way is likelier.
        std::uniform_real_distribution<float> shake(-jitter, jitter);
        for (int r = 0; r < height; ++r)
            for (int col = 0; col < width; ++col)
                graph.points.push_back(At("P" + std::to_string(g) + "_" + std::to_string(r * width + col),
                                          100.0f * static_cast<float>(col) + shake(random),
                                          100.0f * static_cast<float>(r) + shake(random)));
        const int n = static_cast<int>(graph.points.size());
        graph.start = static_cast<int>(random() % static_cast<unsigned>(n));
        graph.target = static_cast<int>(random() % static_cast<unsigned>(n));
        std::set<int> removed;
        for (int i = 0; i < n; ++i) {
            // The start stays in play, while each other point, the target included, is taken out
            // one time in eight. About half of those are closed on the point itself; the rest are
            // gathered below as held, so both reasons for refusing a point can meet in one graph.
            if (i == graph.start || random() % 8 != 0)
                continue;
            removed.insert(i);
            if (random() % 2 == 0)
                graph.points[static_cast<std::size_t>(i)]->SetNoInput(true);
        }
        json << (g == 0 ? "" : ",") << "{\"n\":" << n << ",\"start\":" << graph.start << ",\"target\":" << graph.target
             << ",\"removed\":[";
        bool first = true;
        for (const int i : removed) {
            json << (first ? "" : ",") << i;
            first = false;
        }
        json << "],\"edges\":[";
        first = true;
        // Writes the link into the point's list and into the JSON, with the weight BlockLinkLength
        // gives. Both searches thus work on the same whole numbers and the judge needs no
        // coordinates.
        const auto link = [&](int i, int j) {
            const PathPoint& from = graph.points[static_cast<std::size_t>(i)];
            const PathPoint& to = graph.points[static_cast<std::size_t>(j)];
            List(from, to);
            json << (first ? "" : ",") << "[" << i << "," << j << "," << BlockLinkLength(*from, *to) << "]";
            first = false;
        };
        for (int r = 0; r < height; ++r)
            for (int col = 0; col < width; ++col) {
                const int i = r * width + col;
                // Looks only right, down and down-right, so each pair of neighbours comes up once
                // and no link is listed twice; -1 stands for no neighbour. In a lattice 3 wide,
                // point 4 has the candidates 5, 7 and, one time in three, 8.
                for (const int j : {col + 1 < width ? i + 1 : -1, r + 1 < height ? i + width : -1,
                                    col + 1 < width && r + 1 < height && random() % 3 == 0 ? i + width + 1 : -1}) {
                    if (j < 0 || random() % 6 == 0)
                        continue;
                    // Values 0 and 3 link both ways, 1 only back to i and 2 only on to j, so about
                    // half the pairs are one-way.
                    const unsigned way = random() % 4;
                    if (way != 1)
                        link(i, j);
                    if (way != 2)
                        link(j, i);
                }
            }
        json << "]}";
        std::set<const CPathpoint*> held;
        for (const int i : removed)
            if (!graph.points[static_cast<std::size_t>(i)]->IsNoInput())
                held.insert(graph.points[static_cast<std::size_t>(i)].get());
        graph.path = FindBlockPath(graph.points[static_cast<std::size_t>(graph.start)],
                                   graph.points[static_cast<std::size_t>(graph.target)],
                                   [&](const CPathpoint& point) { return held.count(&point) != 0; });
        graphs.push_back(std::move(graph));
    }
    json << "]";

    TempDir dir;
    WriteFileBytes(dir.File("graphs.json"), json.str());
    // One line per graph: none, or the length and then either the one shortest path or tie.
    // Removing a node drops its links too, which matches a point that may not be entered. The
    // start is cut off by [1:], so a way 4, 5, 8 is written 5,8, the form rebuilt from our own
    // path below.
    WriteFileBytes(dir.File("judge.py"),
                   "import json, sys, networkx as nx\n"
                   "out = open(sys.argv[2], 'w')\n"
                   "for graph in json.load(open(sys.argv[1])):\n"
                   "    g = nx.DiGraph(); g.add_nodes_from(range(graph['n']))\n"
                   "    for i, j, w in graph['edges']:\n"
                   "        g.add_edge(i, j, weight=w)\n"
                   "    g.remove_nodes_from(graph['removed'])\n"
                   "    s, t = graph['start'], graph['target']\n"
                   "    if s == t or t not in g or not nx.has_path(g, s, t):\n"
                   "        out.write('none\\n'); continue\n"
                   "    length = nx.dijkstra_path_length(g, s, t)\n"
                   "    paths = list(nx.all_shortest_paths(g, s, t, weight='weight'))\n"
                   "    only = ','.join(map(str, paths[0][1:])) if len(paths) == 1 else 'tie'\n"
                   "    out.write('%d %s\\n' % (length, only))\n");
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("judge.py") + "' '" + dir.File("graphs.json") + "' '" +
                      dir.File("verdict.txt") + "'"),
              0)
        << "python3-networkx is needed";
    std::istringstream verdict(ReadFileBytes(dir.File("verdict.txt")));
    int reached = 0;
    int exact = 0;
    int ties = 0;
    for (const Graph& graph : graphs) {
        SCOPED_TRACE("graph " + std::to_string(&graph - graphs.data()));
        std::string first;
        ASSERT_TRUE(verdict >> first);
        if (first == "none") {
            EXPECT_TRUE(graph.path.empty());
            continue;
        }
        std::string only;
        verdict >> only;
        ASSERT_FALSE(graph.path.empty());
        ++reached;
        EXPECT_EQ(graph.path.back(), graph.points[static_cast<std::size_t>(graph.target)]);
        int length = 0;
        std::string ours;
        const CPathpoint* from = graph.points[static_cast<std::size_t>(graph.start)].get();
        for (const PathPoint& step : graph.path) {
            length += BlockLinkLength(*from, *step);
            from = step.get();
            for (std::size_t i = 0; i < graph.points.size(); ++i)
                if (graph.points[i] == step)
                    ours += (ours.empty() ? "" : ",") + std::to_string(i);
        }
        EXPECT_EQ(length, std::stoi(first));
        // With several shortest ways only the length is judged, since the rule that the first
        // listed wins is ours and not one networkx applies.
        if (only == "tie") {
            ++ties;
        } else {
            EXPECT_EQ(ours, only);
            ++exact;
        }
    }
    // Guards against a run that proves little: if the seed or the chances change so that few
    // graphs have a way, a single way or a tie, the loop above could pass almost empty.
    EXPECT_GT(reached, kGraphs / 2) << "most graphs lead somewhere";
    EXPECT_GT(exact, 5);
    EXPECT_GT(ties, 2) << "the coarse grids tie";
}

} // namespace
} // namespace Velto::Test
