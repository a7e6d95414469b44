// Panels and widgets with nothing to update are passed by the hierarchy's update walk: a fade,
// a texture or an animation started on one is run through the walk frame by frame exactly as
// on a panel of a derived class, which is always walked.
#include "panel_test_support.h"

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

class IdleUpdateTest : public PanelFixture {
protected:
    // The same step is repeated because idleness and fades are judged over several walks;
    // Frames(2, 0.25f) advances half a second.
    void Frames(int count, float seconds) {
        for (int frame = 0; frame < count; ++frame)
            hierarchy->Update(seconds);
    }
};

TEST_F(IdleUpdateTest, AFadeOnAQuietPanelRunsAsOnOneThatIsAlwaysWalked) {
    const auto quiet = Make<CPanel>("Quiet");
    const auto child = Make<CPanel>("Child", quiet);
    const auto derived = Make<CDerivedTestPanel>("Derived");
    const auto widget = Make<CWidget>("Widget");
    Frames(2, 0.25f);
    EXPECT_TRUE(quiet->IsUpdateIdle());
    EXPECT_TRUE(child->IsUpdateIdle());
    EXPECT_TRUE(widget->IsUpdateIdle());
    EXPECT_FALSE(derived->IsUpdateIdle());

    // Fading out comes first so that the fade in starts from alpha 0 and has something to change.
    for (bool fadeIn : {false, true}) {
        SCOPED_TRACE(fadeIn ? "in" : "out");
        for (const auto& panel : {std::static_pointer_cast<CWidget>(quiet), std::static_pointer_cast<CWidget>(derived),
                                  widget}) {
            if (fadeIn)
                panel->FadeIn(1.0f);
            else
                panel->FadeOut(1.0f);
        }
        // Five frames of 0.25 s make 1.25 s, one frame more than the 1 s fade. The frame on which
        // it ends and the one after it are both compared.
        for (int frame = 0; frame < 5; ++frame) {
            hierarchy->Update(0.25f);
            // Exact equality is meant: a quiet panel must receive the same steps as the derived
            // one, so a fade that started a frame late would show here.
            EXPECT_EQ(quiet->GetColor().a, derived->GetColor().a) << "frame " << frame;
            EXPECT_EQ(widget->GetColor().a, derived->GetColor().a) << "frame " << frame;
            EXPECT_EQ(quiet->IsFading(), derived->IsFading()) << "frame " << frame;
            EXPECT_EQ(quiet->IsVisibleLocal(), derived->IsVisibleLocal()) << "frame " << frame;
        }
        EXPECT_FALSE(quiet->IsFading());
        EXPECT_EQ(quiet->GetColor().a, fadeIn ? 1.0f : 0.0f);
        EXPECT_EQ(quiet->IsVisibleLocal(), fadeIn);
        Frames(2, 0.25f);
        EXPECT_TRUE(quiet->IsUpdateIdle()) << "idle again once the fade is over";
        EXPECT_TRUE(widget->IsUpdateIdle());
    }
}

TEST_F(IdleUpdateTest, ATextureAndAnAnimationGivenToAQuietPanelRunThroughTheWalk) {
    renderer->textures["anim/walk.kyveimage"] = {64.0f, 32.0f, 5, 0.1f};
    const auto panel = Make<CPanel>("Walker");
    Watch(panel);
    Frames(2, 0.1f);
    ASSERT_TRUE(panel->IsUpdateIdle());
    // Setting the texture alone ends the idleness, before anything plays.
    panel->SetTexture("anim/walk.kyveimage");
    ASSERT_TRUE(panel->GetImage());
    EXPECT_FALSE(panel->IsUpdateIdle()) << "its image is updated";
    panel->Play();
    EXPECT_EQ(TakeEvents(), (Lines{"OnStart"}));
    Frames(3, 0.1f);
    // Three updates of 0.1 s move the image from frame 0 to 3. Two more bring the end events and
    // leave it on frame 4, the last one shown.
    EXPECT_EQ(ImageOf(*panel)->GetCurrentFrame(), 3u);
    Frames(2, 0.1f);
    // OnStart is absent here because the earlier TakeEvents call already took it.
    EXPECT_EQ(TakeEvents(), (Lines{"OnEnd", "OnStop"}));
    EXPECT_EQ(ImageOf(*panel)->GetCurrentFrame(), 4u);
}

} // namespace
} // namespace Velto::Test
