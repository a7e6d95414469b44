// The widget fade helper on its own: its rate from the widget's alpha, the exact end, the
// finished notification with "Enabled" given back, FinishNow, and a panel's blend mode
// during the fade.
#include "panel_test_support.h"

#include "widgets/widget_fader.h"

#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

// The fader is driven directly here, except in the last test, where the panel starts its own
// through FadeOut.
class WidgetFaderTest : public PanelFixture {
protected:
    // The alpha is set before a fader exists, because the fade takes its rate from it.
    std::shared_ptr<CWidget> Watched(const std::string& name, float alpha) {
        auto widget = Make<CWidget>(name);
        widget->SetAlpha(alpha);
        recorder->Watch(widget);
        return widget;
    }
    static std::shared_ptr<CWidgetFader> Started(const std::shared_ptr<CWidget>& widget, float seconds, bool fadeIn) {
        auto fader = std::make_shared<CWidgetFader>(widget, seconds, fadeIn);
        fader->Start();
        return fader;
    }
};

// The rate is the alpha still missing over the duration: (1 - 0.2) / 0.5 = 1.6 per second. After
// 0.25 s the alpha is 0.2 + 0.4 = 0.6.
TEST_F(WidgetFaderTest, AFadeInRunsAtItsRateAndEndsExactlyOnceWithInputBack) {
    const auto widget = Watched("Door", 0.2f);
    const auto fader = Started(widget, 0.5f, true);
    EXPECT_FLOAT_EQ(fader->GetRate(), 1.6f);
    EXPECT_TRUE(fader->IsFadingIn());
    EXPECT_FALSE(widget->IsEnabled());
    EXPECT_TRUE(widget->IsInputEnabled()) << "the fade leaves \"No Input\" alone";
    fader->Update(0.25f);
    EXPECT_NEAR(widget->GetColor().a, 0.6f, 1e-6f);
    EXPECT_TRUE(fader->IsRunning());
    EXPECT_EQ(TakeLog(), Lines{});
    // This step would reach 0.6 + 0.416 = 1.016, so the alpha has to be cut to exactly 1.
    // "Enabled" comes back in the same update as the notification.
    fader->Update(0.26f);
    EXPECT_EQ(widget->GetColor().a, 1.0f);
    EXPECT_FALSE(fader->IsRunning());
    EXPECT_TRUE(widget->IsEnabled());
    EXPECT_EQ(TakeLog(), Lines{"OnFadeInFinished"});
    // Once finished, neither more time nor FinishNow may fire the notification again.
    fader->Update(0.5f);
    fader->FinishNow();
    EXPECT_EQ(TakeLog(), Lines{});
}

// With alpha 0 to fade out, or 1 to fade in, the computed rate would be 0 and the fade would never
// end, so it becomes -1 or 1. A duration of 0 is raised to avoid dividing by zero: -0.5 / 0.0001 =
// -5000.
TEST_F(WidgetFaderTest, RatesAndEndsOfTheEdgeCases) {
    struct Case {
        const char* label;
        float alpha;
        float seconds;
        bool fadeIn;
        float rate;
        // The update that should finish the fade; a negative one is FinishNow.
        float finishingStep;
        Lines events;
        bool visibleAfter;
    };
    const Case cases[] = {
        {"a fade-out from alpha 0 ends hidden in its first update", 0.0f, 2.0f, false, -1.0f, 0.016f,
         {"OnHide", "OnFadeOutFinished"}, false},
        {"a fade-in of an opaque widget has rate 1", 1.0f, 2.0f, true, 1.0f, 0.016f, {"OnFadeInFinished"}, true},
        {"a duration of 0 is 0.0001 s", 0.5f, 0.0f, false, -5000.0f, 0.001f, {"OnHide", "OnFadeOutFinished"},
         false},
        {"FinishNow ends a fade-out at once", 0.8f, 30.0f, false, -0.8f / 30.0f, -1.0f,
         {"OnHide", "OnFadeOutFinished"}, false},
    };
    for (const Case& each : cases) {
        const auto widget = Watched(each.label, each.alpha);
        const auto fader = Started(widget, each.seconds, each.fadeIn);
        // The tolerance is relative, since the rates run from about -0.027 to -5000.
        EXPECT_NEAR(fader->GetRate(), each.rate, std::abs(each.rate) * 1e-5f) << each.label;
        EXPECT_FALSE(widget->IsEnabled()) << each.label;
        if (each.finishingStep < 0.0f)
            fader->FinishNow();
        else
            fader->Update(each.finishingStep);
        EXPECT_FALSE(fader->IsRunning()) << each.label;
        EXPECT_EQ(widget->GetColor().a, each.fadeIn ? 1.0f : 0.0f) << each.label;
        EXPECT_EQ(widget->IsVisibleLocal(), each.visibleAfter) << each.label;
        EXPECT_TRUE(widget->IsEnabled()) << each.label;
        // A fade-out hides the widget before it reports the end, so a listener already finds it
        // hidden.
        EXPECT_EQ(TakeLog(), each.events) << each.label;
    }
}

// The two flags are independent: the fade switches "Enabled" off and on again, while the input
// query follows "No Input" alone and stays false throughout.
TEST_F(WidgetFaderTest, NoInputAnswersTheInputQueryWhateverEnabledSays) {
    const auto widget = Watched("Sign", 1.0f);
    widget->SetNoInput(true);
    EXPECT_TRUE(widget->IsEnabled());
    EXPECT_FALSE(widget->IsInputEnabled());
    const auto fader = Started(widget, 1.0f, false);
    EXPECT_FALSE(widget->IsEnabled());
    EXPECT_FALSE(widget->IsInputEnabled());
    fader->FinishNow();
    EXPECT_TRUE(widget->IsEnabled());
    EXPECT_TRUE(widget->IsNoInput());
}

// Mode 0 is drawn as 1 while the fade runs, because a changing alpha would not show on an image
// drawn without blending. Modes 1 and 2 are kept as they are.
TEST_F(WidgetFaderTest, APanelBlendsOpaqueArtForTheFadeOnly) {
    renderer->textures["art/door.png"] = {128.0f, 256.0f};
    struct Case {
        std::uint32_t mode;
        std::int32_t during;
    };
    for (const Case each : {Case{0, 1}, Case{2, 2}, Case{1, 1}}) {
        const auto panel = Make<CPanel>("Door");
        panel->SetTexture("art/door.png");
        panel->SetAlphaBlendMode(each.mode);
        // Through the widget, which holds the fader the panel asks about.
        panel->FadeOut(0.5f);
        EXPECT_EQ(ImageOf(*panel)->blendMode, each.during) << each.mode;
        // The stored property is never rewritten, so a save taken mid-fade keeps it.
        EXPECT_EQ(panel->GetAlphaBlendMode(), each.mode);
        // One step longer than the 0.5 s fade ends it, and the image must get the stored mode back
        // in that same update.
        panel->Update(0.6f);
        EXPECT_FALSE(panel->IsFading());
        EXPECT_EQ(ImageOf(*panel)->blendMode, static_cast<std::int32_t>(each.mode)) << each.mode;
    }
}

} // namespace
} // namespace Velto::Test
