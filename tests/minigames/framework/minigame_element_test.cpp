// Board elements over real pieces: a gone object, enabling and disabling, the grid search,
// and the nearest point on a segment.
#include "minigames/framework/minigame_element.h"

#include "minigames/framework/minigame_fixture.h"
#include "minigames/framework/minigame_object.h"

namespace Velto::Test {
namespace {

// Gives the element a cursor kind of its own, so Enable has something other than zero to put on
// the piece.
class HandElement final : public CBaseMinigameElement {
public:
    using CBaseMinigameElement::CBaseMinigameElement;
    std::int32_t GetEnabledOverCursor() const override { return CMinigameObject::kCursorHand; }
};

class MinigameElementTest : public MinigameKit {
public:
    using GameKit::Make;
    void SetUp() override {
        CMinigameObject::StaticClassInfo();
        MinigameKit::SetUp();
    }
    std::shared_ptr<CMinigameObject> MakePiece(const std::string& name) {
        auto piece = Make<CMinigameObject>(name);
        piece->SetTexture("pictures/puzzles/knob.png");
        // Set after the texture, so the size does not depend on the picture. Width and height
        // differ, so a mix-up of the two shows.
        piece->SetWidth(30.0f);
        piece->SetHeight(20.0f);
        return piece;
    }
};

TEST_F(MinigameElementTest, AnElementForwardsToItsPieceAndEnablingSetsTheCursorThenTheInput) {
    const auto piece = MakePiece("Piece");
    piece->SetPosition({40.0f, 50.0f});
    HandElement element(piece);
    EXPECT_FALSE(element.IsObjectGone());
    EXPECT_EQ(element.GetObject(), piece);
    EXPECT_EQ(element.GetPosition().x, 40.0f);
    EXPECT_EQ(element.GetWidth(), 30.0f);
    EXPECT_EQ(element.GetHeight(), 20.0f);
    element.SetPosition({70.0f, 80.0f});
    EXPECT_EQ(piece->GetPositionAbsolute().y, 80.0f);

    // The piece must be hovered first. Otherwise the cursor layer would be empty throughout, and
    // an empty layer after Disable would prove nothing.
    piece->MouseEnter(nullptr, {});
    element.Disable();
    EXPECT_EQ(piece->GetOverCursor(), 0);
    EXPECT_FALSE(piece->IsInputEnabled());
    EXPECT_EQ(cursor->NameOnLayer(CMinigameObject::kOverCursorLayer), "");
    element.Enable();
    EXPECT_EQ(piece->GetOverCursor(), CMinigameObject::kCursorHand);
    EXPECT_TRUE(piece->IsInputEnabled());
    EXPECT_EQ(cursor->NameOnLayer(CMinigameObject::kOverCursorLayer), "type 2");
}

TEST_F(MinigameElementTest, AnElementWhoseObjectIsGoneIsReportedGoneAndChangesNothing) {
    // Made outside the hierarchy, so this pointer is the one owner and the reset below destroys
    // the piece. The element therefore must not keep it alive.
    auto lost = std::make_shared<CMinigameObject>();
    CBaseMinigameElement element(lost);
    lost.reset();
    EXPECT_TRUE(element.IsObjectGone());
    EXPECT_FALSE(element.GetObject());
    element.Enable();
    element.Disable();
    EXPECT_TRUE(cursor->layers.empty());
}

TEST_F(MinigameElementTest, FindElementInGridGivesRowAndColumnOfARaggedGrid) {
    std::vector<std::shared_ptr<CMinigameObject>> pieces;
    for (int i = 0; i < 5; ++i)
        pieces.push_back(MakePiece("Piece" + std::to_string(i)));
    // Wraps a piece in a new element on each call, so the search has to match by the piece while
    // the test compares the grid's own element pointers.
    const auto element = [&](int i) { return std::make_shared<CBaseMinigameElement>(pieces[i]); };
    const MinigameElementGrid grid{{element(0), element(1), element(2)}, {element(3), element(4)}};
    // A value no index can have, so a result that was not written is recognisable.
    std::int32_t row = -7;
    std::int32_t column = -7;
    EXPECT_EQ(FindElementInGrid(grid, pieces[4], row, column), grid[1][1]);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(FindElementInGrid(grid, pieces[2], row, column), grid[0][2]);
    EXPECT_EQ(column, 2);

    const auto stranger = MakePiece("Stranger");
    // The successful searches above wrote real indexes, so the markers are set again before the
    // failing ones, a stranger and an empty grid.
    row = column = -7;
    EXPECT_FALSE(FindElementInGrid(grid, stranger, row, column));
    EXPECT_FALSE(FindElementInGrid({}, pieces[0], row, column));
    EXPECT_EQ(row, -7) << "left unchanged";
    EXPECT_EQ(column, -7);
}

// The point is projected on the segment and the parameter held to 0..1. The slanted row gives
// (0*10 + 10*10) / 200 = 0.5, hence (5, 5); the point before the start gives -0.4, taken as 0.
// With both ends equal the length is zero and there is nothing to divide by, so the first end is
// returned.
TEST(ClosestPointOnSegmentTest, TheParameterIsClampedAndADegenerateSegmentGivesItsFirstEnd) {
    struct Case {
        const char* name;
        vec2 p, a, b, expected;
    } const cases[] = {
        {"above the middle", {5.0f, 3.0f}, {0.0f, 0.0f}, {10.0f, 0.0f}, {5.0f, 0.0f}},
        {"before the start", {-4.0f, 2.0f}, {0.0f, 0.0f}, {10.0f, 0.0f}, {0.0f, 0.0f}},
        {"beyond the end", {14.0f, -2.0f}, {0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 0.0f}},
        {"a slanted segment", {0.0f, 10.0f}, {0.0f, 0.0f}, {10.0f, 10.0f}, {5.0f, 5.0f}},
        {"no length", {3.0f, 3.0f}, {1.0f, 2.0f}, {1.0f, 2.0f}, {1.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vec2 found = ClosestPointOnSegment(c.p, c.a, c.b);
        EXPECT_FLOAT_EQ(found.x, c.expected.x);
        EXPECT_FLOAT_EQ(found.y, c.expected.y);
    }
}

} // namespace
} // namespace Velto::Test
