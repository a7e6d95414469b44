// Progress bars: the value's range and "OnDone", the bar's geometry in both modes, the draw
// order of its three images, a stored size surviving the load, and a scenario posed at the
// progress.
#include "panel_test_support.h"

#include "io/xml_node_ex.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "widgets/progress_bar.h"
#include "widgets/progress_scenario.h"

#include <cmath>
#include <limits>

namespace Velto::Test {
namespace {

// MakeBar hangs one CLoggedAction under a bar and points it at the shared actions list, so a test
// counts the runs of "OnDone" by the size of that list. Geometry and texture state are read from
// the LoggingImage doubles behind the bar's three images.
class ProgressBarTest : public PanelFixture {
protected:
    // A bar whose "OnDone" runs one logging action.
    template <class T = CProgressBar>
    std::shared_ptr<T> MakeBar(const std::string& name = "Bar") {
        auto bar = Make<T>(name);
        auto action = Make<CLoggedAction>("OnDone_Log", bar);
        action->log = &actions;
        return bar;
    }
    static LoggingImage* Image(const std::shared_ptr<IGfxImage2D>& image) { return Logged(image); }
    // Through the property, notified as the editor and scripts set it.
    static void SetText(CRttiClass& object, const char* name, const std::string& value) {
        // A failed ASSERT here returns from SetText alone. The calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(object.FindProperty(name, "")->SetString(value));
    }

    // One list serves all the bars of a test, so a test that loops over cases must clear it
    // between them.
    std::vector<std::string> actions;
};

TEST_F(ProgressBarTest, ValuesAreKeptInRangeAndEachValueOfOneRunsOnDone) {
    struct Case {
        const char* name;
        std::vector<float> values;
        float expected;
        std::size_t doneRuns;
    };
    // A value is clamped before it is compared with one: 1.5 becomes 1 and runs "OnDone" once.
    // Setting 1 twice runs it twice, so an unchanged value is not skipped. NaN ends as 0, and
    // stepping down from 1 to 0.9 adds no run.
    const Case cases[] = {
        {"above one", {1.5f}, 1.0f, 1},
        {"one twice", {1.0f, 1.0f}, 1.0f, 2},
        {"below zero", {-0.25f}, 0.0f, 0},
        {"not a number", {std::numeric_limits<float>::quiet_NaN()}, 0.0f, 0},
        {"in range", {0.5f}, 0.5f, 0},
        {"one then less", {1.0f, 0.9f}, 0.9f, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        actions.clear();
        auto bar = MakeBar<CBaseProgressBar>(each.name);
        for (float value : each.values)
            bar->SetValue(value);
        EXPECT_EQ(bar->GetValue(), each.expected);
        EXPECT_EQ(actions.size(), each.doneRuns);
    }
}

// Writing 7 through the property stores it first and corrects it on the notification. The result
// is 1 with a single run, so the correction must not count as a second arrival at one.
TEST_F(ProgressBarTest, TheFieldSetAsALoaderOrScriptDoesIsCorrectedToo) {
    auto bar = MakeBar();
    const auto property = bar->FindProperty("Value", "");
    ASSERT_TRUE(property);
    EXPECT_TRUE(property->SetFloat(7.0f));
    EXPECT_EQ(bar->GetValue(), 1.0f);
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(ProgressBarTest, ANewBarMeasures212By33AndItsBarFillsTheValueOfTheInnerArea) {
    struct Case {
        const char* name;
        bool horizontal;
        bool wrap;
        float value;
        float width, height;
        rect uv;
    };
    // The default margins leave 212 - 206 = 6 pixels across and 33 - 29 = 4 down. Half of 206 is
    // 103, and a quarter of 29 is 7.25. Without wrapping, the texture is cut along the filled axis
    // by the same share, so its picture is not squeezed; with wrapping the full 0 to 1 range is
    // kept whatever the value.
    const Case cases[] = {
        {"half, horizontal", true, false, 0.5f, 103.0f, 29.0f, {0.0f, 0.0f, 0.5f, 1.0f}},
        {"half, wrapped", true, true, 0.5f, 103.0f, 29.0f, {0.0f, 0.0f, 1.0f, 1.0f}},
        {"quarter, vertical", false, false, 0.25f, 206.0f, 7.25f, {0.0f, 0.0f, 1.0f, 0.25f}},
        {"full after 1.5", true, false, 1.5f, 206.0f, 29.0f, {0.0f, 0.0f, 1.0f, 1.0f}},
        {"empty", true, false, 0.0f, 0.0f, 29.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto bar = MakeBar(each.name);
        EXPECT_EQ(bar->GetWidth(), 212.0f);
        EXPECT_EQ(bar->GetHeight(), 33.0f);
        ASSERT_TRUE(SetField(*bar, "Horizontal Mode", each.horizontal));
        ASSERT_TRUE(SetField(*bar, "Wrap Bar UV", each.wrap));
        bar->SetValue(each.value);
        // Setters merely mark the layout as pending. The image's size and UV are current after the
        // next Update, so reading them before it would show the old geometry.
        EXPECT_TRUE(bar->IsLayoutPending());
        bar->Update(0.016f);
        EXPECT_FALSE(bar->IsLayoutPending());
        LoggingImage* image = Image(bar->GetBarImage());
        ASSERT_NE(image, nullptr);
        EXPECT_FLOAT_EQ(image->width, each.width);
        EXPECT_FLOAT_EQ(image->height, each.height);
        EXPECT_FLOAT_EQ(image->uv.left, each.uv.left);
        EXPECT_FLOAT_EQ(image->uv.top, each.uv.top);
        EXPECT_FLOAT_EQ(image->uv.right, each.uv.right);
        EXPECT_FLOAT_EQ(image->uv.bottom, each.uv.bottom);
        // Row 3 of the matrix holds the translation. It stays at the margins in both modes, so the
        // bar grows from its left or top edge.
        EXPECT_FLOAT_EQ(image->matrix(3, 0), 3.0f) << "the left margin";
        EXPECT_FLOAT_EQ(image->matrix(3, 1), 2.0f) << "the top margin";
        // Background and foreground cover the whole widget, margins included, and do not depend on
        // the value.
        for (const auto& whole : {bar->GetBackgroundImage(), bar->GetForegroundImage()}) {
            EXPECT_FLOAT_EQ(Image(whole)->width, 212.0f);
            EXPECT_FLOAT_EQ(Image(whole)->height, 33.0f);
        }
    }
}

TEST_F(ProgressBarTest, ManyChangesLayTheBarOutOnceInTheNextUpdate) {
    auto bar = MakeBar();
    // This update uses up the layout still pending from creation. Otherwise it would be mixed with
    // the one being counted.
    bar->Update(0.0f);
    LoggingImage* image = Image(bar->GetBarImage());
    image->log.clear();
    for (float value : {0.1f, 0.2f, 0.3f})
        bar->SetValue(value);
    ASSERT_TRUE(bar->FindProperty("Left Margin", "")->SetFloat(10.0f));
    EXPECT_TRUE(image->log.empty()) << "nothing is laid out before the update";
    bar->Update(0.0f);
    // The second update finds nothing pending and must not add another SetSize.
    bar->Update(0.0f);
    EXPECT_EQ(std::count_if(image->log.begin(), image->log.end(),
                            [](const std::string& line) { return line.starts_with("SetSize"); }),
              1);
    // The left margin went from 3 to 10, so the inner width is 212 - 10 - 3 = 199. The last of the
    // three values, 0.3, fills 59.7 of it.
    EXPECT_NEAR(image->width, 199.0f * 0.3f, 1e-3f);
}

TEST_F(ProgressBarTest, SourcesSetTexturesAndAnEmptyOneHidesItsImage) {
    auto bar = MakeBar();
    EXPECT_EQ(Image(bar->GetBackgroundImage())->imageName, "progress_background.png");
    EXPECT_EQ(Image(bar->GetBarImage())->imageName, "progress_bar.png");
    EXPECT_EQ(Image(bar->GetForegroundImage())->imageName, "progress_foreground.png");
    EXPECT_EQ(Image(bar->GetBarImage())->blendMode, 1);
    // No Update follows these source changes: the notification itself sets the texture and the
    // visibility. An empty source hides its own image and leaves the bar's alone.
    SetText(*bar, "Foreground Source", "");
    EXPECT_FALSE(Image(bar->GetForegroundImage())->visible);
    EXPECT_TRUE(Image(bar->GetBarImage())->visible);
    // A refused path clears the earlier texture too, rather than leaving "progress_bar.png" on
    // screen. The next valid name brings the image back without a call to SetVisible.
    SetText(*bar, "Bar Source", "../outside.png");
    EXPECT_EQ(Image(bar->GetBarImage())->imageName, "") << "nothing outside the game's files";
    EXPECT_FALSE(Image(bar->GetBarImage())->visible);
    SetText(*bar, "Bar Source", "fill.png");
    EXPECT_EQ(Image(bar->GetBarImage())->imageName, "fill.png");
    EXPECT_TRUE(Image(bar->GetBarImage())->visible);
    bar->SetVisible(false);
    EXPECT_FALSE(Image(bar->GetBackgroundImage())->visible);
    EXPECT_FALSE(Image(bar->GetBarImage())->visible);
}

TEST_F(ProgressBarTest, TheBarIsDrawnBetweenBackgroundAndForeground) {
    auto bar = MakeBar();
    bar->Render();
    const auto background = Image(bar->GetBackgroundImage())->order;
    const auto middle = Image(bar->GetBarImage())->order;
    const auto foreground = Image(bar->GetForegroundImage())->order;
    // The background takes the widget's layer itself and the other two lie above it. The cast
    // matches the unsigned type of the image order.
    EXPECT_EQ(background, static_cast<std::uint32_t>(bar->GetLayer()));
    EXPECT_LT(background, middle);
    EXPECT_LT(middle, foreground);
}

TEST_F(ProgressBarTest, AStoredSizeSurvivesTheLoad) {
    auto bar = MakeBar();
    // Both sizes differ from the 212 x 33 of a new bar, so a load that put the defaults back over
    // the stored values would fail here.
    bar->SetWidth(300.0f);
    bar->SetHeight(40.0f);
    bar->SetValue(0.5f);
    CXMLNodeEx node;
    ASSERT_TRUE(hierarchy->SaveToXml(node));
    auto target = CreateHierarchy(false, false);
    hierarchies.push_back(target);
    ASSERT_TRUE(target->LoadFromXml(node));
    const auto loaded = DynamicCast<CProgressBar>(target->GetRoot()->FindChild("Bar"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetWidth(), 300.0f);
    EXPECT_EQ(loaded->GetHeight(), 40.0f);
    EXPECT_EQ(loaded->GetValue(), 0.5f);
    // The loaded bar needs an update before its image can be measured. Inside the margins 300 - 6
    // = 294, half of which is 147, and 40 - 4 = 36.
    loaded->Update(0.0f);
    EXPECT_FLOAT_EQ(Image(loaded->GetBarImage())->width, 147.0f);
    EXPECT_FLOAT_EQ(Image(loaded->GetBarImage())->height, 36.0f);
}

TEST_F(ProgressBarTest, AProgressScenarioPosesEveryTrackAtTheValueTimesTheLongestTrack) {
    auto first = Make<CWidget>("First");
    auto second = Make<CWidget>("Second");
    auto scenario = Make<CScenario>("Scenario");
    // 0 to 40 over 4 s and 0 to 20 over 2 s, both on "Width".
    for (const auto& [target, seconds, last] : {std::tuple{first, 4.0f, 40.0f}, std::tuple{second, 2.0f, 20.0f}}) {
        auto track = Make<CTrack>("Track", scenario);
        track->SetTargetObject(target);
        track->FindProperty("Property", "")->SetString("Width");
        for (const auto& [time, value] : {std::pair{0.0f, 0.0f}, std::pair{seconds, last}}) {
            auto key = Make<CKeyFloat>("Key", track);
            key->SetTimeOffset(time);
            // Linear keys make the expected widths plain proportions of the time.
            key->SetBlendMode(kBlendLinear);
            key->FindProperty("Position", "")->SetFloat(value);
        }
    }
    auto progress = MakeBar<CProgressScenario>("Progress");
    progress->SetValue(0.75f);
    // Without a scenario the value is just stored, and the widget keeps its default width of 100.
    EXPECT_EQ(first->GetWidth(), 100.0f) << "no target yet";
    progress->SetTargetScenario(scenario);
    // Setting the target poses it at once from the stored value. 0.75 of the longest track, 4 s,
    // is 3 s: the first track gives 40 * 3 / 4 = 30, and the second, which ended at 2 s, holds its
    // last key's 20.
    EXPECT_FLOAT_EQ(first->GetWidth(), 30.0f);
    EXPECT_FLOAT_EQ(second->GetWidth(), 20.0f);
    progress->SetValue(0.25f);
    // Going back works as well, since the pose comes from the value and not from elapsed time.
    // 0.25 is 1 s, where both tracks give 10.
    EXPECT_FLOAT_EQ(first->GetWidth(), 10.0f);
    EXPECT_FLOAT_EQ(second->GetWidth(), 10.0f);
    EXPECT_FALSE(scenario->IsPlaying()) << "posed, not played";
}

} // namespace
} // namespace Velto::Test
