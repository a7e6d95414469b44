// The map button: its defaults, the hover progress kept within 0..1 at the fade rate, the
// scale and the over image's alpha that follow it, and the draw order of the over image and
// the caption above the state images.
#include "game/hud/map_button.h"

#include "hierarchy/gfx_interfaces.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Velto::Test {

namespace {

// Gives each test a button whose textures and caption are set before OnLoaded runs, so its images
// and text exist when the test starts. Members are built in declaration order: the renderer comes
// before its installation, and both are in place before SetUp makes the button.
class MapButtonTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        button = Make<COrvessiaMapButton>("Map button");
        ASSERT_TRUE(button);
        button->FindProperty("Texture Name (up)", "")->SetString("map_thumb.png");
        button->FindProperty("Texture Name (over)", "")->SetString("map_thumb_over.png");
        button->SetCaption("MAP");
        button->OnLoaded();
    }
    // Reads the alpha held in the recorded tint. A missing over image, or one that is not the
    // recording double, gives -1, which matches no alpha expected here, so a comparison fails
    // instead of passing by chance.
    float OverAlpha() const {
        const auto* over = dynamic_cast<RecordingGfxObject*>(button->GetOverImage().get());
        return over != nullptr ? over->tint.a : -1.0f;
    }
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installed{renderer};
    std::shared_ptr<COrvessiaMapButton> button;
};

// Absorbs the rounding of float steps added up over several updates. A NaN also fails, since the
// comparison with it is false.
bool ButtonNear(float a, float b) { return std::fabs(a - b) < 1e-4f; }

TEST_F(MapButtonTest, ANewButtonFadesItsOverImageWithoutGrowing) {
    const auto fresh = Make<COrvessiaMapButton>("Fresh");
    EXPECT_EQ(fresh->fadeTime, 0.3f);
    EXPECT_EQ(fresh->overScale, 1.0f);
    EXPECT_EQ(fresh->FindProperty("Fade time", "")->GetText(), "0.3");
    EXPECT_EQ(fresh->FindProperty("Scale (over)", "")->GetText(), "1");
    ASSERT_TRUE(button->GetOverImage());
    button->MouseEnter(nullptr, {1.0f, 1.0f});
    // At 1/64 s a frame this is a whole second, well past the 0.3 s fade, so the progress has
    // reached its limit and can be compared exactly.
    RunFrames(64);
    EXPECT_EQ(button->GetHoverProgress(), 1.0f);
    EXPECT_EQ(button->GetScale().x, 1.0f);
    EXPECT_EQ(OverAlpha(), 1.0f);
}

// The cases run on one button and each starts from the progress the previous one left. One frame
// moves it by (1/64) / 0.25 = 0.0625: four frames give 0.25, twelve more reach 1, a further
// hundred stay there, and eight frames out come back to 0.5. Reordering the rows would change the
// expected values.
TEST_F(MapButtonTest, TheProgressStaysWithinItsRangeAndDrivesTheScaleAndTheOverAlpha) {
    button->fadeTime = 0.25f;
    button->overScale = 1.5f;
    button->SetAlpha(0.5f);
    struct Case {
        bool over;
        int frames;
        float progress;
    };
    // 16 frames of 1/64 s make the 0.25 s.
    const Case cases[] = {{true, 4, 0.25f}, {true, 12, 1.0f}, {true, 100, 1.0f}, {false, 8, 0.5f},
                          {false, 100, 0.0f}, {true, 2, 0.125f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + (c.over ? " over" : " out"));
        if (c.over)
            button->MouseEnter(nullptr, {1.0f, 1.0f});
        else
            button->MouseLeave(nullptr);
        RunFrames(c.frames);
        EXPECT_TRUE(ButtonNear(button->GetHoverProgress(), c.progress)) << button->GetHoverProgress();
        EXPECT_TRUE(ButtonNear(button->GetScale().x, 1.0f + 0.5f * c.progress));
        EXPECT_TRUE(ButtonNear(button->GetScale().y, 1.0f + 0.5f * c.progress));
        // The over image's alpha is the button's own alpha times the progress. In the first case
        // that is 0.5 * 0.25 = 0.125, while the scale is 1 + 0.5 * 0.25 = 1.125.
        EXPECT_TRUE(ButtonNear(OverAlpha(), 0.5f * c.progress)) << OverAlpha();
    }
}

TEST_F(MapButtonTest, AFadeOfNoTimeJumpsOnlyOverAFrameThatTakesTime) {
    button->MouseEnter(nullptr, {1.0f, 1.0f});
    button->Update(0.1f);
    const float before = button->GetHoverProgress();
    ASSERT_GT(before, 0.0f);
    ASSERT_LT(before, 1.0f);
    for (const float fade : {0.0f, -0.5f}) {
        SCOPED_TRACE(fade);
        button->fadeTime = fade;
        button->MouseEnter(nullptr, {1.0f, 1.0f});
        // With no elapsed time and a fade of 0 a plain division would be 0 / 0, and the NaN would
        // spread to the scale. A fade of zero or less has to be handled before dividing.
        button->Update(0.0f);
        EXPECT_EQ(button->GetHoverProgress(), before) << "0 s over a fade of 0 s leaves the progress";
        EXPECT_FALSE(std::isnan(button->GetScale().x));
        button->Update(0.001f);
        EXPECT_EQ(button->GetHoverProgress(), 1.0f);
        button->MouseLeave(nullptr);
        button->Update(0.001f);
        EXPECT_EQ(button->GetHoverProgress(), 0.0f);
        // Brings the progress from 0 back to the starting value with the same 0.1 s step over 0.3
        // s, so the next fade value can again be compared with it exactly.
        button->MouseEnter(nullptr, {1.0f, 1.0f});
        button->fadeTime = 0.3f;
        button->Update(0.1f);
    }
}

TEST_F(MapButtonTest, AButtonGrowsToItsOverScaleInTheFadeTimeAndBackFromWhereItLeft) {
    // Without an over texture there is no over image, yet the hover progress and the scale must
    // work the same way.
    const auto plain = Make<COrvessiaMapButton>("No over image");
    plain->FindProperty("Texture Name (up)", "")->SetString("map_thumb.png");
    plain->OnLoaded();
    ASSERT_FALSE(plain->GetOverImage());
    for (const auto& each : {button, plain}) {
        SCOPED_TRACE(each->GetName());
        each->FindProperty("Scale (over)", "")->SetText("1.2");
        each->FindProperty("Fade time", "")->SetText("0.3");
        each->MouseEnter(nullptr, {1.0f, 1.0f});
        each->Update(0.15f);
        EXPECT_TRUE(ButtonNear(each->GetHoverProgress(), 0.5f));
        EXPECT_TRUE(ButtonNear(each->GetScale().x, 1.1f));
        each->MouseLeave(nullptr);
        // The way back uses the same rate: 0.075 / 0.3 = 0.25 is taken off the 0.5 reached so far.
        // A second such step arrives at 0 and so at scale 1.
        each->Update(0.075f);
        EXPECT_TRUE(ButtonNear(each->GetHoverProgress(), 0.25f)) << "back from 0.5, not from 1";
        each->Update(0.075f);
        EXPECT_TRUE(ButtonNear(each->GetScale().x, 1.0f));
        each->MouseEnter(nullptr, {1.0f, 1.0f});
        each->Update(0.15f);
        each->Update(0.15f);
        EXPECT_TRUE(ButtonNear(each->GetScale().x, 1.2f));
        EXPECT_TRUE(ButtonNear(each->GetScale().y, 1.2f));
        each->MouseLeave(nullptr);
        each->Update(0.3f);
        EXPECT_TRUE(ButtonNear(each->GetScale().x, 1.0f));
    }
}

TEST_F(MapButtonTest, TheOverImageAndTheCaptionDrawAboveTheStateImages) {
    ASSERT_TRUE(button->GetUpImage() && button->GetOverImage() && button->GetCaptionText());
    button->Render();
    // Dereferences the cast without a check, so it relies on the assertion above that the three
    // objects exist. The order is read after Render.
    const auto order = [](const auto& object) { return dynamic_cast<RecordingGfxObject*>(object.get())->order; };
    EXPECT_GT(order(button->GetOverImage()), order(button->GetUpImage()));
    EXPECT_GT(order(button->GetCaptionText()), order(button->GetOverImage()));
    // Everything shows with the button, the over image faded out by its alpha.
    EXPECT_TRUE(dynamic_cast<RecordingGfxObject*>(button->GetOverImage().get())->visible);
    EXPECT_EQ(OverAlpha(), 0.0f);
    button->SetVisible(false);
    // The images are refreshed after the visibility changes and before the over image is checked.
    button->RefreshStateImages();
    EXPECT_FALSE(dynamic_cast<RecordingGfxObject*>(button->GetOverImage().get())->visible);
}

} // namespace

} // namespace Velto::Test
