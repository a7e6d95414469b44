// The Extras' Lamps puzzle played by SDL input through the real program's road: the Extras'
// tile opens its scene and starts the minigame, three clicks light the lamps and finish it,
// the frame is the reviewed golden (its lamps checked against the lit lamp's own colour),
// and after the game is closed and started again the puzzle is still finished, its lamps
// still on. The reset button leaves the protocol alone. While the puzzle runs the HUD shows
// its skip button and help text; the button takes a click only once its waiting time has
// run out, and then skips, which finishes the board, lights its lamps and shows its caption
// as a solve does, and takes the controls away. The workshop's workbench holds a copy of the
// board: solved there, it shows its caption, collects "Green thumb" with its banner over the
// board and opens the workshop's cabinet, and the saved game keeps them.
// The brass knob shows the hand over it, follows a mouse drag and lands on top of a lamp.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "input/cursor.h"
#include "game/achievements/achievement.h"
#include "game/achievements/achievement_container.h"
#include "game/objects/active_element.h"
#include "game/project/project.h"
#include "game/project/project_achievements.h"
#include "game/hud/hud.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "scene/scenario.h"
#include "support/puzzle_game.h"
#include "widgets/label.h"
#include "widgets/toggle_button.h"
#include "widgets/widget.h"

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
// The tile's caption, 96 x 28 below the tile.
constexpr int kCaptionLeft = 132 + 32, kCaptionTop = 60 + 108;
// "#FFD34E" and "#3C4654" of demo/make_puzzles.sh.
constexpr std::array<int, 3> kLit{0xFF, 0xD3, 0x4E};
constexpr std::array<int, 3> kDark{0x3C, 0x46, 0x54};
// The workbench's centre in the workshop, its board's back arrow, and a point inside the
// open cabinet, "#1E120A" (demo/make_workshop.sh).
constexpr int kBenchX = 500, kBenchY = 520;
constexpr int kBackX = 64, kBackY = 704;
constexpr int kCabinetX = 790, kCabinetY = 330;
constexpr std::array<int, 3> kCabinetOpen{0x1E, 0x12, 0x0A};
// "#2E3B63" and "#F2CC8F" of the skip button and its bar in demo/make_pictures.sh.
constexpr std::array<int, 3> kSkipBody{0x2E, 0x3B, 0x63};
constexpr std::array<int, 3> kSkipBar{0xF2, 0xCC, 0x8F};

class LampsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Lamps", kTileX, kTileY, "Scene.Lamps"); }
    bool LampOn(int index) {
        const auto lamp = Find<CToggleButton>("Scene.Lamps.Lamp " + std::to_string(index + 1));
        return lamp && lamp->IsToggled();
    }
    // The tile's caption below it names the puzzle, its ink inside its own box.
    void OnPuzzlesPage() override {
        const auto caption = Find<CLabel>("Scene.Puzzles.Lamps caption");
        ASSERT_TRUE(caption);
        EXPECT_TRUE(Shown("Scene.Puzzles.Lamps caption"));
        EXPECT_EQ(caption->ResolveText(), "Lamps");
        project_->Render();
        const SFrame frame = ReadBack();
        ASSERT_EQ(frame.width, 1024);
        ink_ = 0;
        for (int y = kCaptionTop; y < kCaptionTop + 28; ++y)
            for (int x = kCaptionLeft; x < kCaptionLeft + 96; ++x) {
                const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(y) * 1024 + x) * 4];
                if (pixel[0] + pixel[1] + pixel[2] > 3 * 0xC0)
                    ++ink_;
            }
    }
    int ink_ = -1;
    void ExpectColour(const std::array<int, 3>& actual, const std::array<int, 3>& expected) {
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(actual[channel], expected[channel], 3) << "channel " << channel;
    }
};

TEST_F(LampsPlayTest, ThreeClicksLightTheLampsAndTheBoardStaysSolvedOverASave) {
    if (!Open())
        return;
    const auto minigame = Minigame();
    ASSERT_TRUE(minigame);
    EXPECT_TRUE(minigame->IsActive());
    EXPECT_FALSE(minigame->GetStartOnEnter()) << "the entry started it";
    EXPECT_GT(ink_, 20) << "the caption's light text under the tile";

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
    // The help text fades out.
    Settle();
    for (int lamp = 0; lamp < 3; ++lamp) {
        SCOPED_TRACE(lamp);
        EXPECT_TRUE(LampOn(lamp));
        ExpectColour(PixelAt(kLampX[lamp], kGlassY), kLit);
    }
    EXPECT_TRUE(Shown("Scene.Solved")) << "the board says it is solved, as the others do";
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
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("lamps_solved");
}

TEST_F(LampsPlayTest, TheHudsSkipButtonWaitsForItsTimeThenFinishesTheBoard) {
    if (!Open())
        return;
    const auto minigame = Minigame();
    ASSERT_TRUE(minigame);
    const auto hud = CHUD::GetInstance();
    ASSERT_TRUE(hud);
    const auto button = SkipButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(hud->GetCurrentMinigame(), minigame);
    EXPECT_EQ(hud->GetHudModeType(), 1) << "the minigame mode";
    EXPECT_TRUE(button->IsVisible());
    std::string help;
    ASSERT_TRUE(hud->GetHelpLabelText(help));
    EXPECT_EQ(help, "HelpText_MG_Lamps");
    ExpectColour(PixelAt(kLampX[1], kGlassY), kDark);

    // Before its waiting time the button takes no click.
    ASSERT_TRUE(button->IsNoInput());
    const vec2 origin = button->LocalToWorld(vec2{0.0f, 0.0f}, true);
    const int skipX = static_cast<int>(origin.x + 0.5f * button->GetWidth());
    const int skipY = static_cast<int>(origin.y + 0.5f * button->GetHeight());
    EXPECT_GT(skipX, kLampX[2]) << "the top right corner";
    Click(skipX, skipY);
    EXPECT_FALSE(minigame->IsFinished());
    const float waited = hud->GetSkipProgressTime();
    EXPECT_GT(waited, 0.0f);
    EXPECT_LT(waited, 1.0f) << "of the puzzle's two seconds";
    // The button's body, and the bar below it filled at its left end only.
    const int left = static_cast<int>(origin.x);
    const int top = static_cast<int>(origin.y);
    ExpectColour(PixelAt(left + 20, top + 22), kSkipBody);
    ExpectColour(PixelAt(left + 2, top + 51), kSkipBar);
    EXPECT_NE(PixelAt(left + 117, top + 51), kSkipBar) << "not full yet";
    ExpectFrame("lamps_skip_waiting");

    // The help line's white ink stands inside the help label's box, and the box below every
    // piece of the board: no bright pixel of the lower screen right of the knob lies outside it.
    const auto label = Find<CLabel>("HUDScene.MG help");
    ASSERT_TRUE(label);
    const vec2 box = label->GetPositionAbsolute();
    const int boxLeft = static_cast<int>(box.x), boxTop = static_cast<int>(box.y);
    const int boxRight = boxLeft + static_cast<int>(label->GetWidth());
    const int boxBottom = boxTop + static_cast<int>(label->GetHeight());
    for (std::size_t index = 0; index < minigame->GetChildCount(); ++index)
        if (const auto piece = DynamicCast<CWidget>(minigame->GetChild(index)); piece && piece->IsVisible())
            EXPECT_LE(piece->GetPositionAbsolute().y + piece->GetHeight(), box.y) << piece->GetName();
    const SFrame frame = ReadBack();
    int inside = 0, outside = 0;
    for (int y = 480; y < 768; ++y)
        for (int x = 220; x < 870; ++x) {
            const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
            if (pixel[0] + pixel[1] + pixel[2] <= 3 * 0xC0)
                continue;
            const bool in = x >= boxLeft && x < boxRight && y >= boxTop && y < boxBottom;
            (in ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 40) << "the help's letters";
    EXPECT_EQ(outside, 0) << "bright pixels outside the help's box";

    ASSERT_TRUE(Skip()) << "the button never took input";
    EXPECT_TRUE(minigame->IsFinished());
    // Drawn as a player who solved it sees it.
    Settle();
    for (int lamp = 0; lamp < 3; ++lamp) {
        SCOPED_TRACE(lamp);
        EXPECT_TRUE(LampOn(lamp));
        ExpectColour(PixelAt(kLampX[lamp], kGlassY), kLit);
    }
    EXPECT_TRUE(Shown("Scene.Solved"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    EXPECT_EQ(hud->GetHudModeType(), 0) << "back to the inventory mode";
    EXPECT_EQ(hud->GetCurrentMinigame(), nullptr);
    EXPECT_FALSE(button->IsVisible());
    EXPECT_TRUE(button->IsNoInput());
}

TEST_F(LampsPlayTest, TheWorkbenchBoardSolvedOpensTheWorkshopCabinetAndTheSavedGameKeepsBoth) {
    if (!OpenWorkbench("Workbench", kBenchX, kBenchY, "Scene.Lamps"))
        return;
    const auto minigame = Minigame();
    ASSERT_TRUE(minigame);
    EXPECT_TRUE(minigame->IsActive());
    // The workshop stays loaded with the chapter while the board shows; its cabinet is shut.
    const auto chapter = project_->FindChild("Chapter1");
    const auto workshopNode = chapter ? chapter->FindChild("Workshop") : nullptr;
    const auto workshop = workshopNode ? project_->GetHierarchyOfNode(workshopNode) : nullptr;
    ASSERT_TRUE(workshop);
    const auto shut = DynamicCast<CActiveElement>(workshop->FindObjectByPath("Scene.Scroller.Cabinet"));
    ASSERT_TRUE(shut);
    EXPECT_EQ(shut->GetStateName(), "Default");
    const auto store = project_->GetAchievements();
    const auto achievements = store ? std::dynamic_pointer_cast<CAchievementContainer>(store->GetContainer()) : nullptr;
    ASSERT_TRUE(achievements);
    const auto greenThumb = DynamicCast<CAchievement>(achievements->FindChild("Green thumb"));
    ASSERT_TRUE(greenThumb);
    EXPECT_FALSE(greenThumb->IsCompleted()) << "collected by nothing before the board";
    EXPECT_FALSE(Shown("Scene.Solved"));
    for (int lamp = 0; lamp < 3; ++lamp)
        Click(kLampX[lamp], kLampY);
    EXPECT_EQ(shut->GetStateName(), "Open") << "the finish opened it";
    EXPECT_TRUE(minigame->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    ExpectColour(PixelAt(kLampX[2], kGlassY), kLit);
    EXPECT_TRUE(Shown("Scene.Solved"));
    EXPECT_TRUE(greenThumb->IsCompleted());
    ASSERT_TRUE(FramesUntil([&] { return achievements->GetPlayingPresentation() != nullptr; }, 30))
        << "the banner over the board";
    const auto banner = achievements->GetPlayingPresentation()->FindChild("Banner");
    const auto title = banner ? DynamicCast<CLabel>(banner->FindChild("Title")) : nullptr;
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetText(), "ACH_GREEN_THUMB");
    EXPECT_EQ(Current(), "Workbench");

    // Back in the workshop the finish has opened the cabinet, which the frame shows.
    Click(kBackX, kBackY);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Workshop"; })) << Current();
    Settle();
    const auto cabinet = Find<CActiveElement>("Scene.Scroller.Cabinet");
    ASSERT_TRUE(cabinet);
    EXPECT_EQ(cabinet, shut);
    EXPECT_EQ(cabinet->GetStateName(), "Open");
    ExpectColour(PixelAt(kCabinetX, kCabinetY), kCabinetOpen);

    // The chapter's save holds the open cabinet and the finished board.
    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_TRUE(std::filesystem::exists(dir_.File("data/Velto/Velto Demo/SE/profile/Save_01.kyv")))
        << "closing the game saved the chapter";
    const auto reloaded = Minigame();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_FALSE(reloaded->IsActive());
    for (int lamp = 0; lamp < 3; ++lamp)
        EXPECT_TRUE(LampOn(lamp)) << lamp;
    EXPECT_TRUE(Shown("Scene.Solved"));
    EXPECT_TRUE(Log().empty()) << "a finished board is not started again";
    Click(kBackX, kBackY);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Workshop"; })) << Current();
    Settle();
    const auto reloadedCabinet = Find<CActiveElement>("Scene.Scroller.Cabinet");
    ASSERT_TRUE(reloadedCabinet);
    EXPECT_EQ(reloadedCabinet->GetStateName(), "Open");
    ExpectColour(PixelAt(kCabinetX, kCabinetY), kCabinetOpen);
}

TEST_F(LampsPlayTest, TheKnobFollowsADragAndLandsOnTopOfALamp) {
    if (!Open())
        return;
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
