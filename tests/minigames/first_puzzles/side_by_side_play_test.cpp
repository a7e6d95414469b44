// The Extras' side-by-side puzzle played by SDL input: a multi minigame runs a row of four
// switch triangles and two rotating fields at once. The fields are solved first, then the
// row: each board's end shows its mark, and only the second finishes the puzzle, which alone
// reports. The solved puzzle keeps both boards over a save, a save with one board solved
// plays on to the end, and the HUD's skip solves both.
#include <gtest/gtest.h>

#include "minigames/first_puzzles/rotating_field.h"
#include "minigames/first_puzzles/rotating_fields_minigame.h"
#include "minigames/framework/multi_minigame.h"
#include "reflection/rtti_cast.h"
#include "triangle_row_kit.h"

namespace Velto::Test {
namespace {
namespace side_by_side_road {

// The sixth page at (132, 60), the tile at (160, 160), 96 x 72.
constexpr int kTileX = 132 + 160 + 48, kTileY = 60 + 160 + 36;
constexpr int kPage = 6;
constexpr float kTrianglesX = 112.0f, kTrianglesY = 240.0f;
// The fields' board at (652, 200): two fields with their buttons below, then the check.
constexpr int kFieldsX = 652, kFieldsY = 200;
constexpr int kCorrect[2] = {2, 3};
constexpr int kButtonY = kFieldsY + 136 + 20;
constexpr int kCheckX = kFieldsX + 72 + 48, kCheckY = kFieldsY + 196 + 20;
// The marks (48 x 48) at (238, 472) and (748, 472).
constexpr int kMarkX[2] = {238, 748};
constexpr int kMarkY = 472;

int ButtonX(int field) { return kFieldsX + 120 * field + 60; }

class SideBySidePlayTest : public TriangleRowGame {
protected:
    SideBySidePlayTest() : TriangleRowGame("Scene.Triangles", {kTrianglesX, kTrianglesY}) {}
    bool Open() { return OpenPuzzle("PZ_SideBySide", kTileX, kTileY, "Scene.Both", kPage); }
    std::shared_ptr<CMultiMinigame> Container() const { return DynamicCast<CMultiMinigame>(Minigame()); }
    std::shared_ptr<CRotatingFieldsMinigame> Fields() const { return Find<CRotatingFieldsMinigame>("Scene.Fields"); }
    std::shared_ptr<CRotatingField> FieldAt(int field) const {
        return Find<CRotatingField>("Scene.Fields.Field " + std::to_string(field + 1));
    }
    void Turn(int field) {
        Click(ButtonX(field), kButtonY);
        const auto turning = FieldAt(field);
        EXPECT_TRUE(turning->IsRotating()) << "field " << field;
        EXPECT_TRUE(FramesUntil([&] { return !turning->IsRotating(); }, 60)) << "field " << field;
        Frames(2);
    }
    void ExpectMarks(bool first, bool second) const {
        EXPECT_EQ(Shown("Scene.Done 1"), first) << "OnMGFinished_1";
        EXPECT_EQ(Shown("Scene.Done 2"), second) << "OnMGFinished_2";
    }
    void ExpectBothBoardsSolved() const {
        EXPECT_TRUE(Triangles()->IsFinished());
        EXPECT_TRUE(Fields()->IsFinished());
        EXPECT_EQ(InPlace(), kRowSlots);
        for (int field = 0; field < 2; ++field)
            EXPECT_EQ(FieldAt(field)->GetTextureNumber(), static_cast<std::uint32_t>(kCorrect[field])) << field;
    }
};

TEST_F(SideBySidePlayTest, BothBoardsRunAtOnceAndTheSecondSolvedFinishesThePuzzle) {
    if (!Open())
        return;
    const auto container = Container();
    const auto triangles = Triangles();
    const auto fields = Fields();
    ASSERT_TRUE(container && triangles && fields);
    EXPECT_TRUE(container->IsActive());
    EXPECT_TRUE(triangles->IsActive()) << "both boards start with the container";
    EXPECT_TRUE(fields->IsActive());
    EXPECT_TRUE(triangles->GetDontTouchHud());
    EXPECT_TRUE(fields->GetDontTouchHud());
    ASSERT_EQ(Places().size(), 4u);
    EXPECT_LT(InPlace(), kRowSlots) << "the first start shuffled the row";
    ExpectMarks(false, false);

    // The right-hand board first: the order is the player's.
    for (int field = 0; field < 2; ++field)
        for (int step = 0; step < kCorrect[field]; ++step)
            Turn(field);
    Click(kCheckX, kCheckY);
    Frames(2);
    EXPECT_TRUE(fields->IsFinished());
    EXPECT_TRUE(triangles->IsActive()) << "the other board plays on";
    EXPECT_FALSE(container->IsFinished());
    ExpectMarks(false, true);
    EXPECT_TRUE(Log().empty()) << "a board's end is not the puzzle's";

    SortTheRow();
    Frames(2);
    EXPECT_TRUE(container->IsFinished());
    ExpectBothBoardsSolved();
    ExpectMarks(true, true);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    ExpectFrame("side_by_side_solved");
    // From the picture script: each mark's teal disc above its tick, and the left panel's
    // fill between its border and the row.
    for (const int x : kMarkX)
        ExpectColour(PixelAt(x + 24, kMarkY + 10), 0x2A9D8F, 8);
    ExpectColour(PixelAt(100, 190), 0x1B2A49, 8);

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Container());
    EXPECT_TRUE(Container()->IsFinished());
    ExpectBothBoardsSolved();
    ExpectMarks(true, true);
    EXPECT_TRUE(Log().empty()) << "a finished puzzle is not started again";
    ExpectFrame("side_by_side_solved");
}

TEST_F(SideBySidePlayTest, ASaveWithOneBoardSolvedKeepsItAndTheOtherStillFinishesThePuzzle) {
    if (!Open())
        return;
    for (int field = 0; field < 2; ++field)
        for (int step = 0; step < kCorrect[field]; ++step)
            Turn(field);
    Click(kCheckX, kCheckY);
    Frames(2);
    ASSERT_TRUE(Fields()->IsFinished());
    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto container = Container();
    ASSERT_TRUE(container && Triangles() && Fields());
    EXPECT_TRUE(container->IsActive());
    EXPECT_FALSE(container->IsFinished());
    EXPECT_TRUE(Fields()->IsFinished());
    EXPECT_TRUE(Triangles()->IsActive());
    ExpectMarks(false, true);
    // The restored board still reports to the restored container.
    SortTheRow();
    Frames(2);
    EXPECT_TRUE(container->IsFinished());
    ExpectBothBoardsSolved();
    ExpectMarks(true, true);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
}

// Closed on the frame of the first field's turn: the reloaded puzzle is played on by clicks,
// the fields first and then the row, and finishes.
TEST_F(SideBySidePlayTest, APuzzleClosedMidTurnIsSolvedByClicksOnTheReloadedGame) {
    if (!Open())
        return;
    const auto next = [this](SMove& move) {
        for (int field = 0; field < 2; ++field)
            if (FieldAt(field) && FieldAt(field)->GetTextureNumber() != static_cast<std::uint32_t>(kCorrect[field])) {
                move = {"field " + std::to_string(field), ButtonX(field), kButtonY};
                return true;
            }
        if (Fields() && !Fields()->IsFinished()) {
            move = {"the check", kCheckX, kCheckY};
            return true;
        }
        return Triangles() && NextSortSwitch(move);
    };
    const auto moving = [this] {
        return (FieldAt(0) && FieldAt(0)->IsRotating()) || (FieldAt(1) && FieldAt(1)->IsRotating()) ||
               (Triangles() && Triangles()->IsSwitching());
    };
    SolveWithAReloadMidMove(next, moving);
    ASSERT_TRUE(Container());
    ExpectBothBoardsSolved();
    ExpectMarks(true, true);
}

TEST_F(SideBySidePlayTest, TheHudsSkipSolvesBothBoardsAndFinishesThePuzzle) {
    if (!Open())
        return;
    const auto container = Container();
    ASSERT_TRUE(container);
    // One field turned home by hand; the skip leaves nothing half done.
    for (int step = 0; step < kCorrect[0]; ++step)
        Turn(0);
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(container->IsFinished());
    ExpectBothBoardsSolved();
    ExpectMarks(true, true);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace side_by_side_road
} // namespace
} // namespace Velto::Test
