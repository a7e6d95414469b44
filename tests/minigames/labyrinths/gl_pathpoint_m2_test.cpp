// The labyrinths' path points without a puzzle: the two-way neighbour list built at load, its
// edits, the editor's marker and lines against play, and the library's rows.
#include "support/game_kit.h"

#include "game/deduction/deduction_classes.h"
#include "game/objects/game_objects_library.h"
#include "hierarchy/hierarchy.h"
#include "minigames/labyrinths/gl_pathpoint_m2.h"
#include "minigames/labyrinths/labyrinths_classes.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_system.h"
#include "support/gfx_doubles.h"

#include <algorithm>
#include <functional>
#include <map>

namespace Velto::Test {
namespace PathpointM2Tests {
namespace {

using Point = std::shared_ptr<CGLPathpointM2>;

class PathpointM2Test : public GameKitByKind {
protected:
    void SetUp() override {
        CGLPathpointM2::StaticClassInfo();
        GameKitByKind::SetUp();
        renderer = std::make_shared<StubGfxRenderer>();
        core.renderer = renderer;
        library = GameObjectsLibrary::Create(&core);
        ASSERT_TRUE(library);
    }
    void TearDown() override {
        library.reset();
        GameKitByKind::TearDown();
    }
    static void List(const Point& from, const Point& to) {
        reference_ptr<CGLPathpointM2> entry;
        entry = to;
        from->GetNextPathpoints().push_back(entry);
    }
    // A lists B, B lists A, C lists A and a deleted point, D lists nothing; A to D loaded in
    // order, A at (0, 0) and every next one 100 to the right.
    std::map<std::string, Point> Graph() {
        std::map<std::string, Point> points;
        float x = 0.0f;
        for (const char* name : {"A", "B", "C", "D"}) {
            points[name] = Make<CGLPathpointM2>(name);
            points[name]->SetPosition({x, 0.0f});
            x += 100.0f;
        }
        const Point gone = Make<CGLPathpointM2>("Gone");
        List(points["A"], points["B"]);
        List(points["B"], points["A"]);
        List(points["C"], gone);
        List(points["C"], points["A"]);
        hierarchy->DeleteObject(gone);
        for (const char* name : {"A", "B", "C", "D"})
            points[name]->OnLoaded();
        return points;
    }
    static std::vector<std::string> Neighbours(const CGLPathpointM2& point) {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < point.GetNeighbourCount(); ++i) {
            const Point neighbour = point.GetNeighbour(i);
            names.push_back(neighbour ? neighbour->GetName() : "-");
        }
        return names;
    }

    std::shared_ptr<StubGfxRenderer> renderer;
    std::shared_ptr<IObjectLibrary> library;
};

TEST_P(PathpointM2Test, LoadEntersEveryResolvingLinkOnBothSides) {
    auto points = Graph();
    // B lists A back, so A's entry in B's list is made twice: once by A's load, once by B's
    // own. C's link to the deleted point adds nothing anywhere.
    const std::map<std::string, std::vector<std::string>> expected{
        {"A", {"B", "C"}}, {"B", {"A", "A"}}, {"C", {"A"}}, {"D", {}}};
    for (const auto& [name, neighbours] : expected) {
        SCOPED_TRACE(name);
        const CGLPathpointM2& point = *points[name];
        EXPECT_EQ(Neighbours(point), neighbours);
        EXPECT_FALSE(point.GetNeighbour(point.GetNeighbourCount())) << "the index of the count";
        EXPECT_FALSE(point.GetNeighbour(-1));
    }
}

TEST_P(PathpointM2Test, AddSkipsAnEqualEntryAndRemoveTakesTheFirstOnly) {
    auto points = Graph();
    const Point& b = points["B"];
    b->AddNeighbour(points["A"]);
    b->AddNeighbour(nullptr);
    EXPECT_EQ(Neighbours(*b), (std::vector<std::string>{"A", "A"}));
    b->AddNeighbour(points["D"]);
    EXPECT_EQ(Neighbours(*b), (std::vector<std::string>{"A", "A", "D"}));
    b->RemoveNeighbour(points["A"]);
    EXPECT_EQ(Neighbours(*b), (std::vector<std::string>{"A", "D"}));
    b->RemoveNeighbour(points["C"]);
    EXPECT_EQ(Neighbours(*b), (std::vector<std::string>{"A", "D"})) << "not listed: no change";
    b->RemoveNeighbour(points["A"]);
    b->RemoveNeighbour(points["D"]);
    EXPECT_EQ(b->GetNeighbourCount(), 0);
}

TEST_P(PathpointM2Test, AChangedListRebuildsOnlyThatPointsOwnLinks) {
    auto points = Graph();
    const auto field = CGLPathpointM2::StaticClassInfo()->FindField(CGLPathpointM2::kNextPathpointsName);
    ASSERT_TRUE(field);
    List(points["A"], points["D"]);
    points["A"]->OnNotification(field);
    // C's reverse entry is gone from A until the next load, and D does not learn of A.
    EXPECT_EQ(Neighbours(*points["A"]), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(Neighbours(*points["D"]), (std::vector<std::string>{}));
    EXPECT_EQ(Neighbours(*points["B"]), (std::vector<std::string>{"A", "A"}));
    const auto other = CGLPathpointM2::StaticClassInfo()->FindField("Width");
    ASSERT_TRUE(other);
    points["B"]->OnNotification(other);
    EXPECT_EQ(Neighbours(*points["B"]), (std::vector<std::string>{"A", "A"})) << "another field changes nothing";
}

TEST_P(PathpointM2Test, TheSearchesPlainNeighbourIsGetNeighboursThroughEveryEditAndDeletion) {
    auto points = Graph();
    const Point e = Make<CGLPathpointM2>("E");
    const struct {
        const char* edit;
        std::function<void()> apply;
    } steps[] = {
        {"as loaded", [] {}},
        {"A adds E", [&] { points["A"]->AddNeighbour(e); }},
        {"A removes B, the entries after it move up", [&] { points["A"]->RemoveNeighbour(points["B"]); }},
        {"A adds B back at the end", [&] { points["A"]->AddNeighbour(points["B"]); }},
        {"E deleted from the hierarchy", [&] { hierarchy->DeleteObject(e); }},
        {"C's own links made again",
         [&] { points["C"]->OnNotification(CGLPathpointM2::StaticClassInfo()->FindField(CGLPathpointM2::kNextPathpointsName)); }},
        {"A deleted from the hierarchy", [&] { hierarchy->DeleteObject(points["A"]); }},
    };
    for (const auto& step : steps) {
        step.apply();
        for (const char* name : {"A", "B", "C", "D"}) {
            const CGLPathpointM2& point = *points[name];
            // Twice: the second read comes from what the first kept. The plain read goes first,
            // since a lock of an entry whose object left drops the entry's cache.
            for (int read = 0; read < 2; ++read)
                for (std::int32_t i = -1; i <= point.GetNeighbourCount(); ++i) {
                    const CGLPathpointM2* const plain = point.NeighbourAt(i);
                    EXPECT_EQ(plain, point.GetNeighbour(i).get()) << step.edit << ", " << name << " " << i;
                }
        }
    }
}

TEST_P(PathpointM2Test, TheEditorShowsMarkersAndWhiteLinesWhilePlayHidesBoth) {
    auto points = Graph();
    RunFrames(1);
    for (const auto& [name, point] : points) {
        SCOPED_TRACE(name);
        EXPECT_EQ(point->IsVisible(), IsEditor());
        if (IsEditor()) {
            EXPECT_EQ(point->GetTextureName(), "_whitetex.png");
            EXPECT_EQ(point->GetWidth(), 10.0f);
            EXPECT_EQ(point->GetHeight(), 10.0f);
            EXPECT_TRUE(point->IsPivotInCenter());
        }
    }
    if (!IsEditor()) {
        EXPECT_TRUE(renderer->debugLines.empty());
        return;
    }
    // One line a frame for each resolving authored link (A to B, B to A, C to A), from the
    // point to the one it lists.
    std::vector<std::pair<float, float>> lines;
    for (const auto& line : renderer->debugLines) {
        lines.emplace_back(line.from.x, line.to.x);
        EXPECT_EQ(line.from.y, 0.0f);
        EXPECT_EQ(line.to.y, 0.0f);
        for (const float channel : {line.colour.r, line.colour.g, line.colour.b, line.colour.a})
            EXPECT_EQ(channel, 1.0f);
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::pair<float, float>>{{0.0f, 100.0f}, {100.0f, 0.0f}, {200.0f, 0.0f}}));
}

TEST_P(PathpointM2Test, ANewPointIsAMarkerAtOnce) {
    const Point point = Make<CGLPathpointM2>("New");
    point->OnCreated(false);
    EXPECT_EQ(point->GetTextureName(), "_whitetex.png");
    EXPECT_EQ(point->GetWidth(), 10.0f);
    EXPECT_EQ(point->GetHeight(), 10.0f);
    EXPECT_TRUE(point->IsPivotInCenter());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PathpointM2Test, ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor),
                         HierarchyKindName);

TEST(LabyrinthClassesTest, TheLabyrinthRowsFollowTheEvidenceConditionsOfTheGameLibrary) {
    // As the program does: the evidence rows first; twice changes nothing.
    RegisterDeductionClasses();
    RegisterLabyrinthClasses();
    RegisterLabyrinthClasses();
    NullEngineCore core;
    const std::shared_ptr<IObjectLibrary> library = GameObjectsLibrary::Create(&core);
    ASSERT_TRUE(library);
    const std::vector<std::string> rows = GameObjectsLibrary::GetRowNames();
    const auto at = std::find(rows.begin(), rows.end(), "CTreeReliefMGBallHome");
    ASSERT_NE(at, rows.end());
    const auto evidence = std::find(rows.begin(), at, "CEvidCollectedCondition");
    ASSERT_NE(evidence, at);
    // Only the pair-matching rows, when registered, come between.
    for (auto between = evidence + 1; between != at; ++between)
        EXPECT_EQ(between->rfind("CPairMatching", 0), 0u) << *between;
    // The tilt labyrinth's rows, the path point, the gears labyrinth's (its gear's activation
    // segments and connection data brought along after the gear), then the token labyrinth's.
    const std::vector<std::string> order{"CTreeReliefMGBallHome",
                                         "CTreeReliefMGGap",
                                         "CTreeReliefMGWall",
                                         "CTreeReliefMGBall",
                                         "CTreeReliefMinigame",
                                         "CTreeReliefMGLabyrinth",
                                         "CGLPathpointM2",
                                         "CGearsLabyrinthGearM2",
                                         "CGearsLabyrinthGearM2ActivationSegment",
                                         "CGearsLabyrinthGearM2ConnectionData",
                                         "CGearsLabyrinthHandleM2",
                                         "CGearsLabyrinthMinigameM2",
                                         "CLabyrinthMinigame",
                                         "CLabyrinthMGToken"};
    EXPECT_EQ(std::vector<std::string>(at, std::min(at + 14, rows.end())), order);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "CLabyrinthMGToken"), 1);
    for (const std::string& name : order) {
        const std::shared_ptr<CClassTypeInfo> found = FindClass(name);
        ASSERT_TRUE(found) << name;
    }
    for (const char* name : {"CTreeReliefMGBallHome", "CTreeReliefMGGap", "CTreeReliefMGWall", "CTreeReliefMGBall",
                             "CTreeReliefMGLabyrinth"})
        EXPECT_EQ(FindClass(name)->GetBaseClass(), FindClass("CPanel")) << name;
    EXPECT_EQ(FindClass("CTreeReliefMinigame")->GetBaseClass(), FindClass("CBaseMinigame"));
    EXPECT_EQ(FindClass("CGLPathpointM2")->GetBaseClass(), FindClass("CPanel"));
    EXPECT_EQ(FindClass("CLabyrinthMinigame")->GetBaseClass(), FindClass("CBaseMinigame"));
    EXPECT_EQ(FindClass("CLabyrinthMGToken")->GetBaseClass(), FindClass("CMinigameObject"));
    EXPECT_EQ(FindClass("CGearsLabyrinthGearM2")->GetBaseClass(), FindClass("CPanel"));
    EXPECT_EQ(FindClass("CGearsLabyrinthHandleM2")->GetBaseClass(), FindClass("CMinigameObject"));
    EXPECT_EQ(FindClass("CGearsLabyrinthMinigameM2")->GetBaseClass(), FindClass("CBaseMinigame"));
}

} // namespace
} // namespace PathpointM2Tests
} // namespace Velto::Test
