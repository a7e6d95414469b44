// The drag widget: lit while hovered, pressed or dragged, each change running its actions once
// in the next update; it stays where it is dropped.
#include "panel_test_support.h"

#include "widgets/drag_widget.h"

namespace Velto::Test {
namespace {

// The two logged actions sit under the handle, and their names start with the events they stand
// for. They write into the fixture's own list, which Frame empties.
class DragWidgetTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        handle = Make<CDragWidget>("Handle");
        handle->SetWidth(40.0f);
        handle->SetHeight(40.0f);
        for (const char* name : {"OnLightUp_Log", "OnTurnOff_Log"})
            Make<CLoggedAction>(name, handle)->log = &actions;
    }
    // Runs one update and hands over what it logged, leaving the list empty. An action that ran
    // twice, or one update late, therefore shows up in the comparison of that very frame.
    std::vector<std::string> Frame() {
        handle->Update(0.01f);
        return std::exchange(actions, {});
    }
    static SGestureEventInfo Touch(std::int32_t kind) {
        SGestureEventInfo info;
        info.kind = kind;
        return info;
    }

    std::shared_ptr<CDragWidget> handle;
    std::vector<std::string> actions;
};

using Lines = std::vector<std::string>;

TEST_F(DragWidgetTest, HoveredThenPressedLightsOnceAndTurnsOffOnlyAfterBothEnd) {
    // Three causes overlap here: hover lights the handle, the press joins it silently, and leaving
    // changes nothing while the press lasts. Only the end of the press logs the turn-off, and a
    // further frame logs nothing more.
    handle->MouseEnter(nullptr, {5.0f, 5.0f});
    EXPECT_EQ(Frame(), Lines{"OnLightUp_Log"});
    SGestureEventInfo press = Touch(kGesturePress);
    handle->SimpleTouchStart(press);
    EXPECT_EQ(Frame(), Lines{});
    handle->MouseLeave(nullptr);
    EXPECT_EQ(Frame(), Lines{}) << "still pressed";
    handle->SimpleTouchEnd(press);
    EXPECT_EQ(Frame(), Lines{"OnTurnOff_Log"});
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(DragWidgetTest, OnlyPressTouchesCountAndADragKeepsItLit) {
    SGestureEventInfo tap = Touch(kGestureTap);
    handle->SimpleTouchStart(tap);
    EXPECT_EQ(Frame(), Lines{}) << "a tap touch is no press";
    SDragGestureEventInfo drag;
    drag.position = {100.0f, 80.0f};
    // The offset is added to the pointer when the handle is dropped: 100 - 5 gives x 95 and 80 - 5
    // gives y 75.
    drag.offset = {-5.0f, -5.0f};
    handle->DragStart(drag);
    EXPECT_EQ(Frame(), Lines{"OnLightUp_Log"});
    SGestureEventInfo press = Touch(kGesturePress);
    // A press that starts and is cancelled in the middle of a drag logs nothing, since the drag
    // alone still keeps the handle lit.
    handle->SimpleTouchStart(press);
    handle->SimpleTouchCancel(press);
    EXPECT_EQ(Frame(), Lines{});
    handle->DragEnd(drag);
    EXPECT_FLOAT_EQ(handle->GetPositionAbsolute().x, 95.0f) << "dropped where the pointer took it";
    EXPECT_FLOAT_EQ(handle->GetPositionAbsolute().y, 75.0f);
    EXPECT_EQ(Frame(), Lines{"OnTurnOff_Log"});
    handle->DragStart(drag);
    // Throws away the light-up entry of the second drag, so the last check sees the turn-off
    // alone.
    Frame();
    SDragGestureEventInfo elsewhere;
    // Far from the resting place on purpose: if a cancel dropped the handle like DragEnd does, x
    // would no longer be 95.
    elsewhere.position = {300.0f, 300.0f};
    handle->DragCancel(elsewhere);
    EXPECT_FLOAT_EQ(handle->GetPositionAbsolute().x, 95.0f) << "a cancel leaves it where it was";
    EXPECT_EQ(Frame(), Lines{"OnTurnOff_Log"});
}

} // namespace
} // namespace Velto::Test
