// A colour change on a widget, a panel or a fader, by a setter, a fade step or the fader's own
// wave: the images of the subtree show it after the next update, and a class derived from them
// that hears the colour field is told of each change once.
#include "panel_test_support.h"

#include "core/random.h"

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Counts the colour notifications it is told of, then hands each field on as its base does.
template <class Base>
class TColourHearing : public Base {
public:
    void OnNotification(const std::shared_ptr<CClassField>& field) override {
        if (field && field->GetName() == "Color")
            ++coloursHeard;
        Base::OnNotification(field);
    }
    int coloursHeard = 0;
};

class CColourHearingPanel : public TColourHearing<CPanel> {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

class CColourHearingFader : public TColourHearing<CFader> {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

VELTO_RTTI_CLASS(CColourHearingPanel, CPanel, "CTestColourHearingPanel", 0);
VELTO_RTTI_CLASS(CColourHearingFader, CFader, "CTestColourHearingFader", 0);

constexpr float kFrame = 1.0f / 60.0f;
constexpr color kChildColour{1.0f, 0.5f, 0.75f, 0.5f};

int HeardBy(const CWidget& widget) {
    if (const auto* panel = dynamic_cast<const CColourHearingPanel*>(&widget))
        return panel->coloursHeard;
    if (const auto* fader = dynamic_cast<const CColourHearingFader*>(&widget))
        return fader->coloursHeard;
    return -1;
}

::testing::AssertionResult SameBits(const color& actual, const color& expected) {
    const float a[] = {actual.r, actual.g, actual.b, actual.a};
    const float e[] = {expected.r, expected.g, expected.b, expected.a};
    for (int i = 0; i < 4; ++i)
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(e[i]))
            return ::testing::AssertionFailure() << "component " << i << ": " << a[i] << " vs " << e[i];
    return ::testing::AssertionSuccess();
}

class ColourChangeTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        renderer->textures["tex/tile.kyveimage"] = {16.0f, 16.0f, 1, 0.1f};
    }
    // A panel with an image under the widget, which forces its colour on them, and one under that.
    struct Subtree {
        std::shared_ptr<CPanel> child;
        std::shared_ptr<CPanel> grandchild;
    };
    Subtree Beneath(const std::shared_ptr<CWidget>& widget) {
        widget->SetForceColor(true);
        if (const auto panel = DynamicCast<CPanel>(widget))
            panel->SetTexture("tex/tile.kyveimage");
        Subtree tree{Make<CPanel>(widget->GetName() + " child", widget), nullptr};
        tree.grandchild = Make<CPanel>(widget->GetName() + " grandchild", tree.child);
        for (const auto& panel : {tree.child, tree.grandchild}) {
            panel->SetTexture("tex/tile.kyveimage");
            panel->SetColor(kChildColour);
        }
        return tree;
    }
    // What the images show after an update that began with the widget's colour at shown.
    static void ExpectShown(const CWidget& widget, const Subtree& tree, const color& shown, const std::string& label) {
        if (const auto* panel = dynamic_cast<const CPanel*>(&widget))
            EXPECT_TRUE(SameBits(*ImageOf(*panel)->GetColor(), shown)) << label;
        EXPECT_TRUE(SameBits(*ImageOf(*tree.child)->GetColor(), shown.Multiply(kChildColour))) << label;
        // The child forces nothing: the grandchild takes the widget's colour alone.
        EXPECT_TRUE(SameBits(*ImageOf(*tree.grandchild)->GetColor(), shown.Multiply(kChildColour))) << label;
    }
};

TEST_F(ColourChangeTest, EachChangeReachesTheSubtreesImagesAndEveryClassThatHearsTheColour) {
    struct Kind {
        const char* label;
        std::function<std::shared_ptr<CWidget>(const std::string&)> make;
    };
    const std::vector<Kind> kinds = {
        {"widget", [this](const std::string& name) { return Make<CWidget>(name); }},
        {"panel", [this](const std::string& name) { return Make<CPanel>(name); }},
        {"fader", [this](const std::string& name) { return Make<CFader>(name); }},
        {"derived panel", [this](const std::string& name) { return Make<CDerivedTestPanel>(name); }},
        {"hearing panel", [this](const std::string& name) { return Make<CColourHearingPanel>(name); }},
        {"hearing fader", [this](const std::string& name) { return Make<CColourHearingFader>(name); }},
    };
    struct Change {
        const char* label;
        std::function<void(CWidget&)> apply;
        int frames;
        // Colour changes the class is told of, the change and its frames together.
        int heard;
    };
    const std::vector<Change> changes = {
        {"colour", [](CWidget& w) { w.SetColor({0.5f, 0.25f, 1.0f, 0.75f}); }, 1, 1},
        {"alpha", [](CWidget& w) { w.SetAlpha(0.375f); }, 1, 1},
        {"the colour held", [](CWidget& w) { w.SetColor(w.GetColor()); }, 1, 0},
        {"fade out", [](CWidget& w) { w.FadeOut(2.0f); }, 3, 3},
        {"fade in from half", [](CWidget& w) {
             w.SetAlpha(0.5f);
             w.FadeIn(1.0f);
         }, 4, 5},
    };
    int round = 0;
    for (const Kind& kind : kinds)
        for (const Change& change : changes) {
            const std::string label = std::string(kind.label) + ": " + change.label;
            const auto widget = kind.make("W" + std::to_string(round++));
            ASSERT_TRUE(widget) << label;
            // The wave would set the colour each frame too: the next test runs it.
            if (const auto fader = DynamicCast<CFader>(widget))
                fader->SetActive(false);
            const Subtree tree = Beneath(widget);
            for (int frame = 0; frame < 3; ++frame)
                hierarchy->Update(kFrame);
            const int heardBefore = HeardBy(*widget);
            change.apply(*widget);
            for (int frame = 0; frame < change.frames; ++frame) {
                const color shown = widget->GetColor();
                hierarchy->Update(kFrame);
                ExpectShown(*widget, tree, shown, label + ", frame " + std::to_string(frame));
            }
            if (heardBefore >= 0)
                EXPECT_EQ(HeardBy(*widget) - heardBefore, change.heard) << label;
        }
}

TEST_F(ColourChangeTest, AFadersWaveIsTheSameAndReachesTheSameImagesWhetherItsClassHearsTheColourOrNot) {
    const auto plain = Make<CFader>("Plain");
    const auto hearing = Make<CColourHearingFader>("Hearing");
    // The same phases for both.
    for (const std::shared_ptr<CFader>& fader : {plain, std::static_pointer_cast<CFader>(hearing)}) {
        EngineSeedRand(11);
        fader->OnLoaded();
    }
    const Subtree plainTree = Beneath(plain);
    const Subtree hearingTree = Beneath(hearing);
    for (int frame = 0; frame < 8; ++frame) {
        const std::string label = "frame " + std::to_string(frame);
        const color plainShown = plain->GetColor();
        const color hearingShown = hearing->GetColor();
        const int heardBefore = hearing->coloursHeard;
        hierarchy->Update(kFrame);
        EXPECT_TRUE(SameBits(hearing->GetColor(), plain->GetColor())) << label;
        EXPECT_NE(plain->GetColor().a, plainShown.a) << label << ": the wave moves every frame";
        EXPECT_EQ(hearing->coloursHeard - heardBefore, 1) << label;
        ExpectShown(*plain, plainTree, plainShown, "plain, " + label);
        ExpectShown(*hearing, hearingTree, hearingShown, "hearing, " + label);
    }
}

// A fade's step sets the alpha by SetAlpha's own steps for a class whose colour calls are the 2D
// object's: the colour, what the images show and what is changed match, frame by frame, those of a
// class that hears the colour and takes SetColor's path, for colours with signed zeros and NaNs.
TEST_F(ColourChangeTest, AFadesStepsKeepTheBitsWhetherItsClassHearsTheColourOrNot) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<color> starts = {
        {1.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 0.25f, 0.75f, 0.3f}, {1.0f, 1.0f, 1.0f, -0.0f}, {nan, 1.0f, 0.5f, 0.5f}};
    const auto bits = [](const color& c) {
        return std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(c.r), std::bit_cast<std::uint32_t>(c.g),
                                            std::bit_cast<std::uint32_t>(c.b), std::bit_cast<std::uint32_t>(c.a)};
    };
    int round = 0;
    for (const color& start : starts)
        for (const bool fadeIn : {true, false}) {
            const std::string label = "start " + std::to_string(start.r) + "," + std::to_string(start.a) +
                                      (fadeIn ? ", fade in" : ", fade out");
            const auto plain = Make<CPanel>("Plain" + std::to_string(round));
            const auto hearing = Make<CColourHearingPanel>("Hearing" + std::to_string(round++));
            ASSERT_TRUE(plain->HasPlainColorCalls() && !hearing->HasPlainColorCalls()) << label;
            for (const std::shared_ptr<CPanel>& panel : {plain, std::static_pointer_cast<CPanel>(hearing)}) {
                panel->SetTexture("tex/tile.kyveimage");
                panel->SetColor(start);
            }
            hierarchy->Update(kFrame);
            int heardBefore = hearing->coloursHeard;
            // Six frames of a fade of 0.1 s: the end falls within them.
            for (const std::shared_ptr<CPanel>& panel : {plain, std::static_pointer_cast<CPanel>(hearing)})
                fadeIn ? panel->FadeIn(0.1f) : panel->FadeOut(0.1f);
            for (int frame = 0; frame < 8; ++frame) {
                const std::string at = label + ", frame " + std::to_string(frame);
                const color before = plain->GetColor();
                const bool stepRuns = plain->IsFading();
                hierarchy->Update(kFrame);
                EXPECT_EQ(bits(plain->GetColor()), bits(hearing->GetColor())) << at;
                EXPECT_EQ(bits(*ImageOf(*plain)->GetColor()), bits(*ImageOf(*hearing)->GetColor())) << at;
                EXPECT_EQ(plain->IsFading(), hearing->IsFading()) << at;
                EXPECT_EQ(plain->IsVisible(), hearing->IsVisible()) << at;
                // The hearing class is told of each change a step made: a new alpha, or any step
                // of a colour that differs from itself.
                const color after = plain->GetColor();
                const bool changed = stepRuns && (!(after.a == before.a) || before.r != before.r ||
                                                  before.g != before.g || before.b != before.b);
                EXPECT_EQ(hearing->coloursHeard - heardBefore, changed ? 1 : 0) << at;
                heardBefore = hearing->coloursHeard;
            }
        }
}

} // namespace
} // namespace Velto::Test
