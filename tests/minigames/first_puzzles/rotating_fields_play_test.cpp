// The Extras' rotating-fields puzzle played by SDL input: the tile opens the board, a check
// too early says so below it, each field's button is clicked as often as the field needs (it
// stays pressed while its field turns), and the check finishes the board, which keeps its
// pictures over a save and shows the whole landscape. A save in mid-game keeps the turned
// fields and frees every button; the HUD's skip turns each field to its picture.
#include <gtest/gtest.h>

#include "hierarchy/gfx_interfaces.h"
#include "minigames/first_puzzles/lock_button.h"
#include "minigames/first_puzzles/rotating_field.h"
#include "minigames/first_puzzles/rotating_fields_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

namespace Velto::Test {
namespace {

// The third tile of the Extras' page: the page at (132, 60), the tile at (288, 32), 96 x 72.
constexpr int kFieldsTileX = 132 + 288 + 48, kFieldsTileY = 60 + 32 + 36;
// The board at (332, 200): fields of 120 x 120 side by side, each with its button (96 x 40)
// 136 below its top, and the check button (96 x 40) at (132, 196) of the board.
constexpr int kFieldsBoardX = 332, kFieldsBoardY = 200;
constexpr int kFieldCount = 3;
constexpr int kCorrect[kFieldCount] = {2, 1, 3};
constexpr int kCheckX = kFieldsBoardX + 132 + 48, kCheckY = kFieldsBoardY + 196 + 20;

int ButtonX(int field) { return kFieldsBoardX + 120 * field + 12 + 48; }
constexpr int kButtonY = kFieldsBoardY + 136 + 20;

class RotatingFieldsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_RotatingFields", kFieldsTileX, kFieldsTileY, "Scene.Fields"); }
    std::shared_ptr<CRotatingFieldsMinigame> Board() const {
        return DynamicCast<CRotatingFieldsMinigame>(Minigame());
    }
    std::shared_ptr<CRotatingField> FieldAt(int field) const {
        return Find<CRotatingField>("Scene.Fields.Field " + std::to_string(field + 1));
    }
    std::shared_ptr<CLockButton> ButtonAt(int field) const {
        return Find<CLockButton>("Scene.Fields.Turn " + std::to_string(field + 1));
    }
    // One click on the field's button, then its turn plays out.
    void Turn(int field) {
        Click(ButtonX(field), kButtonY);
        const auto turning = FieldAt(field);
        EXPECT_TRUE(turning->IsRotating()) << "field " << field;
        EXPECT_TRUE(FramesUntil([&] { return !turning->IsRotating(); }, 60)) << "field " << field;
        Frames(2);
    }
    void ExpectEveryFieldOnItsPicture() const {
        for (int field = 0; field < kFieldCount; ++field) {
            const auto shown = FieldAt(field);
            ASSERT_TRUE(shown) << field;
            EXPECT_EQ(shown->GetTextureNumber(), static_cast<std::uint32_t>(kCorrect[field])) << field;
            EXPECT_FALSE(shown->IsRotating()) << field;
        }
    }
};

TEST_F(RotatingFieldsPlayTest, ButtonClicksTurnTheFieldsHomeAndTheCheckFinishesTheSavedBoard) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->IsActive());
    ASSERT_EQ(board->GetFields().size(), 3u);
    ASSERT_EQ(board->GetLockButtons().size(), 3u);
    EXPECT_FALSE(Shown("Scene.Wrong"));

    Click(kCheckX, kCheckY);
    Frames(2);
    EXPECT_FALSE(board->IsFinished());
    EXPECT_TRUE(Shown("Scene.Wrong")) << "a check on a wrong board says so";

    // While the first field turns its button is pressed and deaf: a second click is lost.
    const auto first = FieldAt(0);
    const auto button = ButtonAt(0);
    Click(ButtonX(0), kButtonY);
    EXPECT_TRUE(first->IsRotating());
    EXPECT_TRUE(button->IsNoInput());
    EXPECT_EQ(button->GetUpImage()->GetImageName(), "fields_lock_down.png");
    Click(ButtonX(0), kButtonY);
    ASSERT_TRUE(FramesUntil([&] { return !first->IsRotating(); }, 60));
    Frames(2);
    EXPECT_EQ(first->GetTextureNumber(), 1u);
    EXPECT_FALSE(button->IsNoInput());
    EXPECT_EQ(button->GetUpImage()->GetImageName(), "fields_lock_up.png");
    // The check during a turn is a wrong answer too.
    Click(ButtonX(1), kButtonY);
    Click(kCheckX, kCheckY);
    EXPECT_FALSE(board->IsFinished());
    ASSERT_TRUE(FramesUntil([&] { return !FieldAt(1)->IsRotating(); }, 60));

    Turn(0);
    for (int step = 0; step < kCorrect[2]; ++step)
        Turn(2);
    ExpectEveryFieldOnItsPicture();
    EXPECT_TRUE(Log().empty()) << "a right board waits for its check";
    Click(kCheckX, kCheckY);
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_FALSE(Shown("Scene.Wrong"));
    Settle();
    ExpectFrame("rotating_fields_solved");
    // The landscape's sun, worked out apart from the renderer: "#FFF4C2" at (300, 36) of the
    // landscape, which the third field shows at (60, 36).
    const std::array<int, 3> sun = PixelAt(kFieldsBoardX + 240 + 60, kFieldsBoardY + 36);
    EXPECT_NEAR(sun[0], 0xFF, 4);
    EXPECT_NEAR(sun[1], 0xF4, 4);
    EXPECT_NEAR(sun[2], 0xC2, 4);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    ExpectEveryFieldOnItsPicture();
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
    ExpectFrame("rotating_fields_solved");
}

TEST_F(RotatingFieldsPlayTest, ASaveInMidGameKeepsTheTurnedFieldsAndTheSkipSolvesTheRest) {
    if (!Open())
        return;
    Turn(1);
    Turn(2);
    // Saved while the first field turns: its button was pressed then.
    Click(ButtonX(0), kButtonY);
    ASSERT_TRUE(ButtonAt(0)->IsNoInput());
    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_FALSE(board->IsFinished());
    EXPECT_TRUE(board->IsLoadedFromSave());
    EXPECT_EQ(FieldAt(0)->GetTextureNumber(), 0u) << "a turn is not saved halfway";
    EXPECT_EQ(FieldAt(1)->GetTextureNumber(), 1u);
    EXPECT_EQ(FieldAt(2)->GetTextureNumber(), 1u);
    for (int field = 0; field < kFieldCount; ++field) {
        EXPECT_FALSE(ButtonAt(field)->IsNoInput()) << field;
        EXPECT_EQ(ButtonAt(field)->GetUpImage()->GetImageName(), "fields_lock_up.png") << field;
    }
    Turn(0);
    EXPECT_EQ(FieldAt(0)->GetTextureNumber(), 1u) << "the freed button turns its field";

    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(board->IsFinished());
    ExpectEveryFieldOnItsPicture();
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
