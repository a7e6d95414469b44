// The slider, the tool box's handle and its outside-touch rule once more, from SDL mouse and
// finger events on SDL's offscreen driver through the window procedure, the input service and
// the widgets input manager.
#include "panel_test_support.h"

#include "support/hierarchy_doubles.h"
#include "support/input_road.h"
#include "widgets/drag_widget.h"
#include "widgets/slider.h"
#include "widgets/tool_box.h"

namespace Velto::Test {
namespace hand_widgets_road {
namespace {

// Pushes mouse and finger events into a window and steps the hierarchy frame by frame, then checks
// where the slider or the tool box ended up. The input helpers call Frame after pushing, so a
// press and its release are handled in different frames. Run then advances a single widget's own
// time, which lets its movement finish without further input. Positions are pixels of the same 800
// x 600 window for widgets and events alike, so the coordinates in the tests follow from the sizes
// set in MakeSlider and MakeBox.
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;

class HandWidgetsRoadTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        SetTouchDeviceOverride(true);
        // The touch override is already on when the road opens, and TearDown closes the road
        // before turning it off. The macro ends SetUp if an assertion inside Open fails.
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy, kWindowWidth, kWindowHeight));
        owner_ = MakeFakeOwner();
        owner_->mechanicsSounds = {"Set sound"};
        hierarchy->SetOwner(owner_);
        Frame();
    }
    void TearDown() override {
        road.Close();
        SetTouchDeviceOverride(false);
        owner_.reset();
        PanelFixture::TearDown();
    }
    void Frame() {
        road.Process(hierarchy);
    }
    void Click(int x, int y) {
        ASSERT_TRUE(road.Move(x, y));
        ASSERT_TRUE(road.Press(x, y));
        Frame();
        ASSERT_TRUE(road.Release(x, y));
        Frame();
    }
    // A left-button drag in steps of 10 pixels down, one frame each.
    void DragDown(int x, int fromY, int toY) {
        ASSERT_TRUE(road.Move(x, fromY));
        ASSERT_TRUE(road.Press(x, fromY));
        Frame();
        // The pointer moves only in whole steps of 10, so toY should lie a multiple of 10 below
        // fromY; otherwise the release comes at a point the drag never reached.
        for (int y = fromY + 10; y <= toY; y += 10) {
            ASSERT_TRUE(road.Move(x, y));
            Frame();
        }
        ASSERT_TRUE(road.Release(x, toY));
        Frame();
    }
    void Finger(int x, int y) {
        // Finger positions are fractions of the window, not pixels: (250, 150) becomes (0.3125,
        // 0.25). Both events carry the same finger id, so the release belongs to the press.
        const float fx = static_cast<float>(x) / kWindowWidth;
        const float fy = static_cast<float>(y) / kWindowHeight;
        ASSERT_TRUE(PushFingerEvent(road.window(), FingerEventKind::Down, 7, fx, fy));
        Frame();
        ASSERT_TRUE(PushFingerEvent(road.window(), FingerEventKind::Up, 7, fx, fy));
        Frame();
    }
    template <class Object>
    static void Run(Object& object, float seconds) {
        // The step is fixed at 0.01 s, so one second takes about a hundred updates; float rounding
        // may add one.
        for (float elapsed = 0.0f; elapsed < seconds; elapsed += 0.01f)
            object.Update(0.01f);
    }

    // A 50 x 300 slider at (100, 100) whose 20 x 20 knob rests at state 0.
    std::shared_ptr<CSlider> MakeSlider() {
        auto slider = Make<CSlider>("Slider");
        slider->SetPosition({100.0f, 100.0f});
        slider->SetWidth(50.0f);
        slider->SetHeight(300.0f);
        auto knob = Make<CSliderElement>("Knob", slider);
        knob->SetWidth(20.0f);
        knob->SetHeight(20.0f);
        slider->SetSliderPanel(knob);
        EXPECT_TRUE(SetField(*slider, "Set sound", std::string("Set sound")));
        Make<CLoggedAction>("OnSliderValueChanged_Log", slider)->log = &actions_;
        // The widgets are built by hand, so the load step is called here, after the knob, the
        // sound and the action are in place.
        slider->OnLoaded();
        return slider;
    }
    // A 200 x 100 box hidden at (100, 0) with a child, and its 40 x 20 handle at (150, 100).
    std::shared_ptr<CToolBox> MakeBox() {
        auto box = Make<CToolBox>("Box");
        // This is the shown place. The load step hides the box by its own height of 100, from y
        // 100 to 0, and the handle goes with it from 200 to 100.
        box->SetPosition({100.0f, 100.0f});
        box->SetWidth(200.0f);
        box->SetHeight(100.0f);
        auto child = Make<CWidget>("Inside", box);
        child->SetPosition({20.0f, 20.0f});
        child->SetWidth(40.0f);
        child->SetHeight(40.0f);
        auto handle = Make<CDragWidget>("Handle");
        handle->SetPosition({150.0f, 200.0f});
        handle->SetWidth(40.0f);
        handle->SetHeight(20.0f);
        box->SetDragWidget(handle);
        box->OnLoaded();
        return box;
    }

    InputRoad road;
    std::shared_ptr<FakeHierarchyOwner> owner_;
    std::vector<std::string> actions_;
};

TEST_F(HandWidgetsRoadTest, AClickAndAKnobDragMoveTheSliderAsTheDirectCallsDo) {
    const auto slider = MakeSlider();
    recorder->Watch(slider);
    // y 360 is 260 down a track of 300, a ratio of 0.867 and so in the last of the three states.
    Click(110, 360);
    EXPECT_EQ(slider->GetCurrentState(), 2) << "the lower third";
    for (const std::string& line : TakeLog())
        EXPECT_EQ(line.find("Click"), std::string::npos) << line;
    Run(*slider, 1.0f);
    EXPECT_EQ(actions_, std::vector<std::string>{"OnSliderValueChanged_Log"});
    EXPECT_EQ(owner_->playedSounds, std::vector<std::string>{"Set sound"});
    EXPECT_FLOAT_EQ(slider->GetSliderPanel()->GetPositionAbsolute().y, 400.0f);

    // The knob now rests at the bottom, 400..420: take it up to y 240 (l 0.467, state 1).
    actions_.clear();
    ASSERT_TRUE(road.Move(110, 405));
    ASSERT_TRUE(road.Press(110, 405));
    Frame();
    // The steps run from 395 to 245, the next one would pass 240, so the last move below goes
    // there by itself.
    for (int y = 395; y >= 240; y -= 10) {
        ASSERT_TRUE(road.Move(110, y));
        Frame();
    }
    ASSERT_TRUE(road.Move(110, 240));
    Frame();
    EXPECT_TRUE(slider->IsDragging());
    // The knob's top lands on the pointer. The 5 pixels between them at the press are not kept, or
    // it would stand at 235.
    EXPECT_NEAR(slider->GetSliderPanel()->GetPositionAbsolute().y, 240.0f, 0.5f) << "the knob follows the track";
    ASSERT_TRUE(road.Release(110, 240));
    Frame();
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(slider->GetCurrentState(), 1);
    Run(*slider, 1.0f);
    EXPECT_EQ(actions_.size(), 1u);
    // On release the knob glides from 240 to the middle state: 100 + 300 / 2 = 250.
    EXPECT_FLOAT_EQ(slider->GetSliderPanel()->GetPositionAbsolute().y, 250.0f);
}

TEST_F(HandWidgetsRoadTest, AHandleDragPullsTheBoxOutAndAClickOnTheHandleTogglesIt) {
    const auto box = MakeBox();
    ASSERT_EQ(box->GetShowRatio(), 0.0f);
    // The handle is hidden at y 100 to 120, so the press at 105 hits it. The drag covers 80 of the
    // box's 100 pixels of travel.
    DragDown(160, 105, 185);
    EXPECT_GT(box->GetShowRatio(), 0.5f);
    EXPECT_EQ(box->GetMotion(), CToolBox::kShowing) << "released past half: it opens";
    Run(*box, 1.0f);
    EXPECT_EQ(box->GetShowRatio(), 1.0f);
    const vec2 handle = box->GetShownPosition();
    // The open box stands at (100, 100), which makes this (160, 205), inside the handle now at 150
    // to 190 and 200 to 220.
    Click(static_cast<int>(handle.x) + 60, static_cast<int>(handle.y) + 105);
    EXPECT_EQ(box->GetMotion(), CToolBox::kHiding) << "a click on the handle closes the open box";
}

TEST_F(HandWidgetsRoadTest, AMouseOrFingerTouchOutsideClosesTheBoxAndOneInsideKeepsItOpen) {
    const auto box = MakeBox();
    box->ShowBox(true, false);
    ASSERT_TRUE(box->IsRegisteredForFirstTouch());
    Click(130, 130);
    EXPECT_EQ(box->GetMotion(), CToolBox::kIdle) << "the mouse on the box's child";
    // Inside the box at 100 to 300 by 100 to 200, but clear of the child, which ends at 160, and
    // of the handle below.
    Finger(250, 150);
    EXPECT_EQ(box->GetMotion(), CToolBox::kIdle) << "a finger on the box itself";
    Finger(600, 500);
    EXPECT_EQ(box->GetMotion(), CToolBox::kHiding) << "a finger outside";
    EXPECT_NEAR(box->GetMotionDuration(), 1.5f, 1e-5f);
    EXPECT_FALSE(box->IsRegisteredForFirstTouch());

    // Closing ended the registration, so opening must register the box again, here while it is
    // still on its way to hidden.
    box->ShowBox(true, false);
    ASSERT_TRUE(box->IsRegisteredForFirstTouch());
    Click(600, 500);
    EXPECT_EQ(box->GetMotion(), CToolBox::kHiding) << "the mouse outside";
}

} // namespace
} // namespace hand_widgets_road
} // namespace Velto::Test
