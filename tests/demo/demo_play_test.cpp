// The main menu's "Play" as the player meets it, clicks through the real input road: on a
// fresh profile it asks the difficulty first, and Expert with OK leads through the loading
// screen into the garden with the profile's "Difficulty" at 3; Cancel stays in the menu; once
// the game is saved in the hall, "Play" asks nothing and goes on there.
#include "support/demo_game.h"

#include <memory>
#include <string>

#include "game/dialogs/in_game_menu_dialog.h"
#include "game/dialogs/play_game_difficulty_dialog.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "platform/win32/window_hooks.h"

namespace Velto::Test {
namespace {

class DemoPlayTest : public DemoGame {
protected:
    // The loading screen shows while the job runs on a worker.
    DemoPlayTest() { backgroundInline_ = false; }
};

TEST_F(DemoPlayTest, ANewGameAsksTheDifficultyAndAContinuedOneDoesNot) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(PastTheSplash());
    Settle();
    const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
    ASSERT_TRUE(profiles);
    // The player named at the first start, who has played nothing yet.
    const std::shared_ptr<CProfile> profile = profiles->GetActiveProfile();
    ASSERT_TRUE(profile);
    ASSERT_EQ(profile->GetName(), "Tester");
    ASSERT_EQ(profiles->GetProfileCount(), 1);
    const int before = profile->GetDifficulty();
    ASSERT_NE(before, 3);

    // "Play": the question; Cancel keeps the menu and the level.
    Click(512, 358);
    ASSERT_TRUE(OpenedDialog<CPlayGameDifficultyDialog>());
    Click(612, 488);
    ASSERT_TRUE(FramesUntil([&] { return !TopDialog(); }, 10));
    Frames(10);
    EXPECT_EQ(Current(), "DMainMenu");
    EXPECT_EQ(profile->GetDifficulty(), before);

    // Again: Expert, OK, through the loading screen into the garden.
    Click(512, 358);
    ASSERT_TRUE(OpenedDialog<CPlayGameDifficultyDialog>());
    Click(652, 312);
    Click(412, 488);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "DLoading"; }, 40)) << Current();
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; }, 200)) << Current();
    EXPECT_EQ(profile->GetDifficulty(), 3);
    Settle();
    ASSERT_TRUE(PastTheIntro());
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }, 80)) << Current();
    Settle();

    // Saved in the hall on the way back to the menu; "Play" goes on there at once.
    Key(VK_ESCAPE);
    ASSERT_TRUE(OpenedDialog<CInGameMenuDialog>());
    Click(512, 502);
    ASSERT_TRUE(FramesUntil([&] { return TopDialog() && TopDialog()->GetName() == "Back question"; }, 10));
    Frames(4);
    Click(412, 452);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "DMainMenu"; }, 80)) << Current();
    Settle();
    Click(512, 358);
    Frame();
    EXPECT_FALSE(TopDialog()) << "no question for a saved game";
    ASSERT_TRUE(FramesUntil([&] { return Current() == "DLoading"; }, 40)) << Current();
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }, 200)) << Current();
    EXPECT_EQ(profile->GetDifficulty(), 3);
}

} // namespace
} // namespace Velto::Test
