// The splash screen: in, hold and out for each entry of the game description's
// "splashscreen" array, then "OnEnd"; skipping by click; reading the entries; the logo scale
// in a wider window; the panels it makes once; the ends without entries or owner.
#include "widgets/splash_screen.h"

#include "core/host.h"
#include "io/json_manager.h"
#include "support/byte_streams.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"
#include "widgets/panel.h"
#include "panel_test_support.h"

#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace splash_screen {
namespace {

// Reports whatever client size a test picks, which lets the scaling test change the window's
// aspect ratio without a real window.
class SizedHost final : public IHost {
public:
    SizedHost(int width, int height) : width_(width), height_(height) {}
    HWND GetWindowHandle() override { return nullptr; }
    int GetClientWidth() override { return width_; }
    int GetClientHeight() override { return height_; }

private:
    int width_;
    int height_;
};

// The splash state seen after one update; `frame` counts updates from 1.
struct Step {
    int frame;
    std::int32_t index;
    bool holding;
    bool operator==(const Step&) const = default;
};

// Lets PrintToString show the recorded steps in readable form when their number is wrong.
std::ostream& operator<<(std::ostream& out, const Step& step) {
    return out << "{frame " << step.frame << ", index " << step.index << (step.holding ? ", holding}" : "}");
}

class SplashScreenTest : public PanelFixture {
protected:
    // A power of two, so sums of frames are exact in float: 0.25 s is 16 frames and 0.5 s is 32.
    // The frame counts in the tests are built on this.
    static constexpr float kFrame = 1.0f / 64.0f;

    void SetUp() override {
        PanelFixture::SetUp();
        // The project as the splash sees it: 4:3.
        owner = MakeFakeOwner();
        owner->nativeResolution = vec2{1024.0f, 768.0f};
        hierarchy->SetOwner(owner);
        core.host = &host;
    }
    // `core` holds a plain pointer to the `host` member, so it is cleared before the fixture goes.
    // The owner is released last, after the base has torn down.
    void TearDown() override {
        core.host = nullptr;
        core.json.reset();
        PanelFixture::TearDown();
        owner.reset();
    }

    // The reader lives just for this call, so the manager must have taken in the whole text by the
    // time its constructor returns.
    void UseJson(const std::string& text) {
        ByteStringReader reader(text);
        core.json = std::make_shared<CJSONManager>(&reader, nullptr);
    }
    // The fixture file, checked by a tool of its own first.
    void UseFixture() {
        const std::string path = DataFile("widgets/splashscreen.json");
        // With -e, jq also exits non-zero when the filter yields false or null, so a fixture with
        // the wrong shape fails here and not as a puzzling splash result.
        ASSERT_EQ(RunTool("jq -e '.splashscreen | length == 2 and (.[0].image | type) == \"string\"' '" + path +
                          "' > /dev/null"),
                  0);
        UseJson(ReadFileBytes(path));
    }
    // Call UseJson or UseFixture first: the entries can be read from the splash as soon as this
    // returns, before any OnEnter. "OnEnd" is wired to the recorder that TakeEvents empties.
    std::shared_ptr<CSplashScreen> MakeSplash() {
        auto splash = Make<CSplashScreen>("Splash");
        splash->SetWidth(1024.0f);
        splash->SetHeight(768.0f);
        splash->SetBackgroundTexture("white.png");
        splash->OnLoaded();
        const auto self = std::static_pointer_cast<CRttiClass>(events->GetSelf());
        EXPECT_TRUE(splash->ConnectTrigger("OnEnd", self, "RecordEnd", false));
        return splash;
    }
    // The changes of (index, holding) frame by frame, until "OnEnd" or the limit.
    std::vector<Step> Play(CSplashScreen& splash, int limit) {
        std::vector<Step> steps;
        // Starts from the state before the first update, so a change made by frame 1 is recorded
        // too.
        Step last{0, splash.GetCurrentIndex(), splash.IsHolding()};
        // TakeEvents consumes the "OnEnd" that stops the loop, so a later call reports just what
        // fired after it.
        for (int frame = 1; frame <= limit && TakeEvents().empty(); ++frame) {
            splash.Update(kFrame);
            const Step now{frame, splash.GetCurrentIndex(), splash.IsHolding()};
            if (now.index != last.index || now.holding != last.holding)
                steps.push_back(now);
            last = now;
        }
        return steps;
    }

    // Same 4:3 shape as the owner's native resolution, so logos keep scale 1 unless a test swaps
    // the host.
    SizedHost host{1024, 768};
    std::shared_ptr<FakeHierarchyOwner> owner;
};

TEST_F(SplashScreenTest, EachEntryFadesInHoldsAndFadesOutThenTheEndFires) {
    UseFixture();
    auto splash = MakeSplash();
    ASSERT_EQ(splash->GetEntries().size(), 2u);
    splash->OnEnter();
    EXPECT_EQ(splash->GetCurrentIndex(), CSplashScreen::kFramesBeforeFirstEntry);
    const auto steps = Play(*splash, 400);
    // 0.25 s in, 0.5 s hold, 0.25 s out, then an entry with "in" 0 that holds at once.
    const std::vector<Step> expected = {{1, -2, false}, {2, -1, false}, {3, 0, false}, {19, 0, true},
                                        {51, 0, false}, {67, 1, true},  {99, 1, false}, {115, 2, false}};
    // The expected frames add up from 1/64 s steps: the first entry appears at 3, holds at 3 + 16
    // = 19, fades out at 19 + 32 = 51 and gives way at 51 + 16 = 67. The second holds from 67,
    // fades out at 67 + 32 = 99 and is over at 99 + 16 = 115.
    ASSERT_EQ(steps.size(), expected.size()) << ::testing::PrintToString(steps);
    // Fields are compared one by one, not with Step's ==, because the frame number has a tolerance
    // and the state has none.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].index, expected[i].index) << i;
        EXPECT_EQ(steps[i].holding, expected[i].holding) << i;
        // The first three are exact; each fade may end a frame either way.
        EXPECT_NEAR(steps[i].frame, expected[i].frame, i < 3 ? 0 : 2) << i;
    }
    EXPECT_EQ(splash->GetCurrentIndex(), 2) << "the end came after the last entry";
    // Forty frames outlast a 16-frame fade, so a leftover fade end would have moved the index or
    // fired a second "OnEnd" by then.
    for (int frame = 0; frame < 40; ++frame)
        splash->Update(kFrame);
    EXPECT_TRUE(TakeEvents().empty()) << "one end, one fade-end call per fade";
    EXPECT_EQ(splash->GetCurrentIndex(), 2);
    const auto background = splash->GetBackgroundPanel();
    // One logo panel serves both entries, so after the end it still carries the second entry's
    // texture.
    const auto logo = splash->GetLogoPanel();
    ASSERT_TRUE(background && logo);
    EXPECT_EQ(background->GetTextureName(), "white.png");
    EXPECT_EQ(logo->GetTextureName(), "logo_second.png");
    // Three numbers are no colour: the parser's default, transparent black.
    const color shown = background->GetColor();
    EXPECT_EQ((std::vector<float>{shown.r, shown.g, shown.b, shown.a}), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(SplashScreenTest, EntriesReadTheirTexts) {
    UseJson(R"({"splashscreen": [
        {"skippable": "TRUE"}, {"skippable": "1"}, {"skippable": "yes"}, {"skippable": "false"}, {},
        {"in": "abc", "hold": "2.5", "background": "0.5:0.25:1:0.75", "scaling": "texture_size", "image": "a.png"},
        {"background": "1:0:0"}]})");
    auto splash = MakeSplash();
    const auto& entries = splash->GetEntries();
    ASSERT_EQ(entries.size(), 7u);
    // "TRUE" and "1" count as true, "yes" and "false" as false. Entries 4 to 6 lack the key and
    // are skippable by default.
    const bool skippable[] = {true, true, false, false, true, true, true};
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].skippable, skippable[i]) << i;
    // Entry 4 is the empty object, so these values are the defaults.
    EXPECT_FLOAT_EQ(entries[4].in, 0.5f);
    EXPECT_FLOAT_EQ(entries[4].hold, 1.0f);
    EXPECT_FLOAT_EQ(entries[4].out, 0.5f);
    EXPECT_EQ(entries[4].background.a, 1.0f) << "opaque black by default";
    // A key that is present but not a number gives 0, not the 0.5 an absent key gives.
    EXPECT_FLOAT_EQ(entries[5].in, 0.0f) << "an unparsable number";
    EXPECT_FLOAT_EQ(entries[5].hold, 2.5f);
    EXPECT_EQ((std::vector<float>{entries[5].background.r, entries[5].background.g, entries[5].background.b,
                                  entries[5].background.a}),
              (std::vector<float>{0.5f, 0.25f, 1.0f, 0.75f}));
    EXPECT_EQ(entries[5].scaling, "texture_size");
    EXPECT_EQ(entries[5].image, "a.png");
    // Compare entry 4: an absent background is opaque, while a malformed one has alpha 0.
    EXPECT_EQ(entries[6].background.a, 0.0f) << "three numbers give the parser's default";
}

TEST_F(SplashScreenTest, AClickSkipsOnlyASkippableEntry) {
    UseFixture();
    auto splash = MakeSplash();
    splash->OnEnter();
    // Three lead-in frames, then 20 more: the 16-frame fade in is over and the 32-frame hold has
    // just begun, with room for a fade that ends a frame or two off.
    for (int frame = 0; frame < 3 + 20; ++frame)
        splash->Update(kFrame);
    ASSERT_EQ(splash->GetCurrentIndex(), 0);
    ASSERT_TRUE(splash->IsHolding());
    splash->MouseClick(0, vec2{});
    EXPECT_EQ(splash->GetCurrentIndex(), 1) << "the next entry at once";
    EXPECT_TRUE(splash->IsHolding()) << "its in time is 0";
    EXPECT_FLOAT_EQ(splash->GetLogoPanel()->GetColor().a, 1.0f) << "shown at once, not held unseen";

    // "skippable" "false".
    splash->MouseClick(0, vec2{});
    EXPECT_EQ(splash->GetCurrentIndex(), 1);
    EXPECT_TRUE(splash->IsHolding());

    // A skip during a fade: the interrupted fade's end reaches nothing.
    UseFixture();
    auto second = Make<CSplashScreen>("Second");
    second->SetWidth(1024.0f);
    second->SetHeight(768.0f);
    second->OnLoaded();
    second->OnEnter();
    // Stops 4 frames into the 16-frame fade in, so the click lands while the logo is still fading.
    for (int frame = 0; frame < 3 + 4; ++frame)
        second->Update(kFrame);
    ASSERT_EQ(second->GetCurrentIndex(), 0);
    ASSERT_FALSE(second->IsHolding());
    ASSERT_TRUE(second->GetLogoPanel()->IsFading());
    second->MouseClick(0, vec2{});
    EXPECT_EQ(second->GetCurrentIndex(), 1);
    // Twenty frames pass the 12 that the interrupted fade had left but stay short of the second
    // entry's 32-frame hold, so just a stray fade end could change the index.
    for (int frame = 0; frame < 20; ++frame)
        second->Update(kFrame);
    EXPECT_EQ(second->GetCurrentIndex(), 1) << "no stray fade end moved it on";
}

TEST_F(SplashScreenTest, AWiderWindowScalesSizedLogosBack) {
    // The expected x scale is native aspect over window aspect: (1024 / 768) / (1600 / 900) =
    // 0.75. It applies to the two sized modes and just in a wider window. At 800x800 the ratio
    // would be 1.33, yet the scale stays 1.
    const struct {
        const char* scaling;
        int width, height;
        float scaleX;
    } cases[] = {
        {"fill_height", 1600, 900, 0.75f},
        {"texture_size", 1600, 900, 0.75f},
        {"", 1600, 900, 1.0f},
        {"fill_height", 1024, 768, 1.0f},
        {"fill_height", 800, 800, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scaling) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        SizedHost window(c.width, c.height);
        core.host = &window;
        // The pieces join into, for example, {"splashscreen": [{"in": "0", "scaling":
        // "fill_height"}]}. Three updates then bring the entry up.
        UseJson(std::string(R"({"splashscreen": [{"in": "0", "scaling": ")") + c.scaling + R"("}]})");
        auto splash = MakeSplash();
        splash->OnEnter();
        for (int frame = 0; frame < 3; ++frame)
            splash->Update(kFrame);
        ASSERT_EQ(splash->GetCurrentIndex(), 0);
        EXPECT_FLOAT_EQ(splash->GetLogoPanel()->GetScale().x, c.scaleX);
        EXPECT_FLOAT_EQ(splash->GetLogoPanel()->GetScale().y, 1.0f);
        splash->Destroy();
        // `window` dies at the end of this round, so `core` must point at the fixture's host again
        // before that.
        core.host = &host;
    }
}

TEST_F(SplashScreenTest, EnteringTwiceKeepsThePanels) {
    UseFixture();
    auto splash = MakeSplash();
    splash->OnEnter();
    const auto background = splash->GetBackgroundPanel();
    const auto logo = splash->GetLogoPanel();
    ASSERT_TRUE(background && logo);
    EXPECT_EQ(background->GetName(), "background");
    EXPECT_EQ(logo->GetName(), "logo");
    EXPECT_TRUE(background->IsNoInput() && logo->IsNoInput());
    EXPECT_TRUE(background->IsPivotInCenter() && background->IsForceColor());
    // Entering again restarts the countdown to the first entry but has to reuse both children; a
    // second pair would raise the child count to 4.
    splash->OnEnter();
    EXPECT_EQ(splash->GetChildCount(), 2u);
    EXPECT_EQ(splash->GetBackgroundPanel(), background);
    EXPECT_EQ(splash->GetLogoPanel(), logo);
    EXPECT_EQ(splash->GetCurrentIndex(), CSplashScreen::kFramesBeforeFirstEntry);
}

TEST_F(SplashScreenTest, WithoutEntriesOrOwnerTheEndFiresAtOnce) {
    for (const bool withOwner : {true, false}) {
        SCOPED_TRACE(withOwner ? "no entries" : "no owner");
        // Each round lacks one thing: the first has an owner but no "splashscreen" array, the
        // second has valid entries but no owner.
        if (withOwner)
            UseJson(R"({"version": "1"})");
        else
            UseFixture();
        hierarchy->SetOwner(withOwner ? std::static_pointer_cast<CHierarchyObject>(owner) : nullptr);
        auto splash = MakeSplash();
        splash->OnEnter();
        // The lead-in frames run even with nothing to show, so two updates stay silent and the
        // third fires "OnEnd".
        splash->Update(kFrame);
        splash->Update(kFrame);
        EXPECT_TRUE(TakeEvents().empty());
        splash->Update(kFrame);
        EXPECT_EQ(TakeEvents(), std::vector<std::string>{"OnEnd"});
        splash->Destroy();
    }
}

} // namespace
} // namespace splash_screen
} // namespace Velto::Test
