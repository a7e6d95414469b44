// The rotor from SDL mouse events on SDL's offscreen driver through the window procedure, the
// input service and the widgets input manager: a slow drag turns it and snaps, a flick coasts,
// clicks on a side card and on an arrow turn it, and a click on the front card runs its actions.
#include "panel_test_support.h"

#include <cmath>

#include "core/clock.h"
#include "support/hierarchy_doubles.h"
#include "support/input_road.h"
#include "widgets/rotor.h"

namespace Velto::Test {
namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;

class RotorRoadTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        SetTouchDeviceOverride(true);
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy, kWindowWidth, kWindowHeight));
        owner_ = MakeFakeOwner();
        owner_->mechanicsSounds = {"Set sound"};
        hierarchy->SetOwner(owner_);
        Frame();
    }
    void TearDown() override {
        road.Close();
        SetTouchDeviceOverride(false);
        ClearMillisecondsOverride();
        owner_.reset();
        PanelFixture::TearDown();
    }
    // One frame of 16 ms on the test's clock: the drag speed comes from it.
    void Frame() {
        now_ += 16;
        SetMillisecondsOverride(now_);
        road.Process(hierarchy);
    }
    void Click(int x, int y) {
        ASSERT_TRUE(road.Move(x, y));
        ASSERT_TRUE(road.Press(x, y));
        Frame();
        ASSERT_TRUE(road.Release(x, y));
        Frame();
    }
    // A left-button drag along y 300 from x by step pixels a frame, count frames; the button
    // comes up in the frame of the last move, as in a flick.
    void DragAcross(int x, int step, int count) {
        ASSERT_TRUE(road.Move(x, 300));
        ASSERT_TRUE(road.Press(x, 300));
        Frame();
        for (int i = 0; i < count; ++i) {
            x += step;
            ASSERT_TRUE(road.Move(x, 300));
            if (i + 1 == count) {
                ASSERT_TRUE(road.Release(x, 300));
            }
            Frame();
        }
    }
    template <class Object>
    static void Run(Object& object, float seconds) {
        for (float elapsed = 0.0f; elapsed < seconds; elapsed += 0.01f)
            object.Update(0.01f);
    }

    // A 400 x 400 rotor at (200, 100) of five cards (centre (400, 300)), and an arrow panel at
    // (650, 280) wired as its "next" button.
    std::shared_ptr<CRotor> MakeRotor() {
        auto rotor = Make<CRotor>("Rotor");
        rotor->SetPosition(vec2{200.0f, 100.0f});
        rotor->SetWidth(400.0f);
        rotor->SetHeight(400.0f);
        rotor->autoScrollEnabled = false;
        for (int i = 0; i < 5; ++i)
            Make<CRotorElement>("Elements_" + std::to_string(i), rotor);
        Make<CLoggedAction>("OnElementClick_Log", rotor->FindChild("Elements_0"))->log = &actions_;
        auto next = Make<CPanel>("Next");
        next->SetPosition(vec2{650.0f, 280.0f});
        next->SetWidth(40.0f);
        next->SetHeight(40.0f);
        rotor->nextWidget = next;
        rotor->OnLoaded();
        return rotor;
    }

    std::shared_ptr<FakeHierarchyOwner> owner_;
    std::vector<std::string> actions_;
    std::uint32_t now_ = 1000;
    InputRoad road;
};

TEST_F(RotorRoadTest, ASlowDragTurnsTheRingAndSnapsToTheNearestSlot) {
    const auto rotor = MakeRotor();
    // 10 pixels a frame of 16 ms to the left: 625 px/s, under the coasting speed.
    DragAcross(500, -10, 12);
    EXPECT_FALSE(rotor->IsDragging());
    EXPECT_GT(rotor->GetRotorPosition(), 0.5f);
    EXPECT_LT(rotor->GetRotorPosition(), 1.3f);
    ASSERT_TRUE(rotor->IsRotorAnimating());
    EXPECT_EQ(rotor->GetAnimationKind(), CRotor::kSnap);
    Run(*rotor, 1.0f);
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), 1.0f);
}

TEST_F(RotorRoadTest, AFlickToTheRightCoastsBackwards) {
    const auto rotor = MakeRotor();
    // 70 pixels a frame to the right: 4375 px/s, two slots of coasting.
    DragAcross(300, 70, 3);
    ASSERT_TRUE(rotor->IsRotorAnimating());
    EXPECT_EQ(rotor->GetAnimationKind(), CRotor::kCoast);
    const float from = rotor->GetAnimationFrom();
    EXPECT_FLOAT_EQ(rotor->GetAnimationTo(), std::trunc(from) - 2.0f);
    Run(*rotor, 2.0f);
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), std::fmod(std::trunc(from) - 2.0f + 10.0f, 10.0f));
}

TEST_F(RotorRoadTest, ClicksTurnToASideCardOrByTheArrowAndRunTheFrontCardsActions) {
    const auto rotor = MakeRotor();
    Click(400, 300);
    EXPECT_EQ(actions_, std::vector<std::string>{"OnElementClick_Log"});
    EXPECT_FALSE(rotor->IsRotorAnimating());
    // The right neighbour's visible strip.
    Click(475, 300);
    ASSERT_TRUE(rotor->IsRotorAnimating());
    Run(*rotor, 1.0f);
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), 1.0f);
    Click(670, 300);
    Run(*rotor, 1.0f);
    EXPECT_FLOAT_EQ(rotor->GetRotorPosition(), 2.0f);
    EXPECT_EQ(actions_.size(), 1u);
}

} // namespace
} // namespace Velto::Test
