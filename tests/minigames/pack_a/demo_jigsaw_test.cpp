// The Extras' jigsaw played by SDL input: each of the six pieces, scattered along the strip
// with its random quarter turns, is dragged onto its place (the first is picked up by a click
// and laid down by a click on the board) and clicked until it has turned into it; each lays down right once, the picture finishes, the saved game keeps the locks,
// and the finished picture is a golden. On a second run the skip flies the pieces home.
#include <gtest/gtest.h>

#include "hierarchy/hierarchy.h"
#include "minigames/pack_a/jigsaw_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "scripting/action_logic.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>
#include <string>

namespace Velto::Test {
namespace {

// The first page's tile at (416, 288).
constexpr int kJigsawTileX = 132 + 416 + 48, kJigsawTileY = 60 + 288 + 36;
constexpr float kPlayQuarter = 1.5707964f;

int& RightCount() {
    static int count = 0;
    return count;
}

// Counts the runs of the event group it is put in.
class CJigsawPlayCount : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Execute() override {
        ++RightCount();
        return true;
    }
};

VELTO_RTTI_CLASS_INLINE(CJigsawPlayCount, CActionLogic, "CJigsawPlayCount", 0);

class JigsawPlayTest : public PuzzleGame {
protected:
    void RegisterTestClasses() override {
        PuzzleGame::RegisterTestClasses();
        CJigsawPlayCount::StaticClassInfo();
    }
    bool Open() {
        RightCount() = 0;
        return OpenPuzzle("PZ_Jigsaw", kJigsawTileX, kJigsawTileY, "Scene.Jigsaw");
    }
    std::shared_ptr<CJigsawMinigame> Game() const { return DynamicCast<CJigsawMinigame>(Minigame()); }
    std::shared_ptr<CJigsawMGPiece> Piece(int n) const {
        return Find<CJigsawMGPiece>("Scene.Jigsaw.Pieces.Piece " + std::to_string(n + 1));
    }
    static std::string P(const vec2& v) { return std::to_string(v.x) + "," + std::to_string(v.y); }
    // The rotation in whole quarter turns, 0 to 3.
    static int NormalisedQuarters(float rotation) {
        return static_cast<int>(((std::lround(rotation / kPlayQuarter) % 4) + 4) % 4);
    }
    static std::array<int, 2> Spot(int n) { return {412 + 100 * (n % 3), 200 + 100 * (n / 3)}; }
    static std::array<int, 2> At(const vec2& v) {
        return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))};
    }
    // Pressed at the piece's centre, carried to the point a few pixels a frame, released.
    void DragTo(std::array<int, 2> from, std::array<int, 2> to) {
        Button(from[0], from[1], true);
        const int steps = 24;
        for (int i = 1; i <= steps; ++i)
            MoveTo(from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps);
        Button(to[0], to[1], false);
        Frames(2);
    }
    void ExpectColourAt(int x, int y, int rgb) {
        const std::array<int, 3> pixel = PixelAt(x, y);
        EXPECT_NEAR(pixel[0], (rgb >> 16) & 0xFF, 6) << x << "," << y;
        EXPECT_NEAR(pixel[1], (rgb >> 8) & 0xFF, 6) << x << "," << y;
        EXPECT_NEAR(pixel[2], rgb & 0xFF, 6) << x << "," << y;
    }
};

TEST_F(JigsawPlayTest, EachPieceDraggedHomeAndTurnedByClicksLocksAndThePictureFinishes) {
    if (!Open())
        return;
    const auto game = Game();
    ASSERT_TRUE(game);
    ASSERT_EQ(game->GetPieces().size(), 7u);
    ASSERT_TRUE(project_->GetCurrentScene()->NewObject("OnBlockLaidDownRight_count", "CJigsawPlayCount", game));

    int turned = 0;
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        const auto piece = Piece(n);
        ASSERT_TRUE(piece);
        // The shuffle sent piece n of seven to the strip at 112 + 800 (n + 0.5) / 7.
        const float home = 112.0f + 800.0f * (static_cast<float>(n) + 0.5f) / 7.0f;
        EXPECT_NEAR(piece->GetPositionAbsolute().x, home, 1e-3f);
        EXPECT_EQ(piece->GetPositionAbsolute().y, 596.0f);
        EXPECT_EQ(P(piece->GetSavedPosition()), P({static_cast<float>(Spot(n)[0]), static_cast<float>(Spot(n)[1])}));
        const int quarters = static_cast<int>(std::lround(piece->GetRotation() / kPlayQuarter));
        EXPECT_EQ(piece->GetRotation(), static_cast<float>(quarters) * kPlayQuarter);
        const int needed = (4 - quarters) % 4;
        turned += needed;

        if (n == 0) {
            // Picked up by a click and laid down by a click on the board beside its place.
            const auto home = At(piece->GetPositionAbsolute());
            Click(home[0], home[1]);
            ASSERT_EQ(game->GetHoldPiece(), piece);
            Click(Spot(n)[0] + 5, Spot(n)[1] + 5);
            EXPECT_FALSE(game->GetHoldPiece()) << "laid down";
            if (needed != 0)
                EXPECT_EQ(At(piece->GetPositionAbsolute()), (std::array<int, 2>{Spot(n)[0] + 5, Spot(n)[1] + 5}));
        } else {
            DragTo(At(piece->GetPositionAbsolute()), Spot(n));
        }
        if (needed == 0) {
            EXPECT_FALSE(piece->GetExpectDrag()) << "laid at once";
        } else {
            EXPECT_TRUE(piece->GetExpectDrag()) << "turned wrong, it stays loose";
            Click(Spot(n)[0], Spot(n)[1]);
            EXPECT_EQ(game->GetHoldPiece(), piece) << "the first click picks it up";
            for (int click = 0; click < needed; ++click)
                Click(Spot(n)[0], Spot(n)[1]);
            EXPECT_FALSE(piece->GetExpectDrag()) << "turned into place and locked";
        }
        EXPECT_EQ(RightCount(), n + 1);
        EXPECT_EQ(P(piece->GetPosition()), P(piece->GetSavedPosition()));
        EXPECT_EQ(NormalisedQuarters(piece->GetRotation()), 0);
        EXPECT_EQ(game->IsFinished(), n == 5);
    }
    EXPECT_GT(turned, 0) << "the seed turns some piece";
    ASSERT_TRUE(FramesUntil([&] { return game->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("jigsaw_solved");
    // Worked out apart from the renderer: the picture's (10, 10) is sky at the frame's
    // (362, 150) corner, its (150, 180) grass, and the sun's middle (235, 50).
    ExpectColourAt(372, 160, 0x8EC9E8);
    ExpectColourAt(512, 330, 0x3C8D2F);
    ExpectColourAt(362 + 235, 150 + 50, 0xF2C14E);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Game();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    ASSERT_EQ(reloaded->GetBlocksVec().size(), 7u);
    for (int n = 0; n < 6; ++n) {
        const auto piece = Piece(n);
        ASSERT_TRUE(piece);
        EXPECT_EQ(reloaded->GetBlocksVec()[static_cast<std::size_t>(n)].Lock(), piece);
        EXPECT_FALSE(piece->GetExpectDrag()) << n;
        EXPECT_TRUE(piece->IsNoInput()) << n;
        EXPECT_EQ(P(piece->GetPosition()), P(piece->GetSavedPosition())) << n;
    }
    EXPECT_TRUE(Log().empty()) << "a finished jigsaw is not started again";
}

TEST_F(JigsawPlayTest, TheSkipFliesThePiecesHome) {
    if (!Open())
        return;
    const auto game = Game();
    ASSERT_TRUE(game);
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return game->IsFinished(); }, 120));
    for (int n = 0; n < 6; ++n) {
        const auto piece = Piece(n);
        ASSERT_TRUE(piece);
        EXPECT_EQ(P(piece->GetPosition()), P(piece->GetSavedPosition())) << n;
        EXPECT_EQ(piece->GetRotation(), piece->GetSavedRotation()) << n;
        EXPECT_TRUE(piece->IsNoInput()) << n;
    }
    const auto decoy = Find<CJigsawMGPiece>("Scene.Jigsaw.Pieces.Decoy");
    ASSERT_TRUE(decoy);
    EXPECT_TRUE(decoy->GetExpectDrag()) << "a decoy is never locked";
}

} // namespace
} // namespace Velto::Test
