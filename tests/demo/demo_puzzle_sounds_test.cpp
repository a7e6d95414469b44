// The puzzles' sounds heard as a player plays them, by SDL input on a fresh start: the device's
// mix on the frames' clock (the music turned down, the mix silent before the input) holds
// samples other than silence while the harbor's ship sets off and again as it docks, while
// the lantern's ring turns, as a memo card turns, while the steel safe's dial steps, and as
// visit once's token ends its move.
#include <gtest/gtest.h>

#include "minigames/locks/new_safe_lock_minigame.h"
#include "minigames/pack_a/harbor_minigame.h"
#include "minigames/rotation/lantern_minigame.h"
#include "minigames/visit_once/visit_once_slot.h"
#include "minigames/visit_once/visit_once_token.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {
namespace puzzle_sounds {

// The tiles' centres on their pages, the page panel at (132, 60).
constexpr int TileX(int px) { return 132 + px + 48; }
constexpr int TileY(int py) { return 60 + py + 36; }

class PuzzleSoundsPlayTest : public PuzzleGame {
protected:
    // The music down and every sound stopped; false (with a failure) when the mix is not then
    // silent, as a sound heard afterwards must be the input's.
    bool Quiet() {
        Hush();
        audioPeak_ = 0;
        Frames(4);
        EXPECT_EQ(audioPeak_, 0) << "the puzzle's scene is silent before the input";
        return audioPeak_ == 0;
    }
    // The loudest sample of each frame while the condition holds, and of that many frames after.
    std::vector<int> PeaksWhile(const std::function<bool()>& condition, int after, int limit = 120) {
        std::vector<int> peaks;
        for (int frame = 0; frame < limit && condition(); ++frame)
            peaks.push_back(FramePeak());
        for (int frame = 0; frame < after; ++frame)
            peaks.push_back(FramePeak());
        return peaks;
    }
    int FramePeak() {
        audioPeak_ = 0;
        Frame();
        return audioPeak_;
    }
    static int Loudest(const std::vector<int>& peaks) {
        int loudest = 0;
        for (const int peak : peaks)
            loudest = std::max(loudest, peak);
        return loudest;
    }
};

TEST_F(PuzzleSoundsPlayTest, TheHarborShipIsHeardSettingOffAndDocking) {
    if (!OpenPuzzle("PZ_Harbor", TileX(32), TileY(416), "Scene.Harbor") || !Quiet())
        return;
    const auto ship = Find<CHarborMGShip>("Scene.Harbor.Ship Red");
    ASSERT_TRUE(ship);
    const vec2 at = ship->GetPositionAbsolute();
    audioPeak_ = 0;
    Click(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    ASSERT_TRUE(ship->IsSailing());
    int setOff = audioPeak_;
    // The sail outlasts the horn: silence comes before the dock.
    std::vector<int> sailing = PeaksWhile([&] { return ship->IsSailing(); }, 0);
    ASSERT_FALSE(ship->IsSailing());
    std::size_t quiet = 0;
    while (quiet < sailing.size() && sailing[quiet] != 0)
        setOff = std::max(setOff, sailing[quiet++]);
    EXPECT_GT(setOff, 0) << "the ship's start sound";
    ASSERT_LT(quiet, sailing.size()) << "the horn ends while the ship sails";
    const std::vector<int> docked = PeaksWhile([] { return false; }, 6);
    EXPECT_GT(std::max(sailing.back(), Loudest(docked)), 0) << "the ship's dock sound";
}

TEST_F(PuzzleSoundsPlayTest, TheLanternsRingIsHeardTurning) {
    if (!OpenPuzzle("PZ_Lantern", TileX(544), TileY(416), "Scene.Lantern", 5) || !Quiet())
        return;
    const auto ring = Find<CLanternPart>("Scene.Lantern.Ring 4");
    ASSERT_TRUE(ring);
    audioPeak_ = 0;
    Click(312, 360);
    ASSERT_TRUE(ring->IsTurning());
    const int clicked = audioPeak_;
    EXPECT_GT(std::max(clicked, Loudest(PeaksWhile([&] { return ring->IsTurning(); }, 0, 40))), 0)
        << "the ring's rotation sound";
}

TEST_F(PuzzleSoundsPlayTest, AMemoCardIsHeardTurning) {
    // The second page's fourth tile; the first card's middle.
    if (!OpenPuzzle("PZ_Memo", TileX(416), TileY(32), "Scene.Memo", 2) || !Quiet())
        return;
    audioPeak_ = 0;
    Click(352, 280);
    EXPECT_GT(std::max(audioPeak_, Loudest(PeaksWhile([] { return false; }, 4))), 0) << "the card's turn";
}

TEST_F(PuzzleSoundsPlayTest, TheSteelSafesDialIsHeardStepping) {
    if (!OpenPuzzle("PZ_Safe", TileX(288), TileY(416), "Scene.Safe", 5) || !Quiet())
        return;
    const auto dial = Find<CNewSafeLockMinigame>("Scene.Safe.Dial");
    ASSERT_TRUE(dial);
    // Pressed below the dial's centre (512, 330) and carried a step and a half clockwise.
    const auto pointer = [](float angle) {
        return std::pair{static_cast<int>(std::lround(512.0f + 120.0f * std::sin(angle))),
                         static_cast<int>(std::lround(330.0f + 120.0f * std::cos(angle)))};
    };
    audioPeak_ = 0;
    Button(pointer(0.0f).first, pointer(0.0f).second, true);
    for (int move = 1; move <= 10; ++move)
        MoveTo(pointer(-0.094f * move).first, pointer(-0.094f * move).second);
    Button(pointer(-0.94f).first, pointer(-0.94f).second, false);
    const int dragged = audioPeak_;
    EXPECT_GT(std::max(dragged, Loudest(PeaksWhile([&] { return dial->IsSettling(); }, 2, 60))), 0)
        << "the dial's step sound";
    EXPECT_NE(dial->GetCurrentStep(), 0) << "the dial stepped";
}

TEST_F(PuzzleSoundsPlayTest, VisitOncesTokenIsHeardEndingItsMoveOnAFreshStart) {
    if (!OpenPuzzle("PZ_VisitOnce", TileX(32), TileY(32), "Scene.Stones", 4) || !Quiet())
        return;
    const auto token = Find<CVisitOnceMGToken>("Scene.Stones.Token");
    ASSERT_TRUE(token);
    Click(512, 224);
    ASSERT_TRUE(token->IsMoving());
    // The move itself plays nothing here: only its end is heard.
    const std::vector<int> moving = PeaksWhile([&] { return token->IsMoving(); }, 0);
    ASSERT_FALSE(token->IsMoving());
    const std::vector<int> ended = PeaksWhile([] { return false; }, 4);
    EXPECT_GT(std::max(moving.empty() ? 0 : moving.back(), Loudest(ended)), 0) << "the token's end move sound";
}

} // namespace puzzle_sounds
} // namespace
} // namespace Velto::Test
