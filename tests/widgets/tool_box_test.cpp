// The tool box: its slide times and curve, how the handle drags, settles and toggles it, the
// slot layout, the outside-touch close and the end events.
#include "panel_test_support.h"

#include "input/new_input.h"
#include "input/widgets_input_manager.h"
#include "widgets/drag_widget.h"
#include "widgets/tool_box.h"

#include <cmath>

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

// The box is 200 x 100 at (100, 100) when shown, so it hides at (100, 0); its handle sits
// outside it, 40 x 20 at (150, 200), just below the shown box.
class ToolBoxTest : public PanelFixture {
protected:
    // Init takes the shared pointer to the object itself, so the input object must be made with
    // make_shared before the call. ASSERT_TRUE leaves SetUp on failure, so core.input is set only
    // after a successful Init.
    void SetUp() override {
        PanelFixture::SetUp();
        input = std::make_shared<CNewInput>();
        ASSERT_TRUE(input->Init(input));
        core.input = input;
    }
    // Undoes SetUp in reverse: core's reference and the fixture's own go before the base class
    // tears down the rest.
    void TearDown() override {
        core.input.reset();
        input.reset();
        PanelFixture::TearDown();
    }

    // Returns a box that is not loaded yet, so a test can still change its height or properties
    // before it calls OnLoaded. The handle is a separate root object and not a child of the box,
    // which keeps the slots at child indexes 0, 1 and so on.
    std::shared_ptr<CToolBox> MakeBox(const std::string& name = "Box", std::size_t slots = 0,
                                      std::size_t visibleSlots = 0, float slotHeight = 50.0f) {
        auto box = Make<CToolBox>(name);
        box->SetPosition({100.0f, 100.0f});
        box->SetWidth(200.0f);
        box->SetHeight(100.0f);
        auto handle = Make<CDragWidget>(name + "Handle");
        handle->SetPosition({150.0f, 200.0f});
        handle->SetWidth(40.0f);
        handle->SetHeight(20.0f);
        box->SetDragWidget(handle);
        for (std::size_t index = 0; index < slots; ++index) {
            auto slot = Make<CWidget>(name + "Slot" + std::to_string(index), box);
            slot->SetWidth(200.0f);
            slot->SetHeight(slotHeight);
            // Slots from index visibleSlots on are hidden before the box learns of them, so the
            // first layout already sees the right share. With 4 slots and 2 visible, slots 2 and 3
            // are hidden.
            if (index >= visibleSlots)
                slot->Hide();
            box->AddSlotRoot(slot);
        }
        // An end event is logged by two routes, the recorder's own function and an action below
        // the box, which is why the expected logs come in pairs. The loop's name hides the
        // parameter, so the action lines read the same for differently named boxes.
        const auto self = std::static_pointer_cast<CRttiClass>(recorder->GetSelf());
        EXPECT_TRUE(box->ConnectTrigger("OnToolBoxShow", self, "RecordShow", false));
        EXPECT_TRUE(box->ConnectTrigger("OnToolBoxHide", self, "RecordHide", false));
        for (const char* name : {"OnToolBoxShow_Log", "OnToolBoxHide_Log"})
            Make<CLoggedAction>(name, box)->log = &recorder->log;
        // Keyed by the raw box pointer and holding a shared pointer, so the handle lives as long
        // as the fixture whatever the box itself keeps.
        handles[box.get()] = handle;
        return box;
    }
    std::shared_ptr<CDragWidget> HandleOf(const std::shared_ptr<CToolBox>& box) { return handles[box.get()]; }
    // Linear interpolation from the hidden to the shown position. With hidden y 0 and shown y 100,
    // a ratio of 0.25 puts the box at y 25. Both ends are read from the box, so this works for
    // other heights too.
    static void PlaceAt(CToolBox& box, float ratio) {
        const vec2 hidden = box.GetHiddenPosition();
        const vec2 shown = box.GetShownPosition();
        box.SetBoxPosition({hidden.x + ratio * (shown.x - hidden.x), hidden.y + ratio * (shown.y - hidden.y)});
    }
    // Seconds of 1 ms frames until the motion ends.
    static float RunMotion(CToolBox& box) {
        // The 10 second cap keeps a motion that does not end from hanging the test; the caller's
        // check of the time then fails instead. Time is counted in whole frames, so the result can
        // run past the true duration by up to one frame.
        float elapsed = 0.0f;
        while (box.GetMotion() != CToolBox::kIdle && elapsed < 10.0f) {
            box.Update(0.001f);
            elapsed += 0.001f;
        }
        return elapsed;
    }
    // A drag of the handle, the pointer 5 pixels into it.
    static SDragGestureEventInfo Grab(const CDragWidget& handle) {
        // Position plus offset gives the handle's corner again, so a drag that starts and ends
        // here leaves the handle where it is.
        SDragGestureEventInfo info;
        info.kind = kGestureDrag;
        info.position = {handle.GetPositionAbsolute().x + 5.0f, handle.GetPositionAbsolute().y + 5.0f};
        info.offset = {-5.0f, -5.0f};
        return info;
    }
    // Only the position changes. The offset stays as it was at the grab, and successive calls add
    // up.
    static void MovePointer(SDragGestureEventInfo& info, float dx, float dy) {
        info.position.x += dx;
        info.position.y += dy;
    }
    std::shared_ptr<CWidgetsInputManager> Manager() {
        return std::static_pointer_cast<CWidgetsInputManager>(input->GetWidgetsInputManager());
    }

    std::shared_ptr<CNewInput> input;
    std::map<const CToolBox*, std::shared_ptr<CDragWidget>> handles;
};

// A new box stands at its shown position, hence ratio 1. Loading moves it up by its own height,
// from y 100 to 0, and the handle goes with it from 200 to 100.
TEST_F(ToolBoxTest, ANewBoxIsShownAndLoadingHidesItWithTheHideEventLast) {
    const auto box = MakeBox();
    EXPECT_EQ(box->GetShowRatio(), 1.0f);
    EXPECT_EQ(box->GetTimeScale(), 1.0f);
    // The durations expected in the other tests are worked out from these two defaults, so
    // changing either one changes those numbers as well.
    for (const auto& [name, seconds] : {std::pair{"Show Anim Time", 0.5f}, std::pair{"Hide Anim Time", 1.5f}}) {
        float value = 0.0f;
        ASSERT_TRUE(box->FindProperty(name, "")->GetFloat(value)) << name;
        EXPECT_FLOAT_EQ(value, seconds) << name;
    }
    EXPECT_TRUE(box->IsAnimating()) << "a shown box counts as animating";
    box->OnLoaded();
    EXPECT_EQ(box->GetShowRatio(), 0.0f);
    EXPECT_FALSE(box->IsAnimating());
    EXPECT_FLOAT_EQ(box->GetPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(box->GetShownPosition().y, 100.0f);
    EXPECT_FLOAT_EQ(HandleOf(box)->GetPositionAbsolute().y, 100.0f) << "the handle follows the box";
    EXPECT_EQ(TakeLog(), (Lines{"OnHide", "OnToolBoxHide_Log"}));

    // With slot roots the layout first snaps to the nearer end, here the shown one.
    const auto slotted = MakeBox("Slotted", 2, 2);
    // The load ends hidden but leaves the box registered for first touches, because the show event
    // on the way registered it. This differs from a box closed by an outside touch, which gives up
    // its registration.
    slotted->OnLoaded();
    EXPECT_EQ(TakeLog(), (Lines{"OnShow", "OnToolBoxShow_Log", "OnHide", "OnToolBoxHide_Log"}));
    EXPECT_TRUE(slotted->IsRegisteredForFirstTouch()) << "by the show event";
}

TEST_F(ToolBoxTest, SlideTimesFollowTheDistanceLeftAndTheVisibleShareOfSlots) {
    struct Case {
        const char* label;
        std::size_t slots, visible;
        float startRatio;
        bool show;
        float seconds;
    };
    const Case cases[] = {
        {"2 of 4 slots: a full show", 4, 2, 0.0f, true, 0.25f},
        {"2 of 4 slots: a full hide", 4, 2, 1.0f, false, 0.75f},
        {"2 of 4 slots: a show from 0.25", 4, 2, 0.25f, true, 0.1875f},
        {"no slots: a hide from 0.5", 0, 0, 0.5f, false, 0.75f},
        {"no slots: a hide from 0.4", 0, 0, 0.4f, false, 0.6f},
    };
    int index = 0;
    for (const Case& each : cases) {
        // Loading hides the box and logs its events, so the start ratio is set after it and the
        // log emptied before the slide under test begins.
        const auto box = MakeBox("Box" + std::to_string(index++), each.slots, each.visible);
        box->OnLoaded();
        PlaceAt(*box, each.startRatio);
        TakeLog();
        if (each.show)
            EXPECT_TRUE(box->ShowBox(false, false));
        else
            EXPECT_TRUE(box->HideBox(false, false));
        EXPECT_EQ(box->GetMotion(), each.show ? CToolBox::kShowing : CToolBox::kHiding) << each.label;
        EXPECT_NEAR(box->GetMotionDuration(), each.seconds, 1e-5f) << each.label;
        // The tolerance allows for one 1 ms frame past the end and the rounding of the summed
        // frame times.
        EXPECT_NEAR(RunMotion(*box), each.seconds, 0.0015f) << each.label;
        // Compared exactly: the last update must land on the end itself and not merely close to
        // it.
        EXPECT_EQ(box->GetShowRatio(), each.show ? 1.0f : 0.0f) << each.label;
        EXPECT_EQ(TakeLog(), each.show ? (Lines{"OnShow", "OnToolBoxShow_Log"}) : (Lines{"OnHide", "OnToolBoxHide_Log"}))
            << each.label;
    }
}

// At a quarter of the time the curve gives -0.015625 + 0.09375 + 0.125 = 0.203125, less than a
// straight line would. It is symmetric about the middle, so the third value is 1 - 0.203125.
TEST_F(ToolBoxTest, ASlideEasesAlongTheCatmullRomCurve) {
    const auto box = MakeBox();
    box->OnLoaded();
    box->ShowBox(false, false);
    // k(q) = -q^3 + 1.5 q^2 + 0.5 q over the 0.5 s show.
    const float quarters[] = {0.203125f, 0.5f, 0.796875f};
    for (float expected : quarters) {
        // One quarter of the 0.5 s show. Position has to follow the eased ratio and not the time,
        // and with hidden y 0 and shown y 100 it is simply 100 times the ratio.
        box->Update(0.125f);
        EXPECT_NEAR(box->GetShowRatio(), expected, 1e-5f);
        EXPECT_NEAR(box->GetPosition().y, 100.0f * expected, 1e-3f);
    }
    // The fourth quarter uses up the duration exactly, and the motion must end in this same
    // update, without waiting for another frame.
    box->Update(0.125f);
    EXPECT_EQ(box->GetShowRatio(), 1.0f);
    EXPECT_EQ(box->GetMotion(), CToolBox::kIdle);
}

// The middle counts as nearer to the hidden end: a release opens only above 0.5, and a click does
// the opposite from the same ratio. A release already at an end has no way to go and fires that
// end's event at once, while a click there has the whole path ahead and fires nothing yet.
TEST_F(ToolBoxTest, AHandleReleaseSettlesToTheNearerEndAndAClickToTheFartherOne) {
    struct Case {
        const char* label;
        float ratio;
        bool click;
        CToolBox::Motion motion;
        Lines atOnce;
    };
    const Case cases[] = {
        {"release at 0.5 closes", 0.5f, false, CToolBox::kHiding, {}},
        {"release at 0.51 opens", 0.51f, false, CToolBox::kShowing, {}},
        {"click at 0.5 opens", 0.5f, true, CToolBox::kShowing, {}},
        {"click at 0.51 closes", 0.51f, true, CToolBox::kHiding, {}},
        {"release at 1 is there already: the show event at once", 1.0f, false, CToolBox::kIdle,
         {"OnShow", "OnToolBoxShow_Log"}},
        {"release at 0 is there already: the hide event at once", 0.0f, false, CToolBox::kIdle,
         {"OnHide", "OnToolBoxHide_Log"}},
        {"a click at 1 never fires at once", 1.0f, true, CToolBox::kHiding, {}},
        {"nor at 0", 0.0f, true, CToolBox::kShowing, {}},
    };
    int index = 0;
    for (const Case& each : cases) {
        const auto box = MakeBox("Box" + std::to_string(index++));
        box->OnLoaded();
        PlaceAt(*box, each.ratio);
        TakeLog();
        const auto handle = HandleOf(box);
        if (each.click) {
            handle->MouseClick(0, handle->GetPositionAbsolute());
        } else {
            // The pointer does not move between start and end, so the ratio stays put and only the
            // settling on release is tested.
            SDragGestureEventInfo drag = Grab(*handle);
            handle->HandleDragStart(drag);
            handle->HandleDragEnd(drag);
        }
        // No Update has run, so the box is still at its start ratio even where a motion has begun.
        EXPECT_NEAR(box->GetShowRatio(), each.ratio, 1e-5f) << each.label;
        EXPECT_EQ(box->GetMotion(), each.motion) << each.label;
        EXPECT_EQ(TakeLog(), each.atOnce) << each.label;
    }
}

// The pointer's travel is projected on the line from hidden to shown and the ratio is kept within
// 0 to 1. Here the line is vertical and 100 long, so 40 pixels down give 0.4 and sideways travel
// gives nothing.
TEST_F(ToolBoxTest, AHandleDragMovesTheBoxOnlyAlongItsPathAndStopsAtTheEnds) {
    const auto box = MakeBox();
    box->OnLoaded();
    const auto handle = HandleOf(box);
    SDragGestureEventInfo drag = Grab(*handle);
    handle->HandleDragStart(drag);
    struct Step {
        const char* label;
        float dx, dy;
        float ratio;
    };
    const Step steps[] = {
        {"down 40", 0.0f, 40.0f, 0.4f},
        {"sideways 70: only the projection counts", 70.0f, 0.0f, 0.4f},
        {"far past the shown end", -30.0f, 500.0f, 1.0f},
        {"far past the hidden end", 0.0f, -2000.0f, 0.0f},
        {"back to 0.25, off the axis", -120.0f, 1485.0f, 0.25f},
    };
    for (const Step& step : steps) {
        // The steps add up on one drag, and travel beyond an end is not forgotten. Vertically the
        // pointer goes 40, 540, -1460 and then 25, which is why 1485 pixels down from the hidden
        // end give only 0.25.
        MovePointer(drag, step.dx, step.dy);
        handle->HandleDragUpdate(drag);
        EXPECT_NEAR(box->GetShowRatio(), step.ratio, 1e-4f) << step.label;
        EXPECT_FLOAT_EQ(box->GetPosition().x, 100.0f) << step.label;
        EXPECT_NEAR(box->GetPosition().y, 100.0f * step.ratio, 1e-2f) << step.label;
        EXPECT_NEAR(handle->GetPositionAbsolute().x, 150.0f, 1e-3f) << step.label << ": the handle stays on the box";
        // The handle keeps its distance of 100 below the box's top, so it runs from y 100 when
        // hidden to 200 when shown.
        EXPECT_NEAR(handle->GetPositionAbsolute().y, 100.0f + 100.0f * step.ratio, 1e-2f) << step.label;
    }
    handle->HandleDragEnd(drag);
    // Released at 0.25, below the middle, so the box settles to the hidden end.
    EXPECT_EQ(box->GetMotion(), CToolBox::kHiding);
}

// Half of the 0.5 s show leaves the box at ratio 0.5, since the curve passes through its middle.
// That is the very value at which a release closes, so the cancel at the end must start a hide.
TEST_F(ToolBoxTest, AHandleDragStopsARunningSlide) {
    const auto box = MakeBox();
    box->OnLoaded();
    box->ShowBox(false, false);
    box->Update(0.25f);
    const float ratio = box->GetShowRatio();
    ASSERT_GT(ratio, 0.0f);
    const auto handle = HandleOf(box);
    SDragGestureEventInfo drag = Grab(*handle);
    handle->HandleDragStart(drag);
    EXPECT_EQ(box->GetMotion(), CToolBox::kIdle);
    // Time that passes while the handle is held must not move the box, or the stopped slide would
    // pull it from under the pointer.
    box->Update(0.25f);
    EXPECT_EQ(box->GetShowRatio(), ratio);
    handle->HandleDragCancel(drag);
    EXPECT_EQ(box->GetShowRatio(), ratio) << "a cancel does not move the box";
    EXPECT_EQ(box->GetMotion(), CToolBox::kHiding) << "it settles: exactly half open closes";
}

// The hide from 0.3 would need 1.5 * 0.3 = 0.45 s. Finishing skips that time but still fires the
// hide events, so listeners hear of the close just as they would after a full slide.
TEST_F(ToolBoxTest, FinishingAnimationsClosesAnOpenBoxAtOnce) {
    const auto box = MakeBox();
    box->OnLoaded();
    PlaceAt(*box, 0.3f);
    box->HideBox(false, false);
    TakeLog();
    box->FinishAnimations();
    EXPECT_EQ(box->GetShowRatio(), 0.0f);
    EXPECT_EQ(box->GetMotion(), CToolBox::kIdle);
    EXPECT_FLOAT_EQ(box->GetPosition().y, 0.0f);
    EXPECT_EQ(TakeLog(), (Lines{"OnHide", "OnToolBoxHide_Log"}));
    box->FinishAnimations();
    EXPECT_EQ(TakeLog(), Lines{}) << "a hidden box has nothing to finish";
}

TEST_F(ToolBoxTest, AnInstantHideOfAHiddenBoxFiresAndASlidingOneDoesNot) {
    const auto box = MakeBox();
    box->OnLoaded();
    TakeLog();
    // With no distance left no motion starts and no event fires, yet the call still reports
    // success. A caller cannot take true to mean that a hide event will follow.
    EXPECT_TRUE(box->HideBox(false, false));
    EXPECT_EQ(box->GetMotion(), CToolBox::kIdle);
    EXPECT_EQ(TakeLog(), Lines{});
    // The second argument asks for the event even when the box is already at its end. The first
    // makes the change instant, and then the event fires with the second left false.
    EXPECT_TRUE(box->HideBox(false, true));
    EXPECT_EQ(TakeLog(), (Lines{"OnHide", "OnToolBoxHide_Log"})) << "when asked to";
    EXPECT_TRUE(box->HideBox(true, false));
    EXPECT_EQ(TakeLog(), (Lines{"OnHide", "OnToolBoxHide_Log"}));
    EXPECT_TRUE(box->ShowBox(true, false));
    EXPECT_EQ(box->GetShowRatio(), 1.0f);
    EXPECT_FLOAT_EQ(box->GetPosition().y, 100.0f);
    EXPECT_EQ(TakeLog(), (Lines{"OnShow", "OnToolBoxShow_Log"}));
}

// Loading replaces the height of 100 from MakeBox with that of the one visible slot, 40. Showing
// the second gives 80 and moves the top edge up by 40, so the bottom edge, where the handle sits,
// does not jump.
TEST_F(ToolBoxTest, AShownSlotGrowsAHiddenBoxUpwardsAndOpensItOnlyWhenAsked) {
    for (bool showOnSlot : {true, false}) {
        const auto box = MakeBox(showOnSlot ? "Opening" : "Staying", 2, 1, 40.0f);
        ASSERT_TRUE(SetField(*box, "Show On Slot Activated", showOnSlot));
        box->OnLoaded();
        EXPECT_EQ(box->GetMotion(), CToolBox::kIdle) << "not at the first layout";
        EXPECT_FLOAT_EQ(box->GetHeight(), 40.0f);
        EXPECT_NEAR(box->GetTimeScale(), 0.5f, 1e-6f);
        const float bottom = box->GetPosition().y + box->GetHeight();
        // The slots were the first children made, so index 1 is the second slot. The name check
        // guards that, as the log actions are children of the box too.
        const auto slot = std::static_pointer_cast<CWidget>(box->GetChild(1));
        ASSERT_EQ(slot->GetName(), box->GetName() + "Slot1");
        // The box must react within this call: height, position and time scale are checked with no
        // Update between.
        slot->ShowNow();
        EXPECT_FLOAT_EQ(box->GetHeight(), 80.0f) << showOnSlot;
        EXPECT_FLOAT_EQ(box->GetPosition().y + box->GetHeight(), bottom) << "the bottom edge stays";
        EXPECT_FLOAT_EQ(slot->GetPosition().y, 40.0f) << "stacked below the first";
        EXPECT_EQ(box->GetTimeScale(), 1.0f);
        EXPECT_EQ(box->GetMotion(), showOnSlot ? CToolBox::kShowing : CToolBox::kIdle) << showOnSlot;
        // Returns at once when nothing moves, so the slot is then hidden on an open box in the
        // first pass and on a closed one in the second.
        RunMotion(*box);
        slot->Hide();
        EXPECT_FLOAT_EQ(box->GetHeight(), 40.0f);
        EXPECT_EQ(box->GetMotion(), CToolBox::kIdle) << "hiding a slot opens nothing";
    }
}

// Either the touched object or the position is enough to keep the box open. The first touch names
// no object but lies inside the area; the one on the child lies far outside it and counts through
// the object alone.
TEST_F(ToolBoxTest, AFirstTouchOutsideClosesTheBoxAndOneOnItsChildOrHandleKeepsItOpen) {
    const auto box = MakeBox("Box", 4, 2, 50.0f);
    box->OnLoaded();
    box->ShowBox(true, false);
    ASSERT_TRUE(box->IsRegisteredForFirstTouch());
    EXPECT_EQ(Manager()->GetListenerCount(), 1u);
    const auto child = box->GetChild(0);
    const auto handle = HandleOf(box);
    struct Touch {
        const char* label;
        std::int32_t kind;
        vec2 position;
        std::shared_ptr<CHierarchyObject> touched;
    };
    const Touch keeping[] = {
        {"on the box", kGestureFirstTouch, {150.0f, 150.0f}, nullptr},
        {"on the handle", kGestureFirstTouch, {160.0f, 205.0f}, handle},
        {"on a child outside the box's area", kGestureFirstTouch, {900.0f, 900.0f}, child},
        {"a tap outside is no first touch", kGestureTap, {700.0f, 500.0f}, nullptr},
    };
    for (const Touch& touch : keeping) {
        SGestureEventInfo event;
        event.kind = touch.kind;
        event.state = kGestureRecognized;
        event.position = touch.position;
        box->OnGestureRecognized(touch.touched, event);
        EXPECT_EQ(box->GetMotion(), CToolBox::kIdle) << touch.label;
        EXPECT_TRUE(box->IsRegisteredForFirstTouch()) << touch.label;
    }
    SGestureEventInfo outside;
    outside.kind = kGestureFirstTouch;
    outside.position = {700.0f, 500.0f};
    box->OnGestureRecognized(nullptr, outside);
    EXPECT_EQ(box->GetMotion(), CToolBox::kHiding);
    // The box was fully open with 2 of 4 slots visible, so the hide takes the whole 1.5 s times
    // 0.5, or 0.75 s.
    EXPECT_NEAR(box->GetMotionDuration(), 1.0f * 1.5f * 0.5f, 1e-6f);
    // The registration ends when the hide starts, not when it arrives, so a second outside touch
    // during the slide is not delivered to the box.
    EXPECT_FALSE(box->IsRegisteredForFirstTouch());
    EXPECT_EQ(Manager()->GetListenerCount(), 0u);
}

// The hidden and shown positions differ by the height, so at height 0 they coincide and the ratio
// would divide by a path of length 0. The box answers 0 instead, even when moved elsewhere, and no
// NaN may reach its position.
TEST_F(ToolBoxTest, ABoxWithoutHeightCountsAsHidden) {
    const auto box = MakeBox();
    box->SetHeight(0.0f);
    box->OnLoaded();
    EXPECT_EQ(box->GetShowRatio(), 0.0f);
    box->SetBoxPosition({100.0f, 300.0f});
    EXPECT_EQ(box->GetShowRatio(), 0.0f);
    EXPECT_TRUE(std::isfinite(box->GetPosition().y));
    box->ShowBox(false, false);
    RunMotion(*box);
    EXPECT_TRUE(std::isfinite(box->GetShowRatio()));
}

// In an edited hierarchy loading must not hide the box, or the editor would show and save it at
// the wrong place. Neither the handle nor the first-touch listener is connected, so a click does
// nothing and even an instant show registers nothing.
TEST_F(ToolBoxTest, AnEditedHierarchyKeepsTheBoxWhereItWasWithoutBindings) {
    const auto edited = MakeEditorHierarchy();
    auto box = Make<CToolBox>("Box", nullptr, edited.get());
    auto handle = Make<CDragWidget>("Handle", nullptr, edited.get());
    box->SetPosition({100.0f, 100.0f});
    box->SetHeight(100.0f);
    handle->SetPosition({150.0f, 200.0f});
    box->SetDragWidget(handle);
    box->OnLoaded();
    EXPECT_EQ(box->GetShowRatio(), 1.0f);
    EXPECT_FLOAT_EQ(box->GetPosition().y, 100.0f);
    handle->MouseClick(0, {155.0f, 205.0f});
    EXPECT_EQ(box->GetMotion(), CToolBox::kIdle) << "the handle is not connected";
    box->ShowBox(true, false);
    EXPECT_FALSE(box->IsRegisteredForFirstTouch());
}

} // namespace
} // namespace Velto::Test
