// The Extras' stages puzzle played by SDL input: a row of four switch triangles first, then
// two rotating fields that show, in a frame of their own, when their stage starts. The stage
// events show and hide the line naming the stage; only the container reports its end. The solved puzzle keeps both
// boards over a save and shows them whole; the HUD's skip solves the stage being played and
// finishes the puzzle.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>

#include "minigames/first_puzzles/rotating_field.h"
#include "minigames/first_puzzles/rotating_fields_minigame.h"
#include "minigames/first_puzzles/switch_triangles_minigame.h"
#include "minigames/first_puzzles/switch_triangles_piece.h"
#include "minigames/framework/stage_minigame.h"
#include "reflection/rtti_cast.h"
#include "triangle_row_kit.h"

namespace Velto::Test {
namespace {
namespace stage_road {

// The fourth tile of the Extras' page: the page at (132, 60), the tile at (416, 32), 96 x 72.
constexpr int kTileX = 132 + 416 + 48, kTileY = 60 + 32 + 36;
// The triangles' board at (362, 150): one row of four of side 120, up, down, up, down.
constexpr float kTrianglesX = 362.0f, kTrianglesY = 150.0f;
// The fields' board at (392, 300): two fields with their buttons below, then the check.
constexpr int kFieldsX = 392, kFieldsY = 300;
constexpr int kCorrect[2] = {2, 1};
constexpr int kButtonY = kFieldsY + 136 + 20;
constexpr int kCheckX = kFieldsX + 72 + 48, kCheckY = kFieldsY + 196 + 20;

int ButtonX(int field) { return kFieldsX + 120 * field + 60; }

class StagesPlayTest : public TriangleRowGame {
protected:
    StagesPlayTest() : TriangleRowGame("Scene.Triangles", {kTrianglesX, kTrianglesY}) {}
    bool Open() { return OpenPuzzle("PZ_Stages", kTileX, kTileY, "Scene.Stages"); }
    std::shared_ptr<CStageMinigame> Container() const { return DynamicCast<CStageMinigame>(Minigame()); }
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
};

TEST_F(StagesPlayTest, TheTrianglesThenTheFieldsAreSolvedInTurnAndOnlyTheContainerReports) {
    if (!Open())
        return;
    const auto container = Container();
    const auto triangles = Triangles();
    const auto fields = Fields();
    ASSERT_TRUE(container && triangles && fields);
    EXPECT_TRUE(container->IsActive());
    EXPECT_TRUE(triangles->IsActive()) << "the first stage starts with the container";
    EXPECT_FALSE(fields->IsActive());
    EXPECT_TRUE(Shown("Scene.Stage 1")) << "OnStageStarted_1";
    EXPECT_FALSE(Shown("Scene.Stage 2"));
    EXPECT_FALSE(Shown("Scene.Fields"));
    EXPECT_FALSE(Shown("Scene.Fields frame"));
    ASSERT_EQ(Places().size(), 4u);
    EXPECT_LT(InPlace(), 4) << "the first start shuffled the row";
    Frames(2);
    // The first stage plays in a frame of its own around the row: its fill "#1B2A49" beside
    // the triangles, and below it the backdrop's gradient from "#16213E" at the top to
    // "#0F3460" at the bottom, at row 400 of 768 (18, 43, 80), not an empty frame.
    ExpectColour(PixelAt(330, 200), 0x1B2A49, 3);
    const std::array<int, 3> below = PixelAt(330, 400);
    EXPECT_NEAR(below[0], 0x16 + (0x0F - 0x16) * 400 / 767, 3);
    EXPECT_NEAR(below[1], 0x21 + (0x34 - 0x21) * 400 / 767, 3);
    EXPECT_NEAR(below[2], 0x3E + (0x60 - 0x3E) * 400 / 767, 3);

    SortTheRow();
    EXPECT_EQ(InPlace(), 4);
    EXPECT_TRUE(triangles->IsFinished());
    EXPECT_FALSE(Shown("Scene.Stage 1")) << "OnStageFinished_1";
    EXPECT_TRUE(Shown("Scene.Stage 2")) << "OnStageStarted_2";
    EXPECT_TRUE(Shown("Scene.Fields"));
    EXPECT_TRUE(Shown("Scene.Fields frame")) << "the fields' frame shows with their stage";
    ExpectColour(PixelAt(330, 400), 0x1B2A49, 3);
    EXPECT_TRUE(fields->IsActive()) << "the next stage starts on its own";
    EXPECT_FALSE(container->IsFinished());
    EXPECT_TRUE(Log().empty()) << "a stage's end is not the container's";

    for (int field = 0; field < 2; ++field)
        for (int step = 0; step < kCorrect[field]; ++step)
            Turn(field);
    Click(kCheckX, kCheckY);
    Frames(2);
    EXPECT_TRUE(fields->IsFinished());
    EXPECT_TRUE(container->IsFinished());
    EXPECT_FALSE(Shown("Scene.Stage 2")) << "OnStageFinished_2";
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    ExpectFrame("stages_solved");
    // The triangles' sun, worked out apart from the renderer: "#FFE9A8" at (226, 58) of their
    // landscape, whose top row the board shows.
    const std::array<int, 3> sun = PixelAt(static_cast<int>(kTrianglesX) + 226, static_cast<int>(kTrianglesY) + 58);
    EXPECT_NEAR(sun[0], 0xFF, 4);
    EXPECT_NEAR(sun[1], 0xE9, 4);
    EXPECT_NEAR(sun[2], 0xA8, 4);

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Container());
    EXPECT_TRUE(Container()->IsFinished());
    EXPECT_TRUE(Triangles()->IsFinished());
    EXPECT_TRUE(Fields()->IsFinished());
    EXPECT_EQ(InPlace(), 4) << "the saved places";
    for (int field = 0; field < 2; ++field)
        EXPECT_EQ(FieldAt(field)->GetTextureNumber(), static_cast<std::uint32_t>(kCorrect[field])) << field;
    EXPECT_TRUE(Log().empty()) << "a finished puzzle is not started again";
    ExpectFrame("stages_solved");
}

TEST_F(StagesPlayTest, TheHudsSkipSolvesTheActiveStageAndFinishesTheContainer) {
    if (!Open())
        return;
    const auto container = Container();
    ASSERT_TRUE(container);
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(container->IsFinished());
    EXPECT_TRUE(Triangles()->IsFinished());
    EXPECT_EQ(InPlace(), 4) << "the active stage is laid out solved";
    EXPECT_FALSE(Fields()->IsActive()) << "a skip does not start the later stages";
    EXPECT_FALSE(Fields()->IsFinished());
    EXPECT_FALSE(Shown("Scene.Stage 1")) << "OnStageFinished_1";
    EXPECT_FALSE(Shown("Scene.Fields"));
    EXPECT_FALSE(Shown("Scene.Fields frame"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace stage_road
} // namespace
} // namespace Velto::Test
