// The left click once more, from SDL mouse events on SDL's offscreen driver through the
// window procedure, the input service and the widgets input manager to the widget under the
// pointer; and what the input-target search makes of the input flags.
#include "widget_test_support.h"

#include "support/input_road.h"
#include "support/input_script.h"
#include "reflection/function_def_impl.h"

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

std::string HitName(CHierarchy& hierarchy, const vec2& position) {
    const auto hit = hierarchy.HitTest(position, false);
    return hit ? hit->GetName() : std::string("-");
}

class WidgetInputRoadTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(road.Open(nullptr, hierarchy));
    }
    void TearDown() override {
        road.Close();
        WidgetFixture::TearDown();
    }
    // The recorder's log of one frame, hover events left out.
    Lines Frame() {
        road.Process(hierarchy);
        Lines kept;
        for (const std::string& line : TakeLog())
            if (line != "OnMouseEnter" && line != "OnMouseMoveOver" && line != "OnMouseLeave")
                kept.push_back(line);
        return kept;
    }

    InputRoad road;
};

}  // namespace

TEST_F(WidgetInputRoadTest, ALeftClickFromSdlEventsFiresTheClickEventsInOrder) {
    const auto button = Make("Button");
    button->SetPosition({100.0f, 100.0f});
    button->SetWidth(200.0f);
    button->SetHeight(100.0f);
    recorder->Watch(button);
    ASSERT_TRUE(road.Move(150, 120));
    EXPECT_EQ(Frame(), Lines{});
    ASSERT_TRUE(road.Press(150, 120));
    EXPECT_EQ(Frame(), (Lines{"OnMouseButtonDown", "OnMouseLeftButtonDown"}));
    ASSERT_TRUE(road.Release(150, 120));
    EXPECT_EQ(Frame(), (Lines{"OnMouseButtonUp", "OnMouseLeftButtonUp", "OnMouseClick", "OnMouseLeftClick",
                              "OnClick(150:120)"}));
}

TEST_F(WidgetInputRoadTest, TheSearchPassesOverNoInputAndStopsAtDisabledAndFadingWidgets) {
    // Back covers 0..100; Cover lies over it with Inner in its upper-left quarter.
    const auto back = Make("Back");
    const auto cover = Make("Cover");
    const auto inner = Make("Inner", cover);
    inner->SetWidth(50.0f);
    inner->SetHeight(50.0f);
    const vec2 onInner{25.0f, 25.0f};
    const vec2 besideInner{75.0f, 75.0f};
    struct Case {
        const char* label;
        std::function<void()> arrange;
        std::string atInner, besideInner;
    };
    const Case cases[] = {
        {"an enabled cover takes the input", [] {}, "Inner", "Cover"},
        {"no input: transparent, its children still take input", [&] { cover->SetNoInput(true); }, "Inner", "Back"},
        {"no input and disabled: still transparent", [&] { cover->SetEnabled(false); }, "Back", "Back"},
        {"disabled: it swallows the input", [&] { cover->SetNoInput(false); }, "-", "-"},
        {"hidden: not there", [&] { cover->Hide(); }, "Back", "Back"},
        {"fading: disabled meanwhile, so it swallows too",
         [&] {
             cover->ShowNow();
             cover->SetEnabled(true);
             cover->FadeOut(1.0f);
         },
         "-", "-"},
        {"the fade over: hidden", [&] { cover->Update(1.0f); }, "Back", "Back"},
    };
    for (const Case& each : cases) {
        each.arrange();
        EXPECT_EQ(HitName(*hierarchy, onInner), each.atInner) << each.label;
        EXPECT_EQ(HitName(*hierarchy, besideInner), each.besideInner) << each.label;
    }
}

}  // namespace Velto::Test
