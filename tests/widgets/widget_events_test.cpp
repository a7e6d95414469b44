// What a widget fires for each input operation, in order, and the default gesture hooks.
#include "widget_test_support.h"

#include "reflection/trigger.h"
#include "scripting/action_logic.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CEventRecorder, CHierarchyObject, "CTestEventRecorder", 0);

namespace {

using Lines = std::vector<std::string>;

// An action in the widget's "OnClick" group that logs into the recorder when it runs.
class CClickAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Logs its own name, so the tests can see when the action runs in relation to the events.
    // Without a log it does nothing and still reports success.
    bool Execute() override {
        if (log != nullptr)
            log->push_back("action " + GetName());
        return true;
    }
    // Not owned: it points into the recorder, which must outlive the action. It is null from
    // creation until the test sets it.
    std::vector<std::string>* log = nullptr;
};

class WidgetEventsTest : public WidgetFixture {
protected:
    // The group is a child of the widget named after the event, and the action hangs below the
    // group. That placement alone ties the action to "OnClick"; nothing is connected by hand.
    void SetUp() override {
        WidgetFixture::SetUp();
        widget = Make("Button");
        ASSERT_TRUE(widget);
        recorder->Watch(widget);
        const auto group = Make<CHierarchyObject>("OnClick", widget);
        const auto action = Make<CClickAction>("Open", group);
        ASSERT_TRUE(action);
        action->log = &recorder->log;
    }
    std::shared_ptr<CWidget> widget;
};

}  // namespace

// The anonymous namespace makes CClickAction visible in this file only, so its registration has to
// stay here as well, after the class is complete.
VELTO_RTTI_CLASS(CClickAction, CActionLogic, "CTestClickAction", 0);

// The cases run in turn on one widget, and the whole log is compared, so an extra, missing or
// swapped event fails its case.
TEST_F(WidgetEventsTest, EachOperationFiresItsEventsInOrder) {
    const vec2 at{12.0f, 34.0f};
    struct Case {
        const char* label;
        std::function<void(CWidget&)> run;
        Lines expected;
    };
    const Case cases[] = {
        {"left click",
         [&](CWidget& w) {
             // Buttons and clicks are numbered differently: 1, 2 and 3 are left, right and middle
             // for down and up, but 0, 1 and 2 for a click, where 3 is a touch. Mixing the two up
             // would turn a left click into a right one.
             w.MouseButtonDown(1);
             w.MouseButtonUp(1);
             w.MouseClick(0, at);
         },
         {"OnMouseButtonDown", "OnMouseLeftButtonDown", "OnMouseButtonUp", "OnMouseLeftButtonUp", "OnMouseClick",
          "OnMouseLeftClick", "OnClick(12:34)", "action Open"}},
        {"right click",
         [&](CWidget& w) {
             w.MouseButtonDown(2);
             w.MouseButtonUp(2);
             // Only the left click and the tap go on to "OnClick" and its action; right and middle
             // clicks stop at their own events.
             w.MouseClick(1, at);
         },
         {"OnMouseButtonDown", "OnMouseRightButtonDown", "OnMouseButtonUp", "OnMouseRightButtonUp", "OnMouseClick",
          "OnMouseRightClick"}},
        {"middle click",
         [&](CWidget& w) {
             w.MouseButtonDown(3);
             w.MouseButtonUp(3);
             w.MouseClick(2, at);
         },
         {"OnMouseButtonDown", "OnMouseMiddleButtonDown", "OnMouseButtonUp", "OnMouseMiddleButtonUp", "OnMouseClick",
          "OnMouseMiddleClick"}},
        {"tap", [&](CWidget& w) { w.MouseClick(3, at); }, {"OnTouchClick", "OnClick(12:34)", "action Open"}},
        {"button code 4",
         [&](CWidget& w) {
             // A button code outside 1 to 3 still fires the general event, just without one for a
             // particular button.
             w.MouseButtonDown(4);
             w.MouseButtonUp(0);
         },
         {"OnMouseButtonDown", "OnMouseButtonUp"}},
        {"click index 4 and -1",
         [&](CWidget& w) {
             // An unknown click index, unlike an unknown button code, fires nothing, not even the
             // general "OnMouseClick".
             w.MouseClick(4, at);
             w.MouseClick(-1, at);
         },
         {}},
        {"hover",
         [&](CWidget& w) {
             w.MouseEnter(nullptr, at);
             w.MouseMoveOver(at);
             w.MouseLeave(nullptr);
             // The wheel is turned as well but adds no line to the expected log.
             w.MouseWheel(1.0f, 0);
         },
         {"OnMouseEnter", "OnMouseMoveOver", "OnMouseLeave"}},
        {"rotation and zoom",
         [&](CWidget& w) {
             SRotationGestureEventInfo rotation;
             SPinchGestureEventInfo pinch;
             w.HandleRotateStart(rotation);
             w.HandleRotateUpdate(rotation);
             w.HandleRotateEnd(rotation);
             w.HandleRotateCancel(rotation);
             w.HandleZoomStart(pinch);
             w.HandleZoomUpdate(pinch);
             w.HandleZoomEnd(pinch);
             w.HandleZoomCancel(pinch);
             // Simple and first touches have handlers but log no event, so the expected list ends
             // with the zoom events.
             SGestureEventInfo plain;
             w.HandleSimpleTouchStart(plain);
             w.HandleSimpleTouchEnd(plain);
             w.HandleFirstTouch(plain);
         },
         {"OnRotateStart", "OnRotateUpdate", "OnRotateEnd", "OnRotateCancel", "OnZoomStart", "OnZoomUpdate",
          "OnZoomEnd", "OnZoomCancel"}},
        // The pointer goes from (0, 0) to (50, 0) to (80, 0); the widget was taken at its corner.
        {"drag end moves before its event",
         [&](CWidget& w) {
             // The event must see the final place: the widget first goes to 80 and then
             // "OnDragEnd" fires, so a listener that reads the position gets where it was dropped.
             SDragGestureEventInfo drag;
             w.HandleDragStart(drag);
             drag.position = {50.0f, 0.0f};
             w.HandleDragUpdate(drag);
             drag.position = {80.0f, 0.0f};
             w.HandleDragEnd(drag);
         },
         {"OnDragStart at 0:0", "OnDragUpdate at 50:0", "OnDragEnd at 80:0"}},
        {"grab end fires before its move",
         [&](CWidget& w) {
             // The opposite order to a drag: "OnGrabEnd" still sees the widget at 50, from the
             // last update, although the pointer is at 80 already. Making the two alike would
             // break one of these cases.
             SGrabGestureEventInfo grab;
             w.HandleGrabStart(grab);
             grab.position = {50.0f, 0.0f};
             w.HandleGrabUpdate(grab);
             grab.position = {80.0f, 0.0f};
             w.HandleGrabEnd(grab);
         },
         {"OnGrabStart at 0:0", "OnGrabUpdate at 50:0", "OnGrabEnd at 50:0"}},
        {"cancelled gestures do not move",
         [&](CWidget& w) {
             // The pointer at 30 is ignored: the widget stays at 0 when the cancel event fires.
             SDragGestureEventInfo drag;
             drag.position = {30.0f, 0.0f};
             w.HandleDragCancel(drag);
             SGrabGestureEventInfo grab;
             grab.position = {30.0f, 0.0f};
             w.HandleGrabCancel(grab);
         },
         {"OnDragCancel at 0:0", "OnGrabCancel at 0:0"}},
    };
    for (const Case& each : cases) {
        // The drag and grab cases leave the widget moved, so it goes back to the origin first. The
        // log is emptied afterwards, which also drops whatever the reset itself may log.
        widget->SetPositionAbsolute({0.0f, 0.0f});
        TakeLog();
        each.run(*widget);
        EXPECT_EQ(TakeLog(), each.expected) << each.label;
    }
}

TEST_F(WidgetEventsTest, AnEventTheObjectHasNoTriggerForFiresNothingAndTheHandlerGoesOn) {
    const auto quiet = Make("Quiet");
    const auto group = Make<CHierarchyObject>("OnClick", quiet);
    Make<CClickAction>("Runs", group)->log = &recorder->log;
    // Drops anything logged while the objects were made, so that only the click is compared.
    recorder->log.clear();
    // Only "OnClick" is connected: the other events of the click have no trigger instance.
    ASSERT_TRUE(quiet->ConnectTrigger("OnClick", std::static_pointer_cast<CRttiClass>(recorder),
                                      CEventRecorder::FunctionName("OnClick"), false));
    // Index 0 is a left click, which also fires "OnMouseClick" and "OnMouseLeftClick" before
    // "OnClick". Neither has a trigger here, and the handler must pass over both to reach the
    // connected event and its action.
    quiet->MouseClick(0, {1.0f, 2.0f});
    EXPECT_EQ(TakeLog(), (Lines{"OnClick(1:2)", "action Runs"}));
    // An unknown event name is an ordinary result with its own code, not an error that stops the
    // caller.
    EXPECT_EQ(quiet->FireTrigger("OnNoSuchEvent"), kFireNoTrigger);
}

TEST_F(WidgetEventsTest, DefaultGestureHooksMoveTurnAndScaleFromTheStart) {
    SDragGestureEventInfo drag;
    drag.position = {200.0f, 100.0f};
    drag.offset = {-5.0f, -10.0f};
    // The hook is called directly, without the handler that fires events. The new place is the
    // pointer plus the offset taken at the grab: 200 - 5 = 195 and 100 - 10 = 90.
    widget->DragUpdate(drag);
    EXPECT_FLOAT_EQ(widget->GetPositionAbsolute().x, 195.0f);
    EXPECT_FLOAT_EQ(widget->GetPositionAbsolute().y, 90.0f);

    SRotationGestureEventInfo rotation;
    rotation.startRotation = 0.5f;
    rotation.rotation = 0.25f;
    // The gesture's rotation is added to the one at its start, 0.5 + 0.25 = 0.75, and not to the
    // widget's current one. Repeated updates therefore do not pile up.
    widget->RotateUpdate(rotation);
    EXPECT_FLOAT_EQ(widget->GetRotation(), 0.75f);

    SPinchGestureEventInfo pinch;
    pinch.startScale = {2.0f, 1.0f};
    pinch.scale = 1.5f;
    // Scaling multiplies the start scale by one factor on both axes, 2 * 1.5 and 1 * 1.5, so an
    // uneven scale keeps its proportions.
    widget->ZoomUpdate(pinch);
    EXPECT_FLOAT_EQ(widget->GetScale().x, 3.0f);
    EXPECT_FLOAT_EQ(widget->GetScale().y, 1.5f);

    // A plain widget asks for taps only and answers false to keys, items, drops and grabs. Derived
    // widgets rely on these defaults for whatever they do not override.
    std::set<std::int32_t> kinds;
    widget->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap}));
    EXPECT_EQ(widget->GetGestureMode(), 0);
    EXPECT_FALSE(widget->KeyDown(13));
    EXPECT_FALSE(widget->KeyUp(13));
    EXPECT_FALSE(widget->Char('a'));
    EXPECT_FALSE(widget->HoldsItem());
    EXPECT_FALSE(widget->GetHeldItem());
    const auto item = Make("Item");
    EXPECT_FALSE(widget->TryUseItem(item));
    EXPECT_FALSE(widget->ObjectDragDrop(item, drag));
    EXPECT_FALSE(widget->ObjectDragLeave(item, drag));
    SGrabGestureEventInfo grab;
    EXPECT_FALSE(widget->ObjectGrabDrop(item, grab));
    EXPECT_FALSE(widget->ObjectGrabLeave(item, grab));
}

}  // namespace Velto::Test
