// The widget highlighter on textured panels in a scene whose camera equals its reference
// size: the swell limit from the on-screen size, the three layers and the glow's margin, the
// pulse and wobble, shrinking and restarting, and what destruction gives back.
#include "panel_test_support.h"

#include "scene/base_scene_2d.h"
#include "widgets/widget_highlighter.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Each test makes a panel or plain widget in the scene built by SetUp, puts a CWidgetHighlighter
// on it, either directly or through SetHighlight, and steps it with Update calls of chosen
// lengths. What the highlighter did is then read from the logging images behind its layers and
// from the widget's own scale, rotation and graphics objects. A highlighter works on its widget by
// reference, so the tests declare the panel first and let it outlive the highlighter.
class WidgetHighlighterTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        scene = DynamicCast<CBaseScene2D>(hierarchy->NewObject("Scene", "CBaseScene2D", nullptr));
        ASSERT_TRUE(scene);
        // With equal widths the scene adds no factor of its own, so the on-screen size in these
        // tests is simply the widget's size times its scale.
        ASSERT_EQ(scene->GetCameraSize().x, scene->GetReferenceSize().x);
        renderer->textures["art/door.png"] = {400.0f, 100.0f};
    }
    void TearDown() override {
        // The fixture's own reference goes first, so it no longer holds the scene while the base
        // takes down the rest.
        scene.reset();
        PanelFixture::TearDown();
    }

    // The panel's size comes from the arguments, not from the 400 x 100 registered for the door
    // texture. An empty name skips SetTexture.
    std::shared_ptr<CPanel> MakePanel(float width, float height, const std::string& texture = "art/door.png") {
        auto panel = Make<CPanel>("Door", scene);
        panel->SetWidth(width);
        panel->SetHeight(height);
        if (!texture.empty())
            panel->SetTexture(texture);
        return panel;
    }
    // A missing layer gives a one-entry log, so a comparison fails with a readable message instead
    // of dereferencing null.
    static std::vector<std::string> LogOf(const std::shared_ptr<IGfxImage2D>& layer) {
        LoggingImage* image = Logged(layer);
        return image ? image->TakeLog() : std::vector<std::string>{"no layer"};
    }

    std::shared_ptr<CBaseScene2D> scene;
};

TEST_F(WidgetHighlighterTest, TheSwellLimitFallsWithTheOnScreenSize) {
    struct Case {
        float size;
        float maxScale;
    };
    // The values lie on a line from 1.4 at size 60 that drops 0.4 over 190, held between 1.4 and
    // 1.05. Size 100 gives 1.4 - 40 * 0.4 / 190 = 1.3157895; size 240 would give about 1.021 and
    // is raised to 1.05.
    for (const Case each : {Case{0.0f, 1.4f}, Case{60.0f, 1.4f}, Case{100.0f, 1.3157895f}, Case{200.0f, 1.1052632f},
                            Case{240.0f, 1.05f}, Case{400.0f, 1.05f}}) {
        EXPECT_FLOAT_EQ(HighlightMaxScale(each.size), each.maxScale) << each.size;
    }
}

TEST_F(WidgetHighlighterTest, AnUnscaledWideWidgetGetsThreeLayersAndAGlowCentredOverIt) {
    const auto panel = MakePanel(400.0f, 100.0f);
    // A mode other than the 2 of the glow and brightening layers shows that the copy layer alone
    // takes over the panel's blend mode.
    panel->SetAlphaBlendMode(3);
    const std::size_t ownObjects = panel->GetGfxObjects().size();
    CWidgetHighlighter highlighter(*panel, true);
    EXPECT_FLOAT_EQ(highlighter.GetMaxScale(), 1.05f);
    EXPECT_EQ(highlighter.GetTextureName(), "art/door.png");
    EXPECT_EQ(panel->GetGfxObjects().size(), ownObjects + 3);
    EXPECT_EQ(LogOf(highlighter.GetCopyLayer()),
              (std::vector<std::string>{"SetBlendMode 3", "SetImage art/door.png", "SetSize 400x100", "Play 1"}));
    EXPECT_EQ(LogOf(highlighter.GetBrighteningLayer()),
              (std::vector<std::string>{"SetBlendMode 2", "SetImage art/door.png", "SetSize 400x100", "Play 1"}));
    // k = 6 / 400 of the larger side on both axes.
    LoggingImage* glow = Logged(highlighter.GetGlowLayer());
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->width, 406.0f);
    EXPECT_FLOAT_EQ(glow->height, 106.0f);
    const std::vector<std::string> glowLog = glow->TakeLog();
    // The third entry is compared with itself, so any text passes there; the glow's size is
    // checked as numbers above. The shift of -3 is half the margin of 6, which centres the glow.
    EXPECT_EQ(glowLog, (std::vector<std::string>{"SetBlendMode 2", "SetImage art/door.png", glowLog[2],
                                                 "SetMatrix -3,-3", "Play 1"}));
    // These are the tints before any Update. The first step replaces them with the pulse colours,
    // for example red 1 on the brightening layer.
    EXPECT_EQ(Logged(highlighter.GetBrighteningLayer())->tint.a, 1.0f);
    EXPECT_EQ(Logged(highlighter.GetBrighteningLayer())->tint.r, 0.0f);
    EXPECT_EQ(Logged(highlighter.GetGlowLayer())->tint.g, 1.0f);
    EXPECT_TRUE(highlighter.IsGrowing());
}

TEST_F(WidgetHighlighterTest, AScaledWidgetMeasuresItsOnScreenSize) {
    // 50 x 25 drawn twice as large: 100 on screen, a margin of 0.06 of the larger side.
    const auto panel = MakePanel(50.0f, 25.0f);
    panel->SetScale({2.0f, 2.0f});
    CWidgetHighlighter highlighter(*panel, false);
    EXPECT_FLOAT_EQ(highlighter.GetMaxScale(), 1.3157895f);
    LoggingImage* glow = Logged(highlighter.GetGlowLayer());
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->width, 53.0f);
    EXPECT_FLOAT_EQ(glow->height, 28.0f);
    // The margin is 0.06 * 50 = 3 local units, and half of it goes to each side.
    EXPECT_FLOAT_EQ(glow->matrix(3, 0), -1.5f);
    EXPECT_FLOAT_EQ(glow->matrix(3, 1), -1.5f);
}

TEST_F(WidgetHighlighterTest, WithoutATextureItStillSwellsAndWobbles) {
    const auto widget = Make<CWidget>("Plain", scene);
    widget->SetWidth(100.0f);
    widget->SetHeight(100.0f);
    widget->SetScale({2.0f, 1.0f});
    CWidgetHighlighter highlighter(*widget, true);
    EXPECT_TRUE(widget->GetGfxObjects().empty());
    EXPECT_FALSE(highlighter.GetGlowLayer());
    // The larger on-screen side decides: 100 wide at scale 2 is 200, against a height of 100.
    const float maxScale = HighlightMaxScale(200.0f);
    EXPECT_FLOAT_EQ(highlighter.GetMaxScale(), maxScale);
    highlighter.Update(0.1f);
    // Growing takes 0.2 s, so 0.1 s reaches half the swell: 1 + 0.1052632 / 2 = 1.0526316. It
    // multiplies the widget's own scale, which keeps the 2:1 ratio of x to y.
    const float scale = 1.0f + 0.1f * (maxScale - 1.0f) / 0.2f;
    EXPECT_FLOAT_EQ(highlighter.GetScale(), scale);
    EXPECT_FLOAT_EQ(widget->GetScale().x, 2.0f * scale);
    EXPECT_FLOAT_EQ(widget->GetScale().y, scale);
    EXPECT_FLOAT_EQ(widget->GetRotation(), std::sin(1.0f) * 0.01f);
    // The widget had no texture at the start and has none now, which counts as unchanged.
    EXPECT_TRUE(highlighter.HasSameTexture());
}

TEST_F(WidgetHighlighterTest, ShrinkTimeShrinkingAndRestartFromTheCurrentScale) {
    const auto panel = MakePanel(100.0f, 100.0f);
    CWidgetHighlighter highlighter(*panel, true);
    EXPECT_FLOAT_EQ(highlighter.GetShrinkTime(), 0.0f);
    // Longer than the 0.2 s of growth, so the scale must stop at the limit rather than pass it.
    highlighter.Update(0.3f);
    EXPECT_FALSE(highlighter.IsGrowing());
    EXPECT_FLOAT_EQ(highlighter.GetScale(), highlighter.GetMaxScale());
    EXPECT_FLOAT_EQ(highlighter.GetShrinkTime(), 0.2f);

    highlighter.BeginShrink();
    highlighter.Update(0.1f);
    // The shrink time is what remains until scale 1: 0.2 s at full swell, less the 0.1 s just
    // spent.
    EXPECT_NEAR(highlighter.GetShrinkTime(), 0.1f, 1e-5f);
    const auto glow = highlighter.GetGlowLayer();
    highlighter.Restart();
    EXPECT_TRUE(highlighter.IsGrowing());
    EXPECT_FALSE(highlighter.IsShrinking());
    highlighter.Update(0.05f);
    EXPECT_NEAR(highlighter.GetShrinkTime(), 0.15f, 1e-5f) << "grows from where the shrink left it";
    // Restart turns the direction round but keeps the layers it has.
    EXPECT_EQ(highlighter.GetGlowLayer(), glow);

    highlighter.BeginShrink();
    // A step far longer than the remaining 0.15 s must end at exactly 1, not below it.
    highlighter.Update(1.0f);
    EXPECT_EQ(highlighter.GetScale(), 1.0f);
    EXPECT_FALSE(highlighter.IsShrinking());
    EXPECT_FLOAT_EQ(highlighter.GetShrinkTime(), 0.0f);
    EXPECT_EQ(panel->GetScale().x, 1.0f);
}

TEST_F(WidgetHighlighterTest, TheLayersPulseWithTheSwell) {
    const auto panel = MakePanel(100.0f, 100.0f);
    CWidgetHighlighter highlighter(*panel, false);
    LoggingImage* copy = Logged(highlighter.GetCopyLayer());
    const color copyTint = copy->tint;
    struct Step {
        float seconds;
        // The fraction of the swell reached and the pulse phase after the step.
        float swell;
        float phase;
    };
    // The swell is full after 0.2 s, while the phase runs on and wraps at 1: 0.1 + 0.15 + 0.9 =
    // 1.15 becomes 0.15. The first step gives an alpha of 0.5 * (0.309 * 0.6 + 0.4) * 0.9, about
    // 0.263.
    for (const Step step : {Step{0.1f, 0.5f, 0.1f}, Step{0.15f, 1.0f, 0.25f}, Step{0.9f, 1.0f, 0.15f}}) {
        highlighter.Update(step.seconds);
        const float alpha = step.swell * (std::sin(step.phase * 3.1415927f) * 0.6f + 0.4f) * 0.9f;
        const color bright = Logged(highlighter.GetBrighteningLayer())->tint;
        const color glow = Logged(highlighter.GetGlowLayer())->tint;
        EXPECT_EQ(bright.r, 1.0f);
        EXPECT_EQ(bright.b, 1.0f);
        EXPECT_NEAR(bright.a, alpha, 1e-5f) << step.seconds;
        EXPECT_EQ(glow.r, 0.75f);
        EXPECT_EQ(glow.g, 0.66f);
        EXPECT_EQ(glow.b, 0.008f);
        EXPECT_NEAR(glow.a, alpha, 1e-5f) << step.seconds;
    }
    // The copy layer keeps its alpha; only the other two pulse.
    EXPECT_EQ(copy->tint.a, copyTint.a);
    EXPECT_EQ(panel->GetScale().x, 1.0f) << "a highlighter that does not scale leaves the widget's scale";
}

TEST_F(WidgetHighlighterTest, DestructionRemovesTheLayersAndGivesBackScaleAndRotation) {
    const auto panel = MakePanel(100.0f, 100.0f);
    panel->SetScale({1.5f, 1.5f});
    panel->SetRotation(0.3f);
    const std::size_t ownObjects = panel->GetGfxObjects().size();
    // A weak pointer, so that the test itself does not keep the layer alive past the highlighter.
    std::weak_ptr<IGfxImage2D> glow;
    {
        CWidgetHighlighter highlighter(*panel, true);
        glow = highlighter.GetGlowLayer();
        highlighter.Update(0.15f);
        EXPECT_NE(panel->GetScale().x, 1.5f);
        EXPECT_NE(panel->GetRotation(), 0.3f);
    }
    EXPECT_EQ(panel->GetGfxObjects().size(), ownObjects);
    EXPECT_TRUE(glow.expired());
    // Compared exactly: the values from before the highlight must come back, not ones recomputed
    // with rounding.
    EXPECT_EQ(panel->GetScale().x, 1.5f);
    EXPECT_EQ(panel->GetScale().y, 1.5f);
    EXPECT_EQ(panel->GetRotation(), 0.3f);
}

TEST_F(WidgetHighlighterTest, AWidgetOutOfAnySceneIsLeftAlone) {
    const auto panel = Make<CPanel>("Loose");
    panel->SetTexture("art/door.png");
    // A scale other than 1 and a set texture would make any swell or added layer show.
    panel->SetScale({3.0f, 3.0f});
    const std::size_t ownObjects = panel->GetGfxObjects().size();
    {
        CWidgetHighlighter highlighter(*panel, true);
        highlighter.Update(0.1f);
        EXPECT_EQ(panel->GetGfxObjects().size(), ownObjects);
        EXPECT_EQ(panel->GetScale().x, 3.0f);
    }
    EXPECT_EQ(panel->GetScale().x, 3.0f);
}

TEST_F(WidgetHighlighterTest, HighlightingAgainKeepsTheLayersUntilTheTextureChanges) {
    renderer->textures["art/window.png"] = {100.0f, 100.0f};
    const auto panel = MakePanel(100.0f, 100.0f);
    panel->SetHighlight(true);
    CWidgetHighlighter* first = panel->GetHighlighter();
    ASSERT_NE(first, nullptr);
    // Holding this reference keeps the old layer alive, so a new layer cannot reuse its address
    // and pass for the same one below.
    const auto glow = first->GetGlowLayer();
    EXPECT_FALSE(ImageOf(*panel)->visible) << "the copy layer stands in for the panel's own image";
    panel->Update(0.3f);
    panel->SetHighlight(true);
    EXPECT_EQ(panel->GetHighlighter(), first);
    EXPECT_EQ(first->GetGlowLayer(), glow);

    panel->SetTexture("art/window.png");
    // Setting the texture does not replace the highlighter; the next SetHighlight does, and
    // `first` is not used after it.
    EXPECT_FALSE(first->HasSameTexture());
    const std::size_t before = panel->GetGfxObjects().size();
    panel->SetHighlight(true);
    ASSERT_NE(panel->GetHighlighter(), nullptr);
    EXPECT_EQ(panel->GetHighlighter()->GetTextureName(), "art/window.png");
    EXPECT_NE(panel->GetHighlighter()->GetGlowLayer(), glow);
    // The three old layers are gone and three new ones have come, so the count stays the same.
    EXPECT_EQ(panel->GetGfxObjects().size(), before);

    panel->StopHighlighter(true);
    EXPECT_FALSE(panel->HasHighlighter());
    EXPECT_TRUE(ImageOf(*panel)->visible);
    EXPECT_EQ(panel->GetScale().x, 1.0f);
}

} // namespace
} // namespace Velto::Test
