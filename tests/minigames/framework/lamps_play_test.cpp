// The Extras' Lamps puzzle played by SDL input through the real program's road: the Extras'
// tile opens its scene and starts the minigame, three clicks light the lamps and finish it,
// the frame is the reviewed golden (its lamps checked against the lit lamp's own colour),
// and after the game is closed and started again the puzzle is still finished, its lamps
// still on. The reset button leaves the protocol alone; a skip finishes the board. The brass
// knob shows the hand over it, follows a mouse drag and lands on top of a lamp.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "input/cursor.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "support/puzzle_game.h"
#include "widgets/toggle_button.h"

namespace Velto::Test {
namespace {

// Centres of the three lamps, of the Extras' tile and of the reset button.
constexpr int kLampX[] = {344, 512, 680};
constexpr int kLampY = 310;
// The lit lamp's glass, 36 pixels below the lamp's top.
constexpr int kGlassY = 262 + 36;
// The first tile of the page: the page at (132, 60), the tile 32 in, 96 x 72.
constexpr int kTileX = 132 + 32 + 48, kTileY = 60 + 32 + 36;
constexpr int kResetX = 928, kResetY = 704;
// "#FFD34E" and "#3C4654" of demo/make_puzzles.sh.
constexpr std::array<int, 3> kLit{0xFF, 0xD3, 0x4E};
constexpr std::array<int, 3> kDark{0x3C, 0x46, 0x54};

class LampsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Lamps", kTileX, kTileY, "Scene.Lamps"); }
    bool LampOn(int index) {
        const auto lamp = Find<CToggleButton>("Scene.Lamps.Lamp " + std::to_string(index + 1));
        return lamp && lamp->IsToggled();
    }
    void ExpectColour(const std::array<int, 3>& actual, const std::array<int, 3>& expected) {
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(actual[channel], expected[channel], 3) << "channel " << channel;
    }
};

TEST_F(LampsPlayTest, ThreeClicksLightTheLampsAndTheBoardStaysSolvedOverASave) {
    if (!Open())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device, or the road to the puzzle failed: " << Current();
    const auto minigame = Minigame();
    ASSERT_TRUE(minigame);
    EXPECT_TRUE(minigame->IsActive());
    EXPECT_FALSE(minigame->GetStartOnEnter()) << "the entry started it";

    // The first lamp; the reset of a board without its own reset changes nothing of the protocol.
    Click(kLampX[0], kLampY);
    EXPECT_TRUE(LampOn(0));
    Reset(kResetX, kResetY);
    EXPECT_TRUE(minigame->IsActive());
    EXPECT_FALSE(minigame->IsFinished());
    EXPECT_TRUE(minigame->IsPlayPeriodOpen());
    Click(kLampX[1], kLampY);
    EXPECT_FALSE(minigame->IsFinished()) << "two lamps of three";
    Click(kLampX[2], kLampY);
    EXPECT_TRUE(minigame->IsFinished());
    EXPECT_FALSE(minigame->IsActive());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    for (int lamp = 0; lamp < 3; ++lamp) {
        SCOPED_TRACE(lamp);
        EXPECT_TRUE(LampOn(lamp));
        ExpectColour(PixelAt(kLampX[lamp], kGlassY), kLit);
    }
    ExpectFrame("lamps_solved");

    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_TRUE(std::filesystem::exists(dir_.File("data/Velto/Velto Demo/SE/profile/SaveExtras_01.kyv")))
        << "closing the game saved the Extras' content";
    const auto reloaded = Minigame();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_FALSE(reloaded->IsActive());
    EXPECT_FALSE(reloaded->IsFirstTimeInitialized());
    for (int lamp = 0; lamp < 3; ++lamp)
        EXPECT_TRUE(LampOn(lamp)) << lamp;
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
    ExpectFrame("lamps_solved");
}

TEST_F(LampsPlayTest, ASkipFinishesTheBoard) {
    if (!Open())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device, or the road to the puzzle failed: " << Current();
    const auto minigame = Minigame();
    ASSERT_TRUE(minigame);
    ExpectColour(PixelAt(kLampX[1], kGlassY), kDark);
    Skip();
    EXPECT_TRUE(minigame->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

TEST_F(LampsPlayTest, TheKnobFollowsADragAndLandsOnTopOfALamp) {
    if (!Open())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device, or the road to the puzzle failed: " << Current();
    const auto knob = Find<CMinigameObject>("Scene.Lamps.Knob");
    ASSERT_TRUE(knob);
    // The knob's centre, from the scene's position and size.
    constexpr int kKnobX = 160 + 24, kKnobY = 520 + 24;
    const auto overCursor = [] {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<ICursor> cursor = core ? core->GetCursor() : nullptr;
        return cursor ? cursor->GetCursor(CMinigameObject::kOverCursorLayer).name : std::string("no cursor");
    };
    MoveTo(kKnobX - 200, kKnobY);
    EXPECT_EQ(overCursor(), "");
    MoveTo(kKnobX, kKnobY);
    EXPECT_EQ(overCursor(), "Hand");

    // Grabbed at its centre and carried to the first lamp's, ten pixels a frame.
    Button(kKnobX, kKnobY, true);
    const int toX = kLampX[0], toY = kLampY;
    const int steps = 24;
    for (int step = 1; step <= steps; ++step) {
        const int x = kKnobX + (toX - kKnobX) * step / steps;
        const int y = kKnobY + (toY - kKnobY) * step / steps;
        MoveTo(x, y);
        if (step == steps / 2) {
            EXPECT_NEAR(knob->GetPositionAbsolute().x + 24.0f, static_cast<float>(x), 1.0f) << "following the drag";
            EXPECT_NEAR(knob->GetPositionAbsolute().y + 24.0f, static_cast<float>(y), 1.0f);
        }
    }
    Button(toX, toY, false);
    Settle();
    EXPECT_NEAR(knob->GetPositionAbsolute().x, static_cast<float>(toX - 24), 1.0f);
    EXPECT_NEAR(knob->GetPositionAbsolute().y, static_cast<float>(toY - 24), 1.0f);
    const auto parent = knob->GetParent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->GetChild(parent->GetChildCount() - 1), knob) << "raised over the lamps";
    EXPECT_FALSE(LampOn(0)) << "a drop is not a click on the lamp";
    // The knob's brass over the lamp's glass, where the dark glass showed before.
    const std::array<int, 3> brass = PixelAt(toX + 8, toY + 8);
    EXPECT_GT(brass[0], brass[2] + 40) << "brass is warm, the dark glass cool";
    ExpectFrame("lamps_knob_on_lamp");
}

} // namespace
} // namespace Velto::Test
