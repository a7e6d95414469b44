// The Extras' telescope played by SDL input, on the third page of tiles: a click on the view
// starts the steering, pointer moves worked out from the panorama's offset bring the first
// ship and then the second into the aiming ring, and the second one's finish action ends the
// puzzle. The direction ruler slides with the view. The found view is a golden and survives
// a save; a skip leaves a fresh copy active.
#include <gtest/gtest.h>

#include "minigames/pack_b/telescope_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "widgets/label.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Velto::Test {
namespace {

// The third page's tile at (416, 160).
constexpr int kTelescopeTileX = 132 + 416 + 48, kTelescopeTileY = 60 + 160 + 36;
constexpr float kCentreX = 512.0f, kCentreY = 384.0f;
// The rulers as placed: the direction one (400 x 16) above the view, the inclination one
// (16 x 400) at its right; each slides by 0.485 of its length at the panorama's end.
constexpr float kDirectionX = 312.0f, kDirectionY = 12.0f;
constexpr float kInclinationX = 996.0f, kInclinationY = 184.0f;
constexpr float kRulerLength = 400.0f;
// The panorama (2048 x 1024) may travel 512 either way across and 128 up or down; its top
// 96 rows are the clouds' border.
constexpr float kCloudsHeight = 96.0f;
// The puzzle's arrow back to its page.
constexpr int kBackX = 64, kBackY = 704;

class TelescopePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Telescope", kTelescopeTileX, kTelescopeTileY, "Scene.Telescope", 3); }
    std::shared_ptr<CTelescopeMinigame> Scope() const { return DynamicCast<CTelescopeMinigame>(Minigame()); }
    std::shared_ptr<CWidget> Ship(int n) const { return Find<CWidget>("Scene.Panorama.Ship " + std::to_string(n)); }
    // Steers until the ship's position lies within a few units of the aiming ring's centre, or
    // until the steering stops (a finish stops it): the panorama moves along centre − pointer,
    // so the pointer goes to the side opposite the way the ship must travel, farther for a
    // longer way, and always outside the ring.
    bool SteerTo(int n) {
        for (int frame = 0; frame < 900; ++frame) {
            const float dx = kCentreX - Ship(n)->GetPositionAbsolute().x;
            if (std::fabs(dx) < 4.0f || !Scope()->IsMoving())
                return true;
            const float reach = std::clamp(30.0f + std::fabs(dx), 60.0f, 230.0f);
            MoveTo(static_cast<int>(std::lround(kCentreX - (dx > 0.0f ? reach : -reach))), static_cast<int>(kCentreY));
            Frame();
        }
        return false;
    }
    vec2 Ruler(const char* name) const { return Find<CWidget>(std::string("Scene.") + name)->GetPositionAbsolute(); }
    // Where the direction ruler stands for the panorama's left edge: the panorama's centre
    // between its two ends (half the 2048 - 1024 it may travel either way), as a share of
    // the ruler's travel.
    static float DirectionRulerX(float panoramaX) {
        const float ratio = std::clamp((panoramaX + 1024.0f - kCentreX) / 512.0f, -1.0f, 1.0f);
        return kDirectionX + kRulerLength * 0.485f * ratio;
    }
    static float InclinationRulerY(float panoramaY) {
        const float ratio = std::clamp((panoramaY + 512.0f - kCentreY) / 128.0f, -1.0f, 1.0f);
        return kInclinationY + kRulerLength * 0.485f * ratio;
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(Log().begin(), Log().end(), line)); }
};

TEST_F(TelescopePlayTest, SteeringBringsBothShipsIntoTheRingAndTheSecondEndsThePuzzle) {
    if (!Open())
        return;
    const auto scope = Scope();
    ASSERT_TRUE(scope && Ship(1) && Ship(2));
    EXPECT_FALSE(scope->IsDragStyle());
    // Centred: the panorama's left edge half its width left of the centre.
    EXPECT_FLOAT_EQ(Find<CWidget>("Scene.Panorama")->GetPositionAbsolute().x, kCentreX - 1024.0f);
    EXPECT_NEAR(Ruler("Direction scale").x, kDirectionX, 0.01f) << "a centred panorama centres the ruler";
    EXPECT_NEAR(Ruler("Inclination scale").y, kInclinationY, 0.01f);
    // On the centre's height the pointer steers across only.
    Click(300, static_cast<int>(kCentreY));
    Frame();
    ASSERT_TRUE(scope->IsMoving());
    ASSERT_TRUE(SteerTo(1)) << Ship(1)->GetPositionAbsolute().x;
    EXPECT_TRUE(scope->IsMoving());
    Frames(2);
    EXPECT_TRUE(Shown("Scene.Found 1"));
    EXPECT_FALSE(scope->IsFinished());
    ASSERT_TRUE(SteerTo(2)) << Ship(2)->GetPositionAbsolute().x;
    EXPECT_FLOAT_EQ(Find<CWidget>("Scene.Panorama")->GetPositionAbsolute().y, kCentreY - 512.0f) << "steered across only";
    ASSERT_TRUE(FramesUntil([&] { return scope->IsFinished(); }, 10));
    EXPECT_EQ(Count("trigger Minigame finished"), 1);
    EXPECT_FALSE(scope->IsMoving());
    Settle();
    EXPECT_TRUE(Shown("Scene.Found 2"));
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("telescope_found");
    // Worked out apart from the renderer: the second ship's red hull "#E63946", 30 right of
    // and 28 below its top-left corner, which has just entered the ring from the left.
    const vec2 ship = Ship(2)->GetPositionAbsolute();
    EXPECT_GE(ship.x, 462.0f);
    EXPECT_LE(ship.x, 470.0f);
    ExpectColour(PixelAt(static_cast<int>(ship.x) + 30, static_cast<int>(ship.y) + 28), 0xE63946, 16);
    // The rulers: the direction one has slid right with the view; the inclination one stays, as
    // the panorama cannot move up or down. Each red notch (columns or rows 197 to 202 of the
    // ruler) is where the ruler's place puts it.
    const float panoramaX = Find<CWidget>("Scene.Panorama")->GetPositionAbsolute().x;
    const float rulerX = DirectionRulerX(panoramaX);
    EXPECT_GT(rulerX, kDirectionX + 50.0f) << "the second ship lies right of the panorama's middle";
    EXPECT_NEAR(Ruler("Direction scale").x, rulerX, 0.01f);
    EXPECT_NEAR(Ruler("Direction scale").y, kDirectionY, 0.01f);
    EXPECT_NEAR(Ruler("Inclination scale").y, kInclinationY, 0.01f);
    EXPECT_NEAR(Ruler("Inclination scale").x, kInclinationX, 0.01f);
    ExpectColour(PixelAt(static_cast<int>(std::lround(rulerX)) + 200, static_cast<int>(kDirectionY) + 8), 0xE63946, 16);
    ExpectColour(PixelAt(static_cast<int>(std::lround(rulerX)) + 100, static_cast<int>(kDirectionY) + 12), 0x1D3557, 16);
    ExpectColour(PixelAt(static_cast<int>(kInclinationX) + 8, static_cast<int>(kInclinationY) + 200), 0xE63946, 16);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Scope();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_FALSE(reloaded->IsMoving());
    EXPECT_NEAR(Find<CWidget>("Scene.Panorama")->GetPositionAbsolute().x, panoramaX, 0.01f);
    EXPECT_NEAR(Ruler("Direction scale").x, rulerX, 0.01f) << "the ruler keeps its place";
    EXPECT_EQ(reloaded->GetCurrentFocus(), 1u);
}

TEST_F(TelescopePlayTest, SteeredUpIntoTheCloudsTheViewIsPushedBackAndTheInclinationRulerFollows) {
    if (!Open())
        return;
    const auto scope = Scope();
    const auto panorama = Find<CWidget>("Scene.Panorama");
    const auto clouds = Find<CWidget>("Scene.Panorama.Clouds");
    ASSERT_TRUE(scope && panorama && clouds);
    EXPECT_FLOAT_EQ(panorama->GetPositionAbsolute().y, kCentreY - 512.0f) << "centred";
    // The click 230 above the centre starts the steering there: the panorama comes down at full
    // speed, 25 a frame.
    Click(static_cast<int>(kCentreX), static_cast<int>(kCentreY) - 230);
    Frame();
    ASSERT_TRUE(scope->IsMoving());
    ASSERT_TRUE(FramesUntil([&] { return scope->GetCoolDown() > 0.0f; }, 20)) << panorama->GetPositionAbsolute().y;
    // Half a second on, the pointer still pulling up: the 0.2 s push has left the clouds' lower
    // edge one unit inside the view, and the cool-down holds it there.
    Frames(10);
    EXPECT_NEAR(clouds->GetPositionAbsolute().y + kCloudsHeight, 1.0f, 0.5f);
    EXPECT_GT(scope->GetCoolDown(), 0.0f);
    const float panoramaY = panorama->GetPositionAbsolute().y;
    const float rulerY = InclinationRulerY(panoramaY);
    EXPECT_GT(rulerY, kInclinationY + 20.0f) << "the view stands above the panorama's middle";
    EXPECT_NEAR(Ruler("Inclination scale").y, rulerY, 0.01f);
    EXPECT_NEAR(Ruler("Direction scale").x, kDirectionX, 0.01f) << "steered up only";
    Frame();
    // From the picture script: the ruler's red notch where its place puts it, and the clouds'
    // grey (rows 0 to 280 of the panorama) at the top of the middle eyepiece.
    ExpectColour(PixelAt(static_cast<int>(kInclinationX) + 8, static_cast<int>(std::lround(rulerY)) + 200), 0xE63946, 16);
    ASSERT_LT(172.0f - panoramaY, 280.0f);
    ExpectColour(PixelAt(static_cast<int>(kCentreX), 172), 0xDDE3EA, 8);
}

// The arrow back takes no click while the view is steered; the help under the puzzle says how
// the steering stops, and doing what it says lets the arrow lead back to the page.
TEST_F(TelescopePlayTest, TheHelpSaysHowTheSteeringStopsAndThenTheArrowLeadsBack) {
    if (!Open())
        return;
    const auto scope = Scope();
    const auto help = Find<CLabel>("HUDScene.MG help");
    ASSERT_TRUE(scope && help);
    EXPECT_NE(help->ResolveText().find("again to stop"), std::string::npos) << help->ResolveText();
    Click(300, static_cast<int>(kCentreY));
    Frame();
    ASSERT_TRUE(scope->IsMoving());
    Click(kBackX, kBackY);
    Frames(4);
    EXPECT_TRUE(scope->IsMoving());
    EXPECT_EQ(Current(), "PZ_Telescope") << "the arrow waits while the view moves";
    // Again on the view, as the help says.
    Click(300, static_cast<int>(kCentreY));
    Frame();
    EXPECT_FALSE(scope->IsMoving());
    Click(kBackX, kBackY);
    EXPECT_TRUE(FramesUntil([&] { return Current() == "DExtras"; })) << Current();
}

TEST_F(TelescopePlayTest, ASkipLeavesAFreshTelescopeActiveAndUnfinished) {
    if (!Open())
        return;
    const auto scope = Scope();
    ASSERT_TRUE(scope);
    ASSERT_TRUE(Skip());
    Frames(kSkipWaitFrames);
    EXPECT_EQ(Count("trigger Minigame skipped"), 1);
    EXPECT_TRUE(scope->IsActive());
    EXPECT_FALSE(scope->IsFinished());
}

} // namespace
} // namespace Velto::Test
