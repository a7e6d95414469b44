// The garden's intro and its way back to the main menu, played through the real program's road
// (the shared demo fixture: headless on Mesa, SDL's dummy audio, clicks as SDL events). The
// first entry plays the two-step intro, a caption fading in and then the morning movie, each
// step ended by a click; played once, it stays played across the hall and back and across
// leaving the game for the main menu and coming back through the save.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/effects/highlight.h"
#include "game/effects/highlight_ex.h"
#include "game/zoom/cutscene_invoker.h"
#include "game/zoom/scene_switchers.h"
#include "support/demo_game.h"
#include "widgets/label.h"
#include "widgets/movie_panel2.h"
#include "widgets/panel.h"

namespace Velto {
namespace {

class DemoIntroTest : public Velto::Test::DemoGame {
protected:
    std::shared_ptr<CCutsceneInvoker> Intro() const { return Find<CCutsceneInvoker>("Scene.Intro"); }
    // Frames long enough for a started intro to show itself; false when it plays.
    bool StaysOver() {
        for (int frame = 0; frame < 20; ++frame) {
            Frame();
            if (const auto intro = Intro(); !intro || intro->IsPlaying() || intro->IsVisible())
                return false;
        }
        return true;
    }
};

TEST_F(DemoIntroTest, TheFirstEntryPlaysTheIntroAStepAClickAndNeverAgain) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGardenIntro()) << Current();
    const auto intro = Intro();
    const auto caption = Find<CLabel>("Scene.Intro.Intro caption");
    const auto movie = Find<CMoviePanel2>("Scene.Intro.Intro movie");
    ASSERT_TRUE(intro && caption && movie);
    ASSERT_TRUE(intro->IsPlaying());
    EXPECT_TRUE(intro->IsAlreadyPlayed());
    EXPECT_TRUE(intro->IsVisible());
    EXPECT_EQ(intro->GetCurrentStep(), 0u);

    // The caption fades in and stays; its end does not step on, only a click does.
    Frames(30);
    EXPECT_TRUE(caption->IsVisible());
    EXPECT_FLOAT_EQ(caption->GetColor().a, 1.0f);
    EXPECT_FALSE(movie->IsVisible());
    ASSERT_TRUE(intro->IsPlaying());
    EXPECT_EQ(intro->GetCurrentStep(), 0u);
    // While it plays the garden takes no clicks: the lamp switch under the invoker stays off.
    const auto lampSwitch = Find<CWidget>("Scene.Lamp switch");
    ASSERT_TRUE(lampSwitch);
    Click(332, 568);
    EXPECT_EQ(intro->GetCurrentStep(), 1u) << "the click went to the intro";
    EXPECT_FALSE(Playing("Lamp_On.snd"));

    // The movie's step: the caption gives way to the playing movie.
    Frame();
    EXPECT_FALSE(caption->IsVisible());
    EXPECT_TRUE(movie->IsVisible());
    EXPECT_TRUE(movie->IsPlaying());
    Frames(5);
    Click(512, 200);
    Frame();
    EXPECT_FALSE(intro->IsPlaying());
    EXPECT_FALSE(intro->IsVisible());
    EXPECT_FALSE(movie->IsVisible());
    EXPECT_TRUE(intro->IsAlreadyPlayed());
    // Its end points the drawer out, the highlight under the HUD while it runs; two clicks
    // complete the caption and close it.
    const auto highlight = Find<CHighLight>("HUDScene.HUD.Drawer highlight");
    ASSERT_TRUE(highlight && highlight->IsActive());
    Click(512, 200);
    Click(512, 200);
    ASSERT_TRUE(FramesUntil([&] { return !highlight->IsActive(); }, 20));
    // Then the map and the bar are pointed out, three clicks to their end.
    const auto tutorial = Find<CHighLightEx>("HUDScene.HUD.Tutorial highlight");
    ASSERT_TRUE(tutorial && tutorial->IsActive());
    for (int step = 0; step < 3; ++step)
        Click(512, 200);
    ASSERT_TRUE(FramesUntil([&] { return !tutorial->IsActive(); }, 20));

    // The garden answers again; to the hall and back, the intro stays over.
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    Click(64, 704);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; })) << Current();
    EXPECT_TRUE(StaysOver());
    // Nor does the drawer's highlight come back.
    const auto again = Find<CHighLight>("Scene.Drawer highlight");
    ASSERT_TRUE(again);
    Frames(4);
    EXPECT_FALSE(again->IsActive());
    EXPECT_FALSE(again->IsVisible());
    // The hall is no back target: the garden's back switcher still leads to the main menu.
    const auto back = Find<CBackSwitcher>("Scene.To main menu");
    ASSERT_TRUE(back && back->GetTargetHierarchy());
    EXPECT_EQ(back->GetTargetHierarchy()->GetName(), "DMainMenu");
}

TEST_F(DemoIntroTest, TheMenuArrowLeadsToTheMainMenuAndPlayComesBackWithoutTheIntro) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto back = Find<CBackSwitcher>("Scene.To main menu");
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->GetTargetHierarchy());
    EXPECT_EQ(back->GetTargetHierarchy()->GetName(), "DMainMenu");
    const std::weak_ptr<CCutsceneInvoker> played = Intro();

    // Leaving the game content saves it; Play restores it from the save, intro played.
    Click(864, 84);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "DMainMenu"; })) << Current();
    Settle();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; })) << Current();
    ASSERT_TRUE(Intro());
    EXPECT_TRUE(played.expired()) << "the garden comes back from the save, not from memory";
    EXPECT_TRUE(Intro()->IsAlreadyPlayed());
    EXPECT_TRUE(StaysOver());
}

} // namespace
} // namespace Velto
