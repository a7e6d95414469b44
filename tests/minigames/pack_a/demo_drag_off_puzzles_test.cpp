// The Extras' door lock and collect money played by SDL input. The lock's three sickles are
// dragged round their hubs until each docks, the saved game keeps them turned and the lock
// open, and a skip turns them in three seconds. The money's junk is dragged off the coin (the
// sock first onto the drain, which pushes it back clear), a click on the coin finishes it, and
// the saved game keeps every piece where it was left.
#include <gtest/gtest.h>

#include "minigames/framework/minigame_object.h"
#include "minigames/pack_a/collect_money_minigame.h"
#include "minigames/pack_a/door_lock_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The second page's tiles at (416, 416) and (544, 416): the page at (132, 60), tiles 96 x 72.
constexpr int kLockTileX = 132 + 416 + 48, kLockTileY = 60 + 416 + 36;
constexpr int kMoneyTileX = 132 + 544 + 48, kMoneyTileY = 60 + 416 + 36;
// The puzzles' reset button.
constexpr int kResetX = 928, kResetY = 704;
constexpr float kDegree = 3.1415927f / 180.0f;
// The three dials' centres and the sickles' final angles in degrees.
constexpr int kDialX[] = {312, 512, 712};
constexpr int kDialY = 384;
constexpr float kFinal[] = {120.0f, 90.0f, -60.0f};

class DoorLockPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_DoorLock", kLockTileX, kLockTileY, "Scene.Lock", 2); }
    std::shared_ptr<CDoorLockMinigame> Lock() const { return DynamicCast<CDoorLockMinigame>(Minigame()); }
    float Rotation(int i) const {
        const auto image = Find<CMinigameObject>("Scene.Lock.Images.Image " + std::to_string(i + 1));
        return image ? image->GetRotationAbsolute() : -100.0f;
    }
    // The pointer 60 pixels from the hub at a screen angle (counter-clockwise, degrees).
    std::array<int, 2> At(int dial, float degrees) const {
        return {static_cast<int>(std::lround(kDialX[dial] + 60.0f * std::cos(degrees * kDegree))),
                static_cast<int>(std::lround(kDialY - 60.0f * std::sin(degrees * kDegree)))};
    }
    // Pressed at the top of the dial and dragged round its hub, clockwise on screen for a
    // positive turn, in steps of 5 degrees, then released.
    void TurnDial(int dial, float turn) {
        auto p = At(dial, 90.0f);
        MoveTo(p[0], p[1]);
        Button(p[0], p[1], true);
        const int steps = static_cast<int>(std::lround(std::fabs(turn) / 5.0f));
        for (int s = 1; s <= steps; ++s) {
            p = At(dial, 90.0f - (turn > 0.0f ? 5.0f : -5.0f) * static_cast<float>(s));
            MoveTo(p[0], p[1]);
        }
        Button(p[0], p[1], false);
    }
};

TEST_F(DoorLockPlayTest, EachSickleDraggedRoundItsHubDocksAndTheSavedGameKeepsTheOpenLock) {
    if (!Open())
        return;
    const auto lock = Lock();
    ASSERT_TRUE(lock);
    ASSERT_EQ(lock->GetSickles().size(), 3u);
    Settle();
    // Sickle 1's arm points up from its hub: "#E0B84A" 40 pixels above it.
    ExpectColour(PixelAt(kDialX[0], kDialY - 40), 0xE0B84A, 8);
    // The first the wrong way: it stays at 0 and springs back from nothing.
    TurnDial(0, -40.0f);
    Frames(10);
    EXPECT_EQ(Rotation(0), 0.0f);
    for (int dial = 0; dial < 3; ++dial) {
        TurnDial(dial, kFinal[dial] * 0.8f + 10.0f * (kFinal[dial] > 0.0f ? 1.0f : -1.0f));
        EXPECT_TRUE(FramesUntil([&] { return Rotation(dial) == kFinal[dial] * 3.1415927f / 180.0f; }, 60)) << dial;
    }
    EXPECT_TRUE(FramesUntil([&] { return lock->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("door_lock_open");
    // Turned 120 degrees clockwise the arm points 30 degrees below the right: (347, 404).
    ExpectColour(PixelAt(347, 404), 0xE0B84A, 8);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Lock();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    for (int dial = 0; dial < 3; ++dial)
        EXPECT_NEAR(Rotation(dial), kFinal[dial] * 3.1415927f / 180.0f, 1e-4f) << dial;
    EXPECT_TRUE(Log().empty());
    ExpectFrame("door_lock_open");
}

TEST_F(DoorLockPlayTest, ASkipTurnsTheSicklesInThreeSecondsAndThenOpensTheLock) {
    if (!Open())
        return;
    const auto lock = Lock();
    ASSERT_TRUE(lock);
    ASSERT_TRUE(Skip());
    Frames(30);
    EXPECT_FALSE(lock->IsFinished()) << "the sickles are still turning";
    EXPECT_GT(Rotation(0), 0.0f);
    EXPECT_LT(Rotation(2), 0.0f);
    EXPECT_TRUE(FramesUntil([&] { return lock->IsFinished(); }, 400));
    for (int dial = 0; dial < 3; ++dial)
        EXPECT_EQ(Rotation(dial), kFinal[dial] * 3.1415927f / 180.0f) << dial;
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

class CollectMoneyPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_CollectMoney", kMoneyTileX, kMoneyTileY, "Scene.Money", 2); }
    std::shared_ptr<CCollectMoneyMinigame> Money() const { return DynamicCast<CCollectMoneyMinigame>(Minigame()); }
    std::shared_ptr<CMinigameObject> Piece(const std::string& name) const {
        return Find<CMinigameObject>("Scene.Money.Pile." + name);
    }
    // Pressed at the piece's middle and dragged by the offset in eight moves.
    void DragBy(const std::string& name, int dx, int dy) {
        const auto piece = Piece(name);
        ASSERT_TRUE(piece) << name;
        const vec2 at = piece->GetPositionAbsolute();
        const int x = static_cast<int>(at.x + piece->GetWidth() / 2.0f);
        const int y = static_cast<int>(at.y + piece->GetHeight() / 2.0f);
        MoveTo(x, y);
        Button(x, y, true);
        for (int s = 1; s <= 8; ++s)
            MoveTo(x + dx * s / 8, y + dy * s / 8);
        Button(x + dx, y + dy, false);
        Frames(2);
    }
    void ExpectAt(const std::string& name, float x, float y) {
        const auto piece = Piece(name);
        ASSERT_TRUE(piece) << name;
        EXPECT_NEAR(piece->GetPositionAbsolute().x, x, 1.0f) << name;
        EXPECT_NEAR(piece->GetPositionAbsolute().y, y, 1.0f) << name;
    }
};

TEST_F(CollectMoneyPlayTest, TheJunkIsDraggedOffTheCoinWithTheDrainRefusedAndTheCoinFinishes) {
    if (!Open())
        return;
    const auto money = Money();
    ASSERT_TRUE(money);
    ASSERT_EQ(money->GetPieces().size(), 6u);
    // The reset has nothing to put back: it only says so, and the pile stays.
    Click(kResetX, kResetY);
    Frames(2);
    ExpectAt("Sock", 450.0f, 330.0f);
    EXPECT_FALSE(money->IsFinished());
    EXPECT_TRUE(Log().empty());
    // The sock from (450, 330) wholly into the drain at (150, 520) 160 x 160: it slides back
    // along its drag of (-260, 215) by ten twentieths, the first step clear of the drain's
    // right side (x > 310).
    DragBy("Sock", -260, 215);
    ExpectAt("Sock", 320.0f, 437.5f);
    EXPECT_FALSE(money->IsFinished());
    DragBy("Blue can", 330, 210);
    ExpectAt("Blue can", 850.0f, 560.0f);
    DragBy("Red can", 210, 280);
    DragBy("Note", -170, -240);
    ExpectAt("Note", 300.0f, 120.0f);
    DragBy("Paper", 120, 250);
    ExpectAt("Paper", 560.0f, 580.0f);
    EXPECT_TRUE(Log().empty()) << "no win test";
    Settle();
    // The uncovered coin's gold, "#F2C230", left of its middle bar.
    ExpectColour(PixelAt(500, 372), 0xF2C230, 8);
    Click(512, 384);
    EXPECT_TRUE(FramesUntil([&] { return money->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("collect_money_cleared");

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Money();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    ExpectAt("Sock", 320.0f, 437.5f);
    ExpectAt("Blue can", 850.0f, 560.0f);
    ExpectAt("Paper", 560.0f, 580.0f);
    ExpectAt("Note", 300.0f, 120.0f);
    ExpectFrame("collect_money_cleared");
}

} // namespace
} // namespace Velto::Test
