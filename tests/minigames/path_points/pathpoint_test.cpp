// Path points without a puzzle: the two-way neighbour list built at load against the
// authored "Next pathpoints", the editor's marker and lines against play, the block
// functions called by name, and the saved fields.
#include "support/game_kit.h"

#include "hierarchy/hierarchy.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/path_points/pathpoint.h"
#include "reflection/class_type_info.h"
#include "io/xml_node_ex.h"
#include "reflection/function.h"
#include "support/gfx_doubles.h"
#include "support/object_round_trip.h"

#include <map>

namespace Velto::Test {
namespace {

using Point = std::shared_ptr<CPathpoint>;

// Runs each test twice, once in a play hierarchy and once in an editor one, with IsEditor()
// choosing the expected values. The stub renderer records the debug lines that the tests count.
class PathpointTest : public GameKitByKind {
protected:
    void SetUp() override {
        // The class's type info is requested before the kit starts, so it exists by the time a
        // test makes a point or loads one from its saved form.
        CPathpoint::StaticClassInfo();
        GameKitByKind::SetUp();
        renderer = std::make_shared<StubGfxRenderer>();
        core.renderer = renderer;
        core.createXml = [] { return CreateXMLNode(); };
        // The library is given a pointer to core, so the renderer and the XML factory are put in
        // place first.
        library = CreateMinigamesLibrary(&core);
        SetMinigamesLibrary(library);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the global pointer is cleared before the library is released,
        // and the library goes before the kit whose core it was given.
        SetMinigamesLibrary(nullptr);
        library.reset();
        GameKitByKind::TearDown();
    }
    // Appends to the authored list only. The neighbours of either point do not change until
    // OnLoaded runs, so links have to be made before the load.
    static void List(const Point& from, const Point& to) {
        reference_ptr<CPathpoint> entry;
        entry = to;
        from->GetNextPathpoints().push_back(entry);
    }
    // A lists B, B lists A, C lists A, D lists a deleted object, E lists nothing; loaded A to E.
    std::map<std::string, Point> Graph() {
        // The points are all made and linked before the first load, because loading one point also
        // writes into the neighbour lists of the points it names. The load order A to E fixes the
        // order of the neighbours that the tests compare.
        std::map<std::string, Point> points;
        for (const char* name : {"A", "B", "C", "D", "E"})
            points[name] = Make<CPathpoint>(name);
        const Point gone = Make<CPathpoint>("Gone");
        List(points["A"], points["B"]);
        List(points["B"], points["A"]);
        List(points["C"], points["A"]);
        List(points["D"], gone);
        // Deleted after D has listed it and while the local pointer still holds it. D therefore
        // loads with an entry that is present in its list but no longer resolves, although the
        // object itself is still in memory.
        hierarchy->DeleteObject(gone);
        for (const char* name : {"A", "B", "C", "D", "E"})
            points[name]->OnLoaded();
        return points;
    }
    // Gives the names in stored order, so comparisons check order and duplicates too. An entry
    // that resolves to nothing shows as "-" instead of being dropped, which would hide it.
    static std::vector<std::string> Neighbours(const CPathpoint& point) {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < point.GetNeighbourCount(); ++i) {
            const Point neighbour = point.GetNeighbour(i);
            names.push_back(neighbour ? neighbour->GetName() : "-");
        }
        return names;
    }

    std::shared_ptr<StubGfxRenderer> renderer;
    std::shared_ptr<VeltoMinigamesObjectsLibrary> library;
};

TEST_P(PathpointTest, LoadBuildsTheTwoWayListWhileTheAuthoredListStaysAsWritten) {
    auto points = Graph();
    struct Case {
        const char* name;
        std::vector<std::string> neighbours;
        std::int32_t next;
    };
    // A's load puts A into B's list, and B's own load adds A again from its authored entry, hence
    // A twice. A holds B once, because the reverse entry from B's load is not added when B is
    // already there; C then follows from C's load. D keeps its authored count of 1 but gains no
    // neighbour.
    const Case cases[] = {{"A", {"B", "C"}, 1}, {"B", {"A", "A"}, 1}, {"C", {"A"}, 1}, {"D", {}, 1}, {"E", {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPathpoint& point = *points[c.name];
        EXPECT_EQ(Neighbours(point), c.neighbours);
        EXPECT_EQ(point.GetNextPathpointsCount(), c.next);
        // An index below zero or equal to the count gives null, in both the neighbour list and the
        // authored list.
        EXPECT_FALSE(point.GetNeighbour(-1));
        EXPECT_FALSE(point.GetNeighbour(point.GetNeighbourCount()));
        EXPECT_FALSE(point.GetNextPathpointsEntry(-1));
        EXPECT_FALSE(point.GetNextPathpointsEntry(c.next));
    }
    // Index 0 is within D's count of 1, so a null here comes from the reference and not from the
    // range. Callers have to check the entry even when the index is valid.
    EXPECT_FALSE(points["D"]->GetNextPathpointsEntry(0)) << "the deleted target";
    EXPECT_EQ(points["C"]->GetNextPathpointsEntry(0), points["A"]);
}

TEST_P(PathpointTest, TheEditorShowsAMarkerAndLinesWhilePlayHidesBoth) {
    auto points = Graph();
    RunFrames(2);
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        SCOPED_TRACE(name);
        const CPathpoint& point = *points[name];
        EXPECT_EQ(point.IsVisible(), IsEditor());
        if (IsEditor()) {
            EXPECT_EQ(point.GetTextureName(), "_whitetex.png");
            EXPECT_EQ(point.GetWidth(), 10.0f);
            EXPECT_EQ(point.GetHeight(), 10.0f);
            EXPECT_TRUE(point.IsPivotInCenter());
        }
    }
    // One line per resolving authored entry (A, B and C list one each), every frame.
    EXPECT_EQ(renderer->debugLines.size(), IsEditor() ? 6u : 0u);
    if (IsEditor()) {
        for (const auto& line : renderer->debugLines) {
            EXPECT_EQ(line.colour.r, 1.0f);
            EXPECT_EQ(line.colour.a, 1.0f);
        }
        // Editing the list drops the reverse entries until the next load.
        const auto field = points["A"]->GetClassTypeInfo()->FindField("Next pathpoints");
        ASSERT_TRUE(field);
        // The list itself is not altered; the notification alone makes A rebuild from its own
        // entries. Its neighbours go from B and C to just B, since C was there only through C's
        // load.
        points["A"]->OnNotification(field);
        EXPECT_EQ(Neighbours(*points["A"]), (std::vector<std::string>{"B"}));
    }
}

// In play a point rests after its frame, as a panel does, until it is given work (a fade); in
// the editor it draws its lines every frame and never rests.
TEST_P(PathpointTest, InPlayAPointRestsUntilItHasWorkAndInTheEditorItDrawsEveryFrame) {
    auto points = Graph();
    RunFrames(2);
    for (const char* name : {"A", "B", "C", "D", "E"})
        EXPECT_EQ(points[name]->IsUpdateIdle(), !IsEditor()) << name;
    // A fade is work, so A has to leave its rest in play as well, while B, which was given
    // nothing, stays as it was.
    points["A"]->FadeOut(0.5f);
    RunFrames(2);
    EXPECT_FALSE(points["A"]->IsUpdateIdle()) << "fading";
    EXPECT_EQ(points["B"]->IsUpdateIdle(), !IsEditor());
    RunFrames(64);
    EXPECT_FALSE(points["A"]->IsFading());
    // The fade has ended by now, but a point goes to rest only after a frame that finds nothing
    // left to do, so one more frame runs before the idle check.
    RunFrames(1);
    EXPECT_EQ(points["A"]->IsUpdateIdle(), !IsEditor()) << "the fade over";
    // The renderer keeps adding to the same list, so one frame's lines are the difference between
    // two sizes. The three in the editor include A's line, even though A has faded out.
    const std::size_t lines = renderer->debugLines.size();
    RunFrames(1);
    EXPECT_EQ(renderer->debugLines.size() - lines, IsEditor() ? 3u : 0u) << "three lines a frame";
}

TEST_P(PathpointTest, BlockAndUnblockByNameSetTheFlagAndTheFieldsSurviveBothObjectForms) {
    const Point a = Make<CPathpoint>("A");
    const Point b = Make<CPathpoint>("B");
    List(a, b);
    Function<void()> block;
    Function<void()> unblock;
    // Stops the test if the name is not found, since the function is called right below.
    ASSERT_TRUE(a->BindFunction("Block", block));
    ASSERT_TRUE(a->BindFunction("Unblock", unblock));
    // Blocking is a flag and not a counter: after two blocks, the single unblock below is enough
    // to clear it.
    for (int twice = 0; twice < 2; ++twice) {
        block(nullptr);
        EXPECT_TRUE(a->IsBlocked());
    }
    unblock(nullptr);
    EXPECT_FALSE(a->IsBlocked());
    // Blocked again so that the round trip carries a value that differs from the unblocked state.
    block(nullptr);
    for (const char* flag : {"Start pathpoint", "End pathpoint", "Special pathpoint", "Checkpoint pathpoint"})
        a->FindProperty(flag, "")->SetText("1");
    a->FindProperty("Progress", "")->SetText("2.5");
    EXPECT_TRUE(a->IsStartPathpoint() && a->IsEndPathpoint() && a->IsSpecialPathpoint() && a->IsCheckpointPathpoint());
    EXPECT_EQ(a->GetProgress(), 2.5f);
    // Both points are loaded before saving, so the neighbour lists are filled when the object is
    // written. If they were saved along with the authored list, the copies would show doubled
    // entries.
    a->OnLoaded();
    b->OnLoaded();
    // Keeps each second hierarchy alive after the helper returns, so that the loaded points can be
    // examined below.
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "A",
                               {"Start pathpoint", "End pathpoint", "Special pathpoint", "Checkpoint pathpoint",
                                "Blocked", "Progress"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    // One copy for each of the two object forms; without this check a form that was left out would
    // go unnoticed.
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies) {
        const Point loadedA = DynamicCast<CPathpoint>(copy->FindObjectByPath("A"));
        const Point loadedB = DynamicCast<CPathpoint>(copy->FindObjectByPath("B"));
        ASSERT_TRUE(loadedA && loadedB);
        ASSERT_EQ(loadedA->GetNextPathpointsCount(), 1);
        // The reference has to resolve to the B of the same copy, not to the original B that still
        // exists in the first hierarchy.
        EXPECT_EQ(loadedA->GetNextPathpointsEntry(0), loadedB);
        // Rebuilt by the load: B learns of A again, once.
        EXPECT_EQ(Neighbours(*loadedA), (std::vector<std::string>{"B"}));
        EXPECT_EQ(Neighbours(*loadedB), (std::vector<std::string>{"A"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PathpointTest, ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor),
                         HierarchyKindName);

} // namespace
} // namespace Velto::Test
