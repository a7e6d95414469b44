// The grid helpers on small boards: rows by anchor and tolerance, the position source, a
// second grouping into the same list, the path-point look-up, the subtree walk by class,
// and the default auto-solve of a minigame that cannot finish.
#include "minigames/framework/minigame_fixture.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/pack_a/grid_helpers.h"
#include "reflection/class_registration.h"
#include "widgets/widget.h"

#include <string>
#include <vector>

namespace Velto::Test {

// The suite's one registration of the shared test minigame.
VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

class GridHelpersTest : public MinigameKit {
protected:
    std::shared_ptr<CMinigameObject> Piece(const std::string& name, float x, float y,
                                           const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto piece = Make<CMinigameObject>(name, parent);
        piece->SetPosition(vec2{x, y});
        return piece;
    }
    // Rows as "a b | c", the names in each row's order.
    static std::string Text(const GridRows& rows) {
        std::string text;
        for (const GridRow& row : rows) {
            if (!text.empty())
                text += " | ";
            std::string names;
            for (const auto& object : row)
                names += (names.empty() ? "" : " ") + object->GetName();
            text += names;
        }
        return text;
    }
};

TEST_F(GridHelpersTest, RowsFollowTheirAnchorsWithAStrictTolerance) {
    struct Case {
        const char* name;
        std::vector<float> ys;
        const char* rows;
    };
    // The pieces stand at x 10 * index, so each row reads in making order.
    const Case cases[] = {
        {"0 15 30 in order", {0.0f, 15.0f, 30.0f}, "p0 p1 | p2"},
        {"15 first anchors all three", {15.0f, 0.0f, 30.0f}, "p0 p1 p2"},
        {"exactly 20 apart", {0.0f, 20.0f}, "p0 | p1"},
        {"19.99 apart", {0.0f, 19.99f}, "p0 p1"},
        {"rows sorted top down", {100.0f, 0.0f}, "p1 | p0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = Make<CWidget>(std::string("Board ") + c.name);
        for (std::size_t i = 0; i < c.ys.size(); ++i)
            Piece("p" + std::to_string(i), 10.0f * static_cast<float>(i), c.ys[i], board);
        GridRows rows;
        GroupObjectsIntoRows(rows, board, false);
        EXPECT_EQ(Text(rows), c.rows);
    }
}

TEST_F(GridHelpersTest, ObjectsInARowAreOrderedByXAndTheRootItselfIsGrouped) {
    auto root = Piece("root", 50.0f, 0.0f);
    Piece("right", 90.0f, 5.0f, root);
    Piece("left", -40.0f, -5.0f, root);
    // Local positions: the children's are relative to the root, yet compared as they stand.
    GridRows rows;
    GroupObjectsIntoRows(rows, root, false);
    EXPECT_EQ(Text(rows), "left root right");
}

TEST_F(GridHelpersTest, TheAbsoluteFlagLetsBoardsInDifferentParentsShareRows) {
    auto upper = Make<CWidget>("Upper");
    auto lower = Make<CWidget>("Lower");
    lower->SetPosition(vec2{0.0f, 200.0f});
    auto scene = Make<CWidget>("Scene");
    Piece("a", 0.0f, 0.0f, upper);
    Piece("b", 10.0f, 200.0f, upper);
    Piece("c", 20.0f, 0.0f, lower);
    GridRows absolute;
    GroupObjectsIntoRows(absolute, upper, true);
    GroupObjectsIntoRows(absolute, lower, true);
    EXPECT_EQ(Text(absolute), "a | b c");
    GridRows local;
    GroupObjectsIntoRows(local, upper, false);
    GroupObjectsIntoRows(local, lower, false);
    EXPECT_EQ(Text(local), "a c | b");
    // Nothing to group leaves the list as it was.
    GroupObjectsIntoRows(local, scene, false);
    GroupObjectsIntoRows(local, nullptr, false);
    EXPECT_EQ(Text(local), "a c | b");
}

TEST_F(GridHelpersTest, ASecondGroupingJoinsTheOldAnchorsAndSortsAgain) {
    auto first = Make<CWidget>("First");
    Piece("a", 30.0f, 100.0f, first);
    Piece("b", 0.0f, 0.0f, first);
    GridRows rows;
    GroupObjectsIntoRows(rows, first, false);
    ASSERT_EQ(Text(rows), "b | a");
    auto second = Make<CWidget>("Second");
    Piece("c", 10.0f, 110.0f, second);
    Piece("d", 5.0f, 50.0f, second);
    GroupObjectsIntoRows(rows, second, false);
    EXPECT_EQ(Text(rows), "b | d | c a");

    GridRows empty;
    GridRow& row = AddObjectToRow(Piece("e", 0.0f, 0.0f), empty, false);
    EXPECT_TRUE(row.empty());
    EXPECT_EQ(empty.size(), 1u);
    // An empty row is skipped by the search and counts as y 0 in the sort.
    GridRow& next = AddObjectToRow(Piece("f", 0.0f, 5.0f), empty, false);
    EXPECT_EQ(empty.size(), 2u);
    EXPECT_TRUE(next.empty());
}

struct FakeBlock {
    std::shared_ptr<CWidget> point;
    std::shared_ptr<CWidget> GetPathpoint() const { return point; }
};

TEST_F(GridHelpersTest, ThePathPointLookUpGivesTheFirstBlockStandingThere) {
    auto one = Make<CWidget>("One");
    auto two = Make<CWidget>("Two");
    auto twin = Make<CWidget>("Twin of one");
    auto first = std::make_shared<FakeBlock>(FakeBlock{one});
    auto second = std::make_shared<FakeBlock>(FakeBlock{one});
    auto gone = std::make_shared<FakeBlock>(FakeBlock{two});
    std::vector<std::weak_ptr<FakeBlock>> blocks{gone, first, second};
    gone.reset();
    EXPECT_EQ(FindObjectOnPathpoint(blocks, one.get()).lock(), first);
    EXPECT_FALSE(FindObjectOnPathpoint(blocks, two.get()).lock()) << "a block that no longer exists";
    // Identity, not position: a point at the same place is another point.
    EXPECT_FALSE(FindObjectOnPathpoint(blocks, twin.get()).lock());
    EXPECT_FALSE(FindObjectOnPathpoint(blocks, static_cast<const CWidget*>(nullptr)).lock());
}

TEST_F(GridHelpersTest, TheSubtreeWalkListsTheRootFirstAndLooksUnderOtherParents) {
    auto root = Make<CWidget>("Root");
    auto branch = Make<CHierarchyObject>("Branch", root);
    Make<CWidget>("Deep", branch);
    auto piece = Make<CMinigameObject>("Piece", root);
    Make<CWidget>("Under piece", piece);
    std::vector<std::shared_ptr<CWidget>> widgets;
    CollectChildrenOfType(widgets, root);
    std::string names;
    for (const auto& widget : widgets)
        names += widget->GetName() + ";";
    EXPECT_EQ(names, "Root;Deep;Piece;Under piece;");

    std::vector<std::shared_ptr<CHierarchyObject>> pieces;
    CollectChildrenOfType(root, CMinigameObject::StaticClassInfo(), pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], piece);
    CollectChildrenOfType(nullptr, CMinigameObject::StaticClassInfo(), pieces);
    CollectChildrenOfType(widgets, nullptr);
    EXPECT_EQ(pieces.size(), 1u);
    EXPECT_EQ(widgets.size(), 4u);
}

TEST_F(GridHelpersTest, TheDefaultSolveOfAnInactiveOrFinishedMinigameChangesNothing) {
    auto game = MakeMinigame();
    game->CBaseMinigame::Solve();
    EXPECT_FALSE(game->IsFinished());
    EXPECT_TRUE(TakeLog().empty());
    game->Activate();
    game->CBaseMinigame::Solve();
    EXPECT_TRUE(game->IsFinished());
    TakeLog();
    game->CBaseMinigame::Solve();
    EXPECT_TRUE(TakeLog().empty());
}

} // namespace
} // namespace Velto::Test
