// The widgets input manager and its active-widgets filter over a real hierarchy: what the
// widget under or held by the pointer and the registered listeners hear, and which widgets the
// hit test lets through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "hierarchy/input_target_hook.h"
#include "input/gesture_recognizer.h"
#include "input/gesture_sequence.h"
#include "input/input_events_proxy.h"
#include "input/new_input.h"
#include "input/low_level_input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/input_script.h"
#include "support/gfx_doubles.h"
#include "support/null_engine_core.h"
#include "support/widget_double.h"
#include "support/stand_in_class.h"

namespace Velto::Test {

// Registers the recording widget under its own name with CWidget as its parent, which is what lets
// NewObject create it by that string and lets a filter rule on "CWidget" reach it.
VELTO_RTTI_CLASS(CRecordingWidget, CWidget, "CRecordingWidget", 0);

// A class derived from the widget, as a button is.
class CButtonStandIn : public CRecordingWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};
VELTO_TEST_STAND_IN(CButtonStandIn, CRecordingWidget, "CButton", 0);

// A registered input listener: logs what it hears, widgets by name ("-" for none).
class CInputListenerStandIn : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The listener only records the handled flag and leaves it as it came, so a line ending in "
    // handled" proves that the widgets were asked before the listeners.
    void OnKeyDown(std::int32_t key, std::uint32_t, bool& handled) override {
        Log("key down " + std::to_string(key) + (handled ? " handled" : ""));
    }
    void OnChar(std::uint32_t character, bool& handled) override {
        Log("char " + std::to_string(character) + (handled ? " handled" : ""));
    }
    // Listeners get the button counted from 1: a press sent to the manager with index 0 is logged
    // as "down A 1", and index 1 as "down A 2".
    void OnPointerDown(const std::shared_ptr<CHierarchyObject>& widget, const vec2&, std::int32_t key) override {
        Log("down " + Name(widget) + " " + std::to_string(key));
    }
    void OnPointerUp(const std::shared_ptr<CHierarchyObject>& widget, const vec2&, std::int32_t key) override {
        Log("up " + Name(widget) + " " + std::to_string(key));
    }
    // Listeners hear a click with the 1-based button, while the widget's own click line uses the
    // 0-based one. One left click thus gives "A click 0" and "L: click A 1".
    void OnPointerClick(const std::shared_ptr<CHierarchyObject>& widget, const vec2&, std::int32_t key) override {
        Log("click " + Name(widget) + " " + std::to_string(key));
    }
    // A tap carries no button, so its line ends with the widget name, as in "L: tap C".
    void OnPointerTap(const std::shared_ptr<CHierarchyObject>& widget, const vec2&) override {
        Log("tap " + Name(widget));
    }
    void OnWheel(const std::shared_ptr<CHierarchyObject>& widget, std::int32_t delta, std::uint32_t) override {
        Log("wheel " + Name(widget) + " " + std::to_string(delta));
    }

    // Not owned. While it is null the listener stays silent; MakeListener points it at the
    // fixture's log so that widgets and listeners write into one ordered list.
    std::vector<std::string>* log = nullptr;

private:
    // An event can arrive with no widget, for example a click whose press and release hit
    // different widgets. The dash keeps such a line readable and comparable.
    static std::string Name(const std::shared_ptr<CHierarchyObject>& widget) {
        return widget ? widget->GetName() : std::string("-");
    }
    void Log(const std::string& line) {
        if (log != nullptr)
            log->push_back(GetName() + ": " + line);
    }
};
VELTO_RTTI_CLASS(CInputListenerStandIn, CHierarchyObject, "CInputListenerStandIn", 0);

namespace {

using Lines = std::vector<std::string>;

// A at x 0..100 and B at 100..200 under the root, C (a button) at 200..300; the input service
// is real and its hook answers the hit test from the manager's filter.
class WidgetsInputManagerTest : public ::testing::Test {
protected:
    // The order matters: the engine core and the class registrations must be in place before the
    // hierarchy creates objects by class name, and the target hook and the root must be set before
    // a hit test can be answered through the manager's filter.
    void SetUp() override {
        SetEngineCore(&core_);
        RegisterHierarchyClasses();
        ASSERT_TRUE(InitAllTypes());
        hierarchy_ = CreateHierarchy(false, false);
        input_ = std::make_shared<CNewInput>();
        // The service is handed a shared pointer to itself, so it has to be owned by a shared_ptr
        // before Init is called.
        ASSERT_TRUE(input_->Init(input_));
        manager_ = std::static_pointer_cast<CWidgetsInputManager>(input_->GetWidgetsInputManager());
        // The hook is kept as a plain address obtained from the service, which is why TearDown
        // clears it before letting the service go.
        SetInputTargetHook(&input_->GetTargetHook());
        manager_->SetRoot(hierarchy_);
        a_ = MakeWidget<CRecordingWidget>("A", "CRecordingWidget", 0.0f);
        b_ = MakeWidget<CRecordingWidget>("B", "CRecordingWidget", 100.0f);
        // C is the button's stand-in, of the real button's name; the cases mean the real classes.
        ExpectStandIn("CButton");
        c_ = MakeWidget<CButtonStandIn>("C", "CButton", 200.0f);
        EndExpectingStandIns();
    }
    // Takes things down in the reverse of their dependence: first the global hook that points into
    // the service, then the manager and the service, then the hierarchy with its widgets, and last
    // the engine core that all of them ran on.
    void TearDown() override {
        SetInputTargetHook(nullptr);
        manager_.reset();
        input_.reset();
        hierarchy_->Clear();
        hierarchy_.reset();
        SetEngineCore(nullptr);
    }

    // Creates a root-level widget 100 units wide starting at the given left edge. The cast result
    // is used at once, so className must name a registered class that really is a T.
    template <class T>
    std::shared_ptr<T> MakeWidget(const std::string& name, const std::string& className, float left) {
        auto widget = DynamicCast<T>(hierarchy_->NewObject(name, className, nullptr));
        widget->left = left;
        widget->right = left + 100.0f;
        widget->log = &log_;
        return widget;
    }
    // Registers with an empty set of gesture kinds: the listener hears events but adds no
    // recognizer to a touch or mouse sequence. Cases that need kinds remove it and register it
    // again with them.
    std::shared_ptr<CInputListenerStandIn> MakeListener(const std::string& name) {
        auto listener =
            DynamicCast<CInputListenerStandIn>(hierarchy_->NewObject(name, "CInputListenerStandIn", nullptr));
        listener->log = &log_;
        manager_->AddInputListener(listener, {});
        return listener;
    }
    // Names what is hit at height 50, or gives "-". The question passes through the active filter,
    // and asking it also prunes filter entries that no longer restrict anything, so a call can
    // change GetEntryCount.
    std::string HitName(float x) {
        const auto hit = hierarchy_->HitTest(vec2{x, 50.0f}, false);
        return hit ? hit->GetName() : std::string("-");
    }
    // Hands over the log and leaves it empty, so each expectation covers just the lines written
    // since the previous Take.
    Lines Take() { return std::exchange(log_, {}); }

    NullEngineCore core_;
    std::shared_ptr<CHierarchy> hierarchy_;
    std::shared_ptr<CNewInput> input_;
    std::shared_ptr<CWidgetsInputManager> manager_;
    std::shared_ptr<CRecordingWidget> a_, b_;
    std::shared_ptr<CButtonStandIn> c_;
    Lines log_;
};

constexpr vec2 kOnA{50.0f, 50.0f};
constexpr vec2 kOnB{150.0f, 50.0f};
constexpr vec2 kOnC{250.0f, 50.0f};
// C ends at x 300, so 450 lies beyond all three widgets.
constexpr vec2 kOnNothing{450.0f, 50.0f};

// The press binds the pointer to A. The move to B only makes A leave, the release still goes to A,
// and because press and release disagree the widget gets no click while the listener gets one with
// no widget. B is entered by the first move after the release.
TEST_F(WidgetsInputManagerTest, APressCarriedToAnotherWidgetGivesUpAndNoClick) {
    MakeListener("L");
    manager_->OnPointerMove(kOnA, 0);
    manager_->OnPointerDown(kOnA, 0, 0);
    manager_->OnPointerMove(kOnB, 0);
    manager_->OnPointerUp(kOnB, 0, 0);
    EXPECT_EQ(Take(), (Lines{"A enter", "A button down 1", "L: down A 1", "A leave", "A button up 1", "L: up A 1",
                             "L: click - 1"}))
        << "A keeps the pointer while the button is down; B hears nothing yet";
    manager_->OnPointerMove(kOnB, 0);
    EXPECT_EQ(Take(), Lines{"B enter"});
}

TEST_F(WidgetsInputManagerTest, ClicksDependOnTheExpectedGestures) {
    MakeListener("L");
    // A right click on a Drag widget clicks; its left click waits for the tap recognizer.
    a_->expectedGestures = {kGestureTap, kGestureDrag};
    // Button index 1 is the right button. It appears as 2 in the down and up lines and in the
    // listener's click, but as 1 in the widget's own click line.
    manager_->OnPointerDown(kOnA, 1, 0);
    manager_->OnPointerUp(kOnA, 1, 0);
    EXPECT_EQ(Take(), (Lines{"A button down 2", "L: down A 2", "A button up 2", "A click 1", "L: up A 2",
                             "L: click A 2"}));
    // The left click leaves no click line because this case calls the manager directly: no
    // recognizer runs, so nobody reports the tap that a Drag widget's left click depends on.
    manager_->OnPointerDown(kOnA, 0, 0);
    manager_->OnPointerUp(kOnA, 0, 0);
    EXPECT_EQ(Take(), (Lines{"A button down 1", "L: down A 1", "A button up 1", "L: up A 1"}));

    // A left click on a Grab-not-Drag widget picks it up; the next left release anywhere drops it.
    b_->expectedGestures = {kGestureTap, kGestureGrab};
    manager_->OnPointerDown(kOnB, 0, 0);
    manager_->OnPointerUp(kOnB, 0, 0);
    EXPECT_EQ(Take(), (Lines{"B button down 1", "L: down B 1", "B button up 1", "B grab start", "L: up B 1"}));
    // While B is grabbed it keeps the pointer, so moving over empty space produces neither a leave
    // nor a listener call.
    manager_->OnPointerMove(kOnNothing, 0);
    EXPECT_EQ(Take(), Lines{}) << "moves are grab changes; listeners are not told";
    // The press at x 450 hits nothing, yet B hears it because it still holds the pointer. The
    // release then ends the grab, and with no button down and no gesture running the manager lets
    // B go.
    manager_->OnPointerDown(kOnNothing, 0, 0);
    manager_->OnPointerUp(kOnNothing, 0, 0);
    EXPECT_EQ(Take(), (Lines{"B button down 1", "L: down B 1", "B button up 1", "B grab end", "L: up B 1"}));
    EXPECT_EQ(manager_->GetPointerWidget(), nullptr) << "the idle proxy is released";
}

TEST_F(WidgetsInputManagerTest, KeysReachTheTreeAndEveryListenerWithoutAWidgetUnderThePointer) {
    MakeListener("L1");
    MakeListener("L2");
    // A marks the key as handled, and the flag changes nothing about who is told: B still gets the
    // broadcast and both listeners still run, merely seeing the flag set.
    a_->handles = true;
    manager_->OnKeyDown(52, 0);
    manager_->OnChar('q');
    EXPECT_EQ(Take(), (Lines{"L1: key down 52 handled", "L2: key down 52 handled", "L1: char 113 handled",
                             "L2: char 113 handled"}));
    // B is not under the pointer and records the events in its own broadcasts list, apart from the
    // shared log. The character arrives as its code, so 'q' becomes 113.
    EXPECT_EQ(b_->broadcasts, (Lines{"down 52", "char 113"}));
    EXPECT_EQ(manager_->GetPointerWidget(), nullptr);
}

TEST_F(WidgetsInputManagerTest, AResetInsideAClickHandlerWaitsForTheEndOfTheFrame) {
    manager_->OnPointerMove(kOnA, 0);
    // The handler resets the manager while the manager is still delivering the click. Dropping A
    // at that moment would pull the widget out from under the running dispatch.
    a_->onClick = [this] { manager_->Reset(); };
    manager_->BeginFrame();
    manager_->OnPointerDown(kOnA, 0, 0);
    manager_->OnPointerUp(kOnA, 0, 0);
    // Between BeginFrame and EndFrame the reset is only remembered, so this move still reaches A
    // as "A over 50:50". The leave comes when EndFrame carries the reset out.
    manager_->OnPointerMove(kOnA, 0);
    EXPECT_EQ(manager_->GetPointerWidget(), a_);
    manager_->EndFrame();
    EXPECT_EQ(Take(), (Lines{"A enter", "A button down 1", "A button up 1", "A click 0", "A over 50:50", "A leave"}));
    EXPECT_EQ(manager_->GetPointerWidget(), nullptr);
}

TEST_F(WidgetsInputManagerTest, GrabWidgetNeedsAWidgetThatExpectsGrab) {
    // A expects no gestures, so the request is refused outright and nothing is left over for
    // EndFrame to do.
    EXPECT_FALSE(manager_->GrabWidget(a_));
    manager_->EndFrame();
    EXPECT_EQ(manager_->GetPointerWidget(), nullptr);
    EXPECT_TRUE(Take().empty());

    b_->expectedGestures = {kGestureGrab};
    manager_->BeginFrame();
    // A true result means that the request was accepted, not that the grab has begun: the pointer
    // widget stays null until EndFrame, which first enters B and then starts the grab.
    EXPECT_TRUE(manager_->GrabWidget(b_));
    EXPECT_EQ(manager_->GetPointerWidget(), nullptr) << "taken at the end of the frame";
    manager_->EndFrame();
    EXPECT_EQ(Take(), (Lines{"B enter", "B grab start"}));
    EXPECT_EQ(manager_->GetPointerWidget(), b_);
}

TEST_F(WidgetsInputManagerTest, ListenersThatAreGoneAreDroppedAtTheNextEvent) {
    auto first = MakeListener("L1");
    auto second = MakeListener("L2");
    // Registering the same listener again is not merged. The list now holds L1, L2 and L2, which
    // makes three entries.
    manager_->AddInputListener(second, {});
    EXPECT_EQ(manager_->GetListenerCount(), 3u);
    // Destroying the object and dropping the last local pointer leaves a dead entry in the list.
    // It is still counted until the next event walks the list and removes it, taking the count
    // from 3 to 2.
    first->Destroy();
    first.reset();
    manager_->OnWheel(kOnA, 2.0f, 0);
    EXPECT_EQ(manager_->GetListenerCount(), 2u);
    EXPECT_EQ(Take(), (Lines{"A wheel 2", "L2: wheel A 2", "L2: wheel A 2"})) << "registered twice, told twice";
    // One removal takes away each entry of that listener, so both L2 registrations go and the
    // count falls from 2 to 0.
    manager_->RemoveInputListener(second.get());
    EXPECT_EQ(manager_->GetListenerCount(), 0u);
}

TEST_F(WidgetsInputManagerTest, AReleasedProxyLeavesReleasesButtonsAndCancelsGestures) {
    // Grab without Drag lets a plain left click start the grab here with no recognizer involved.
    // The extra press of button index 2 then leaves a button down, so the reset has a hover, a
    // button and a gesture to undo.
    b_->expectedGestures = {kGestureGrab};
    manager_->OnPointerMove(kOnB, 0);
    manager_->OnPointerDown(kOnB, 0, 0);
    manager_->OnPointerUp(kOnB, 0, 0);
    manager_->OnPointerDown(kOnB, 2, 0);
    Take();
    manager_->Reset();
    // The proxy undoes its state in a fixed order: the leave first, then the release of each
    // button still down (index 2 is logged as 3), then the cancel of the running grab.
    EXPECT_EQ(Take(), (Lines{"B leave", "B button up 3", "B grab cancel"}));
    // Forgetting a widget during a dispatch is ignored; outside one it lets go of it.
    manager_->OnPointerMove(kOnA, 0);
    manager_->BeginFrame();
    manager_->ForgetWidget(a_.get());
    EXPECT_EQ(manager_->GetPointerWidget(), a_);
    manager_->EndFrame();
    // Outside a frame the request coming through the hierarchy hook takes effect at once, and A is
    // told that the pointer left.
    input_->GetHierarchyHook().ForgetObject(*a_);
    EXPECT_EQ(manager_->GetPointerWidget(), nullptr);
    EXPECT_EQ(Take(), (Lines{"A enter", "A leave"}));
}

TEST_F(WidgetsInputManagerTest, TheRecognizersReportsReachTheirTargets) {
    MakeListener("L");
    // The mouse sequence's tap clicks a Drag widget, or toggles the grab of one that also grabs.
    a_->expectedGestures = {kGestureTap, kGestureDrag};
    manager_->OnPointerMove(kOnA, 0);
    // Calls the manager the way a recognizer would, with the mouse's own sequence id. That id
    // selects the widget under the pointer as the target, so no sequence has to be tracked first.
    manager_->OnGestureTap(CWidgetsInputManager::kMouseSequence, kOnA);
    EXPECT_EQ(Take(), (Lines{"A enter", "A click 0", "L: click A 1"}));
    manager_->OnPointerMove(kOnB, 0);
    b_->expectedGestures = {kGestureDrag, kGestureGrab};
    // The expected gestures are read when the pointer enters a widget. B's set was changed while
    // it was already hovered and no press follows, so the pointer goes to A and back to make the
    // manager read it again.
    manager_->OnPointerMove(kOnA, 0);
    manager_->OnPointerMove(kOnB, 0);
    Take();
    // B expects both Drag and Grab, so a tap switches the grab instead of clicking: the first tap
    // starts it and the second ends it, and no click is sent to anyone.
    manager_->OnGestureTap(CWidgetsInputManager::kMouseSequence, kOnB);
    EXPECT_EQ(Take(), Lines{"B grab start"});
    manager_->OnGestureTap(CWidgetsInputManager::kMouseSequence, kOnB);
    EXPECT_EQ(Take(), Lines{"B grab end"});

    // A touch sequence: the began report is stamped and the ending sequence cancels what runs.
    c_->expectedGestures = {kGestureTap, kGestureSimpleTouch};
    manager_->TrackSequence(123, c_);
    EXPECT_TRUE(manager_->IsSequenceTracked(123));
    SGestureEventInfo touch;
    touch.kind = kGestureSimpleTouch;
    touch.state = kGestureBegan;
    // The report is passed by address because the manager writes into it; the source field is
    // filled in during this call.
    manager_->OnGestureBegan(123, &touch);
    EXPECT_EQ(touch.source, 8);
    std::vector<std::shared_ptr<SActiveGesturesInfo>> active;
    manager_->GetActiveGestures(active);
    ASSERT_EQ(active.size(), 2u) << "the sequence targets, then the pointer proxy under the mouse";
    EXPECT_EQ(active[0]->widget, c_);
    EXPECT_EQ(active[0]->kinds, (std::set<std::int32_t>{kGestureSimpleTouch}));
    EXPECT_EQ(active[1]->widget, b_);
    EXPECT_TRUE(active[1]->kinds.empty());
    // The tap arrives while the touch gesture is still running, so C is clicked with button 3 and
    // the listener hears a tap. Ending the sequence afterwards cancels the gesture that had begun
    // and not finished.
    manager_->OnGestureTap(123, kOnC);
    manager_->EndSequence(123);
    EXPECT_FALSE(manager_->IsSequenceTracked(123));
    EXPECT_EQ(Take(), (Lines{"C click 3", "L: tap C", "C touch cancel"}));
}

TEST_F(WidgetsInputManagerTest, AStillPointerHearsOfWidgetsShownAndHiddenUnderIt) {
    // The move goes through the queue rather than straight to the manager because
    // RefreshPointerOver takes no position: it works from the last input position, which the
    // service keeps.
    input_->GetLowLevelInput()->OnPointerMove(kOnA, 0);
    input_->ProcessInput(hierarchy_);
    EXPECT_EQ(Take(), Lines{"A enter"});
    manager_->RefreshPointerOver(0);
    EXPECT_EQ(Take(), Lines{}) << "the same object: nothing to tell";
    // Hiding A changes what lies under the pointer without any move. Only the refresh notices
    // this, and it reports the change just once.
    a_->visible = false;
    manager_->RefreshPointerOver(0);
    EXPECT_EQ(Take(), Lines{"A leave"});
    a_->visible = true;
    manager_->RefreshPointerOver(0);
    EXPECT_EQ(Take(), Lines{"A enter"});
}

TEST_F(WidgetsInputManagerTest, TheFilterDecidesWhatTheHitTestFinds) {
    // The filter is tested through real hit tests, so each HitName below shows both what the rules
    // allow and when stale entries are pruned. The steps build on one another and cannot be
    // reordered.
    CActiveWidgetsFilter& filter = manager_->GetActiveFilter();
    EXPECT_EQ(filter.GetActiveFilterName(), "NO FILTER");
    EXPECT_EQ(HitName(50) + HitName(250), "AC");

    // The nearest class decides.
    filter.AddDeniedClass("CWidget", 1);
    // Both rules match C, which is a CButton and through its parents a CWidget. The allow rule is
    // nearer to C's own class and wins, while A and B meet only the deny rule, giving "--C".
    filter.AddAllowedClass("CButton", 1);
    EXPECT_EQ(HitName(50) + HitName(150) + HitName(250), "--C");
    // An allowed object passes even when its class is denied.
    filter.AddAllowedObject(a_.get(), 1);
    EXPECT_EQ(HitName(50) + HitName(150), "A-");
    filter.RemoveAllEntries();

    // Only the greatest key applies; once it is cleared the next check prunes it.
    filter.AddDeniedClass("CWidget", 3);
    filter.AddDeniedClass("CButton", 10);
    EXPECT_EQ(filter.GetActiveFilterName(), "10");
    EXPECT_EQ(HitName(50) + HitName(250), "A-");
    // Clearing empties the entry but leaves it in place, so the count is still 2. The next hit
    // test drops it and falls back to key 3, whose rule on CWidget stops A as well as the button.
    filter.ClearEntry(10);
    EXPECT_EQ(filter.GetEntryCount(), 2u) << "kept until pruned";
    EXPECT_EQ(HitName(50) + HitName(250), "--");
    EXPECT_EQ(filter.GetActiveFilterName(), "3");
    // An entry with only gesture kinds never restricts: it is pruned at once.
    filter.SetGestureKinds({kGestureTap}, 20);
    EXPECT_EQ(HitName(50), "-");
    EXPECT_EQ(filter.GetEntryCount(), 1u);

    // Force-no-filter lets everything through but the excluded widgets.
    filter.SetForceNoFilter(true);
    // The rule at key 3 still denies CWidget, yet A and B are found, because the force flag
    // bypasses the class rules. The exclusion list is consulted separately and still holds.
    EXPECT_EQ(HitName(50) + HitName(150), "AB");
    filter.ExcludeWidget(a_);
    filter.ExcludeWidget(a_);
    EXPECT_EQ(HitName(50) + HitName(150), "-B");
    filter.IncludeWidget(a_.get());
    EXPECT_EQ(HitName(50), "A") << "one IncludeWidget takes both away";
    // A null widget is refused even while the force flag lets other widgets through.
    EXPECT_FALSE(filter.IsWidgetAllowed(nullptr));
}

TEST_F(WidgetsInputManagerTest, FilterGesturesNarrowsAllButGestureFreeObjects) {
    CActiveWidgetsFilter& filter = manager_->GetActiveFilter();
    std::set<std::int32_t> kinds{kGestureTap, kGestureDrag, kGestureGrab};
    // The set is narrowed in place, and with no entries there is nothing to narrow it by, so all
    // three kinds stay.
    filter.FilterGestures(a_.get(), kinds);
    EXPECT_EQ(kinds.size(), 3u) << "no entries";
    filter.SetGestureKinds({kGestureTap, kGesturePinch}, 5);
    filter.AddGestureFreeObject(b_.get(), 5);
    filter.FilterGestures(a_.get(), kinds);
    // The result is an intersection: {Tap, Drag, Grab} with {Tap, Pinch} leaves Tap. Pinch is not
    // added, since the entry can only take kinds away.
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap}));
    std::set<std::int32_t> free{kGestureDrag};
    filter.FilterGestures(b_.get(), free);
    EXPECT_EQ(free, (std::set<std::int32_t>{kGestureDrag}));
    // The entry has no class or object rule, so a hit test would prune it. It survives here
    // because this case never runs one.
    EXPECT_EQ(filter.GetEntryCount(), 1u) << "FilterGestures does not prune";
}

TEST_F(WidgetsInputManagerTest, TheDebugLinesNameThePointerWidgetAndTheExcludedOnes) {
    // Through the real input road: the service keeps the last input position.
    CLowLevelInput& queue = *input_->GetLowLevelInput();
    queue.OnPointerMove(kOnA, 0);
    queue.OnPointerDown(kOnA, 0, 0);
    input_->ProcessInput(hierarchy_);
    manager_->GetActiveFilter().ExcludeWidget(b_);
    {
        // This widget dies at the end of the block while still on the exclusion list. The filter
        // does not keep it alive, and its line reads "empty ptr" in place of a name.
        auto gone = std::make_shared<CRecordingWidget>();
        gone->SetName("Gone");
        manager_->GetActiveFilter().ExcludeWidget(gone);
    }
    std::vector<std::string> texts;
    for (const SDebugTextLine& line : manager_->GetDebugLines())
        texts.push_back(line.text);
    const std::string a = a_->GetFullPath();
    EXPECT_EQ(texts, (Lines{"Last input pos widget: " + a, "Input filter: NO FILTER",
                            "Input filter used widget: B", "Input filter used widget: empty ptr",
                            "Mouse over: " + a + " 0:0", "Unknown input key code down: " + a}));
    manager_->GetActiveFilter().SetForceNoFilter(true);
    // Even with the force flag on, the filter line names the greatest key. The flag shows only as
    // a suffix and a tint on the excluded widgets' lines.
    manager_->GetActiveFilter().AddDeniedClass("CButton", 7);
    const auto lines = manager_->GetDebugLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "Input filter: 7");
    EXPECT_EQ(lines[2].text, "Input filter used widget: B(force no filter)");
    EXPECT_EQ(lines[2].tint.r, 0.2f);

    // A running gesture is named with its sequence.
    manager_->GetActiveFilter().SetForceNoFilter(false);
    manager_->GetActiveFilter().RemoveAllEntries();
    // B has to come off the exclusion list by hand: RemoveAllEntries deals with the keyed entries,
    // and exclusions are kept apart from them.
    manager_->GetActiveFilter().IncludeWidget(b_.get());
    c_->expectedGestures = {kGestureGrab};
    manager_->TrackSequence(5, c_);
    SGrabGestureEventInfo grab;
    grab.kind = kGestureGrab;
    grab.state = kGestureBegan;
    manager_->OnGestureBegan(5, &grab);
    // The gesture of a tracked sequence is listed after the filter and pointer lines, so it can be
    // read from the back of the list.
    EXPECT_EQ(manager_->GetDebugLines().back().text, "Grab (sequence: 5) gesture on: " + c_->GetFullPath());
}

TEST_F(WidgetsInputManagerTest, DebugLinesGoToTheRendererUnderDebugFlags5) {
    auto renderer = std::make_shared<StubGfxRenderer>();
    core_.renderer = renderer;
    manager_->DrawDebugInfo();
    EXPECT_TRUE(renderer->debugTexts.empty());
    // GetDebugLines builds its lines whether or not the flag is set; the flag only decides if
    // DrawDebugInfo hands them to the renderer. That is why the first draw leaves the renderer
    // empty and the second can be compared line by line.
    SetDebugFlags(5);
    manager_->DrawDebugInfo();
    ClearDebugFlags(5);
    const std::vector<SDebugTextLine> lines = manager_->GetDebugLines();
    ASSERT_EQ(renderer->debugTexts.size(), lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(renderer->debugTexts[k].first, lines[k].text);
        EXPECT_EQ(renderer->debugTexts[k].second.r, lines[k].tint.r);
    }
    core_.renderer.reset();
}

// Window messages through the Win32 input source and the input service to the real manager, with
// the service's hooks installed as the program installs them.
class WidgetInputRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the window is created, because SDL reads this variable when its video
        // system starts. The offscreen driver lets the case run with no display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SetEngineCore(&core_);
        RegisterHierarchyClasses();
        ASSERT_TRUE(InitAllTypes());
        hierarchy_ = CreateHierarchy(false, false);
        window_ = CreateSdlWindow("widget input road", 800, 600, false);
        ASSERT_NE(window_, nullptr);
        input_ = std::make_shared<CNewInput>();
        ASSERT_TRUE(input_->Init(input_));
        // Unlike the manager's own fixture this one installs both hooks, so the hierarchy's
        // notices reach the service as well as its hit test questions.
        SetInputServiceHook(&input_->GetHierarchyHook());
        SetInputTargetHook(&input_->GetTargetHook());
        source_ = Win32LowLevelInputSource::Create(window_);
        ASSERT_NE(source_, nullptr);
        input_->SetSource(source_);
        widget_ = DynamicCast<CRecordingWidget>(hierarchy_->NewObject("A", "CRecordingWidget", nullptr));
        widget_->log = &log_;
    }
    // The hooks are cleared while the service they point into is still alive. The source goes
    // before the window it was created for, and the clock override is removed so that no set time
    // leaks into another case.
    void TearDown() override {
        SetInputTargetHook(nullptr);
        SetInputServiceHook(nullptr);
        source_.reset();
        input_.reset();
        ReleaseCapture();
        if (IsWindow(window_))
            DestroyWindow(window_);
        ClearMillisecondsOverride();
        hierarchy_->Clear();
        hierarchy_.reset();
        SetEngineCore(nullptr);
    }
    // Feeds the messages to the source, each under its own clock value, and then runs the service
    // once. A whole list is thus a single frame, and a gesture that has to unfold over several
    // frames needs several calls.
    void Frame(const std::vector<ScriptStep>& script) {
        for (const ScriptStep& step : script) {
            SetMillisecondsOverride(step.time);
            source_->HandleMessage(window_, step.message, step.wParam, step.lParam);
        }
        input_->ProcessInput(hierarchy_);
    }

    NullEngineCore core_;
    std::shared_ptr<CHierarchy> hierarchy_;
    HWND window_ = nullptr;
    std::shared_ptr<CNewInput> input_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
    std::shared_ptr<CRecordingWidget> widget_;
    Lines log_;
};

TEST_F(WidgetInputRoadTest, AClickInTheWindowClicksTheWidgetUnderIt) {
    // The move, the press and the release are processed in one frame. The release is one pixel to
    // the right, and since A is still under it the click is delivered.
    Frame({Mouse(10, WM_MOUSEMOVE, 40, 40), Mouse(20, WM_LBUTTONDOWN, 40, 40), Mouse(30, WM_LBUTTONUP, 41, 40)});
    // The source moves the pointer to a button's position first, and the service again before the
    // button itself.
    EXPECT_EQ(log_, (Lines{"A enter", "A over 40:40", "A button down 1", "A over 41:40", "A over 41:40",
                           "A button up 1", "A click 0"}));
    // Filtered out, the widget lets the pointer go at the next move.
    log_.clear();
    input_->GetWidgetsInputManager()->GetFilter().AddDeniedClass("CWidget", 1);
    // Adding the rule alone tells A nothing. The next move repeats the hit test, finds no
    // permitted widget at 42:40, and A hears only that the pointer left.
    Frame({Mouse(40, WM_MOUSEMOVE, 42, 40)});
    EXPECT_EQ(log_, Lines{"A leave"});
}

// The whole road with no display: window messages through the source, the queue and the
// service drag A onto B, which takes it.
TEST_F(WidgetInputRoadTest, ADragByWindowMessagesDropsTheWidgetOnTheOneThatAcceptsIt) {
    widget_->expectedGestures = {kGestureTap, kGestureDrag};
    // Puts A where the press lands, so the carried widget starts from the pointer itself.
    widget_->SetPosition(vec2{40.0f, 40.0f});
    auto drop = DynamicCast<CRecordingWidget>(hierarchy_->NewObject("B", "CRecordingWidget", nullptr));
    drop->left = 100.0f;
    drop->right = 200.0f;
    drop->acceptsDrop = true;
    drop->log = &log_;
    Frame({Mouse(1000, WM_MOUSEMOVE, 40, 40), Mouse(1010, WM_LBUTTONDOWN, 40, 40)});
    std::uint32_t time = 1010;
    // Eleven moves of 10 pixels, 16 ms and one frame apart, run from x 50 to 150. B starts at x
    // 100, so the drag begins well before the drop target is reached and ends in its middle.
    for (int x = 50; x <= 150; x += 10) {
        time += 16;
        Frame({ScriptStep{time, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(x, 40), 0}});
    }
    EXPECT_EQ(hierarchy_->HitTest(vec2{40.0f, 40.0f}, false), nullptr) << "A is carried";
    Frame({Mouse(time + 16, WM_LBUTTONUP, 150, 40)});
    Lines gestures;
    for (const std::string& line : log_)
        if (line.find("drag") != std::string::npos || line.find("drop") != std::string::npos)
            gestures.push_back(line);
    ASSERT_FALSE(gestures.empty());
    EXPECT_EQ(gestures.front(), "A drag start");
    EXPECT_NE(std::find(gestures.begin(), gestures.end(), "B drag enter A"), gestures.end())
        << testing::PrintToString(gestures);
    // The carried widget hears the end of its drag before the target hears the drop, so a drop
    // handler finds the drag already closed.
    EXPECT_EQ(Lines(gestures.end() - 2, gestures.end()), (Lines{"A drag end", "B drop A"}));
    EXPECT_TRUE(input_->GetSequences().empty());
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// Touches and left buttons through the service's queue, one frame each.
class GestureSequenceRoadTest : public WidgetsInputManagerTest {
protected:
    // Queues one touch event and runs a frame at once, so each call is fully dispatched before the
    // next. Finger 1 is the only one passed on as the primary touch.
    void Touch(std::int32_t id, const vec2& position, std::int32_t phase) {
        CLowLevelInput& queue = *input_->GetLowLevelInput();
        if (phase == kTouchBegin)
            queue.OnTouchBegin(id, position, id == 1);
        else if (phase == kTouchMove)
            queue.OnTouchMove(id, position, id == 1);
        else
            queue.OnTouchEnd(id, position, id == 1);
        input_->ProcessInput(hierarchy_);
    }
    // Gives the kinds of the recognizers running for a sequence, or an empty set if there is no
    // such sequence. Being a set, it hides both their order and any repeats.
    std::set<std::int32_t> KindsOf(std::int32_t sequence) {
        std::set<std::int32_t> kinds;
        const auto found = input_->GetSequences().find(sequence);
        if (found != input_->GetSequences().end())
            for (const auto& recognizer : found->second->GetRecognizers())
                kinds.insert(recognizer->GetKind());
        return kinds;
    }
};

TEST_F(GestureSequenceRoadTest, TwoFingersShareOneSequenceAimedAtTheFirstFingersWidget) {
    a_->expectedGestures = {kGestureTap, kGesturePinch};
    Touch(1, kOnA, kTouchBegin);
    // The second finger lands on B but joins the sequence that is already running. Both fingers
    // map to 123, and the target and the recognizers stay those of A.
    Touch(2, kOnB, kTouchBegin);
    ASSERT_EQ(input_->GetSequences().size(), 1u);
    EXPECT_EQ(input_->GetSequences().begin()->first, 123);
    EXPECT_EQ(input_->GetTouchSequences(), (std::map<std::int32_t, std::int32_t>{{1, 123}, {2, 123}}));
    EXPECT_EQ(manager_->GetSequenceWidget(123), a_);
    EXPECT_EQ(KindsOf(123), (std::set<std::int32_t>{kGestureTap, kGesturePinch}));
    Touch(1, kOnA, kTouchEnd);
    Touch(2, kOnB, kTouchEnd);
    EXPECT_TRUE(input_->GetSequences().empty()) << "every recognizer finished";
    EXPECT_TRUE(input_->GetTouchSequences().empty());
    EXPECT_FALSE(manager_->IsSequenceTracked(123));
}

TEST_F(GestureSequenceRoadTest, TheMouseHasItsOwnSequenceWithoutTheGrabGesture) {
    a_->expectedGestures = {kGestureTap, kGestureDrag, kGestureGrab};
    input_->GetLowLevelInput()->OnPointerMove(kOnA, 0);
    input_->GetLowLevelInput()->OnPointerDown(kOnA, 0, 0);
    input_->ProcessInput(hierarchy_);
    EXPECT_EQ(input_->GetTouchSequences(), (std::map<std::int32_t, std::int32_t>{{kMouseTouchId, 999}}));
    EXPECT_EQ(manager_->GetSequenceWidget(999), a_);
    // A expects Grab too, but the mouse sequence gets no recognizer for it. With the mouse a grab
    // comes from a tap or a quick stroke, as the timed cases show.
    EXPECT_EQ(KindsOf(999), (std::set<std::int32_t>{kGestureTap, kGestureDrag}));
}

TEST_F(GestureSequenceRoadTest, AGrabGetsASecondDragAndListenerAndFilterKindsShapeTheSet) {
    a_->expectedGestures = {kGestureTap, kGestureGrab};
    auto listener = MakeListener("L");
    manager_->RemoveInputListener(listener.get());
    // The listener is registered again with Flick, a kind that A does not expect. Its appearance
    // in the set below shows that the kinds of widget and listeners are joined.
    manager_->AddInputListener(listener, {kGestureFlick});
    Touch(1, kOnA, kTouchBegin);
    EXPECT_EQ(KindsOf(123), (std::set<std::int32_t>{kGestureTap, kGestureGrab, kGestureFlick, kGestureSecondDrag}));
    // This reference belongs to the running sequence, so it is not used after ResetState has
    // dropped that sequence.
    const auto& recognizers = input_->GetSequences().at(123)->GetRecognizers();
    ASSERT_GE(recognizers.size(), 3u);
    EXPECT_EQ(recognizers[2]->GetKind(), kGestureSecondDrag) << "directly after the grab";
    EXPECT_EQ(input_->GetSequences().at(123)->GetSecondDrag(), recognizers[2]);
    input_->ResetState(false);
    EXPECT_TRUE(input_->GetSequences().empty());

    // An entry with only Tap narrows every later sequence, unless the object is gesture-free.
    manager_->GetFilter().AddAllowedClass("CWidget", 5);
    manager_->GetFilter().SetGestureKinds({kGestureTap}, 5);
    Touch(1, kOnA, kTouchBegin);
    EXPECT_EQ(KindsOf(123), std::set<std::int32_t>{kGestureTap});
    input_->ResetState(false);
    // The entry's {Tap} no longer applies to A, so the new sequence gets back the full set,
    // including the listener's Flick and the second drag that comes with Grab.
    manager_->GetFilter().AddGestureFreeObject(a_.get(), 5);
    Touch(1, kOnA, kTouchBegin);
    EXPECT_EQ(KindsOf(123), (std::set<std::int32_t>{kGestureTap, kGestureGrab, kGestureFlick, kGestureSecondDrag}));
}

TEST_F(GestureSequenceRoadTest, ATouchTapClicksTheTargetWithTheTouchButton) {
    a_->expectedGestures = {kGestureTap};
    Touch(1, kOnA, kTouchBegin);
    Touch(1, kOnA, kTouchEnd);
    const Lines calls = Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "A click 3"), calls.end()) << testing::PrintToString(calls);
    EXPECT_TRUE(input_->GetSequences().empty());
}

// A move or an end for an unknown finger id must not open a sequence, since only a begin chooses a
// target.
TEST_F(GestureSequenceRoadTest, TouchesThatNeverBeganAreIgnored) {
    Touch(7, kOnA, kTouchMove);
    Touch(7, kOnA, kTouchEnd);
    EXPECT_TRUE(input_->GetSequences().empty());
    EXPECT_FALSE(manager_->IsSequenceTracked(123));
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// A's pivot sits where the pointer takes it, so the carried point is the pointer itself.
class MouseDragRoadTest : public GestureSequenceRoadTest {
protected:
    // The position is set after the base SetUp because A is created there.
    void SetUp() override {
        GestureSequenceRoadTest::SetUp();
        a_->SetPosition(kOnA);
    }
    void Frame() { input_->ProcessInput(hierarchy_); }
    CLowLevelInput& Queue() { return *input_->GetLowLevelInput(); }
    std::vector<std::string> Gestures() {
        Lines kept;
        for (const std::string& line : log_)
            if (line.find("drag") != std::string::npos || line.find("drop") != std::string::npos ||
                line.find("click") != std::string::npos)
                kept.push_back(line);
        // The log is emptied only if something was kept. When nothing matches, the lines stay in
        // place so that a failing case can print what did happen.
        if (!kept.empty())
            log_.clear();
        return kept;
    }
};

TEST_F(MouseDragRoadTest, ALeftDragCarriesTheWidgetOntoTheOneUnderItAndDropsIt) {
    a_->expectedGestures = {kGestureTap, kGestureDrag};
    b_->acceptsDrop = true;
    Queue().OnPointerMove(kOnA, 0);
    Queue().OnPointerDown(kOnA, 0, 0);
    Frame();
    // Ten moves, one frame each, take the pointer from A's middle to x 150, the middle of B.
    // Separate frames give the drag recognizer a path to follow instead of one jump.
    for (float x = 60.0f; x <= 150.0f; x += 10.0f) {
        Queue().OnPointerMove(vec2{x, 50.0f}, 0);
        Frame();
    }
    Lines seen = Gestures();
    ASSERT_FALSE(seen.empty()) << testing::PrintToString(log_);
    EXPECT_EQ(seen.front(), "A drag start");
    EXPECT_EQ(HitName(50.0f), "-") << "the dragged widget is kept out of the hit test";
    EXPECT_NE(std::find(seen.begin(), seen.end(), "B drag enter A"), seen.end()) << testing::PrintToString(seen);
    Queue().OnPointerMove(vec2{155.0f, 50.0f}, 0);
    Queue().OnPointerUp(vec2{155.0f, 50.0f}, 0, 0);
    Frame();
    seen = Gestures();
    // There are two "drag over" lines for the one queued move, because the service moves the
    // pointer to the button's position once more before it handles the release.
    EXPECT_EQ(seen, (Lines{"B drag over", "B drag over", "A drag end", "B drop A"}));
    EXPECT_EQ(HitName(50.0f), "A") << "included again";
    EXPECT_TRUE(input_->GetSequences().empty());
    std::vector<std::shared_ptr<SActiveGesturesInfo>> running;
    manager_->GetActiveGestures(running);
    for (const auto& info : running)
        EXPECT_TRUE(info->kinds.empty()) << "only the pointer's hover is left on " << info->widget->GetName();
}

// A piece that could not move when the pointer came over it (it was still travelling) but
// can when pressed: the press asks it again, so it is dragged without leaving and re-entering.
TEST_F(MouseDragRoadTest, APressAsksAgainWhatAHoveredWidgetExpects) {
    // With nothing expected, hovering leaves A with an empty set. If the press relied on what was
    // read at the enter, no drag recognizer would be made.
    a_->expectedGestures = {};
    Queue().OnPointerMove(kOnA, 0);
    Frame();
    a_->expectedGestures = {kGestureTap, kGestureDrag};
    Queue().OnPointerDown(kOnA, 0, 0);
    Frame();
    for (float x = 60.0f; x <= 150.0f; x += 10.0f) {
        Queue().OnPointerMove(vec2{x, 50.0f}, 0);
        Frame();
    }
    const Lines seen = Gestures();
    ASSERT_FALSE(seen.empty()) << testing::PrintToString(log_);
    EXPECT_EQ(seen.front(), "A drag start");
    Queue().OnPointerUp(vec2{150.0f, 50.0f}, 0, 0);
    Frame();
}

TEST_F(MouseDragRoadTest, AResetCancelsARunningDragAndIncludesTheWidgetAgain) {
    a_->expectedGestures = {kGestureTap, kGestureDrag};
    Queue().OnPointerMove(kOnA, 0);
    Queue().OnPointerDown(kOnA, 0, 0);
    Frame();
    for (float x = 60.0f; x <= 150.0f; x += 10.0f) {
        Queue().OnPointerMove(vec2{x, 50.0f}, 0);
        Frame();
    }
    std::vector<std::shared_ptr<SActiveGesturesInfo>> running;
    manager_->GetActiveGestures(running);
    // Only the dragged widget counts as a holder of gestures. B lies under it and hears drag
    // events, but it has no entry of its own.
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0]->widget, a_);
    EXPECT_EQ(running[0]->kinds, std::set<std::int32_t>{kGestureDrag});
    Take();
    manager_->Reset();
    const Lines seen = Gestures();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "A drag cancel"), seen.end()) << testing::PrintToString(seen);
    // The reset also has to close the other side of the drag: B was told of a drag entering, so it
    // must hear it leave, or it would go on behaving as if something hovered over it.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "B drag leave"), seen.end()) << testing::PrintToString(seen);
    EXPECT_EQ(HitName(50.0f), "A");
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// Mouse gestures at set times: the clock is the test's, so speeds are exact.
class TimedMouseRoadTest : public MouseDragRoadTest {
protected:
    void TearDown() override {
        ClearMillisecondsOverride();
        MouseDragRoadTest::TearDown();
    }
    void At(std::uint32_t milliseconds) { SetMillisecondsOverride(milliseconds); }
    // The pointer is moved to the spot before the press, and both events are handled in the same
    // frame.
    void Down(const vec2& at) {
        Queue().OnPointerMove(at, 0);
        Queue().OnPointerDown(at, 0, 0);
        Frame();
    }
    void Move(const vec2& at) {
        Queue().OnPointerMove(at, 0);
        Frame();
    }
    void Up(const vec2& at) {
        Queue().OnPointerUp(at, 0, 0);
        Frame();
    }
    // A press and a release 30 ms apart at one point, in two frames. This is short and still
    // enough to count as a tap.
    void Click(std::uint32_t start, const vec2& at) {
        At(start);
        Down(at);
        At(start + 30);
        Up(at);
    }
    // A 40-pixel stroke from A's middle in 60 ms.
    void QuickStroke(std::uint32_t start) {
        At(start);
        Down(kOnA);
        for (int step = 1; step <= 4; ++step) {
            At(start + 10u * static_cast<std::uint32_t>(step));
            Move(vec2{kOnA.x + 10.0f * static_cast<float>(step), kOnA.y});
        }
        At(start + 60);
        Up(vec2{kOnA.x + 40.0f, kOnA.y});
    }
    // Keeps the gesture, click and tap lines and empties the whole log, even when nothing matches.
    // Hover and button lines are lost, so a case that needs them has to call Take instead.
    Lines Grabs() {
        Lines kept;
        for (const std::string& line : Take())
            if (line.find("grab") != std::string::npos || line.find("drag") != std::string::npos ||
                line.find("click") != std::string::npos || line.find("tap") != std::string::npos)
                kept.push_back(line);
        return kept;
    }
    bool GrabRunning() {
        std::vector<std::shared_ptr<SActiveGesturesInfo>> running;
        manager_->GetActiveGestures(running);
        for (const auto& info : running)
            if (info->kinds.count(kGestureGrab) != 0)
                return true;
        return false;
    }
};

TEST_F(TimedMouseRoadTest, AQuickStrokeOnADragAndGrabWidgetBecomesAFastGrabUntilTheNextClick) {
    a_->expectedGestures = {kGestureTap, kGestureDrag, kGestureGrab};
    QuickStroke(1000);
    // The stroke first looks like a drag, and only the release shows that it was a quick one. The
    // drag is therefore cancelled, not ended, and the grab takes over the widget.
    EXPECT_EQ(Grabs(), (Lines{"A drag start", "A drag cancel", "A fast grab start"}));
    EXPECT_TRUE(GrabRunning());
    EXPECT_EQ(HitName(kOnA.x), "-") << "a grabbed widget stays out of the hit test";
    Move(vec2{300.0f, 50.0f});
    // The click is far from A's place, but the grabbed widget holds the pointer, so the click puts
    // it down.
    Click(2000, vec2{300.0f, 50.0f});
    const Lines seen = Grabs();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "A grab end");
    EXPECT_FALSE(GrabRunning());
}

TEST_F(TimedMouseRoadTest, FastGrabNeedsAQuickShortStrokeAndItsOptionBit) {
    struct Row {
        const char* name;
        std::int32_t gestureMode;
        std::uint32_t strokeEnd;
        float strokeLength;
        bool fastGrab;
    };
    // Each row changes one thing against the first: the option, the duration (200 ms in place of
    // 60) or the length (320 pixels in place of 40). A failing row then points to the condition
    // that broke.
    for (const Row row : {Row{"quick and short", 0, 60, 40.0f, true}, Row{"switched off", 1, 60, 40.0f, false},
                          Row{"too slow", 0, 200, 40.0f, false}, Row{"too long", 0, 60, 320.0f, false}}) {
        SCOPED_TRACE(row.name);
        // The first row leaves a grab running, so gestures, sequences and log are cleared before
        // each row. Without this the next press would end that grab instead of starting a stroke.
        manager_->Reset();
        input_->ResetState(false);
        Take();
        a_->expectedGestures = {kGestureTap, kGestureDrag, kGestureGrab};
        a_->gestureMode = row.gestureMode;
        At(5000);
        Down(kOnA);
        for (int step = 1; step <= 4; ++step) {
            // The moves fall at fifths of the stroke and the release at its end. For 60 ms that is
            // 12, 24, 36 and 48, then 60; for 200 ms it is 40, 80, 120 and 160, then 200.
            At(5000 + row.strokeEnd * static_cast<std::uint32_t>(step) / 5u);
            Move(vec2{kOnA.x + row.strokeLength * static_cast<float>(step) / 4.0f, kOnA.y});
        }
        At(5000 + row.strokeEnd);
        Up(vec2{kOnA.x + row.strokeLength, kOnA.y});
        const Lines seen = Grabs();
        EXPECT_EQ(std::find(seen.begin(), seen.end(), "A fast grab start") != seen.end(), row.fastGrab)
            << testing::PrintToString(seen);
        // The two outcomes exclude each other: a stroke that does not become a fast grab finishes
        // as an ordinary drag with an end line.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), "A drag end") != seen.end(), !row.fastGrab)
            << testing::PrintToString(seen);
        EXPECT_EQ(GrabRunning(), row.fastGrab);
    }
}

TEST_F(TimedMouseRoadTest, MouseTapsClickDragWidgetsAndGrabGrabWidgetsTouchTapsReachEveryListener) {
    auto listener = MakeListener("L");
    a_->expectedGestures = {kGestureTap, kGestureDrag};
    Click(1000, kOnA);
    Lines seen = Grabs();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "A click 0"), seen.end()) << testing::PrintToString(seen);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "L: click A 1"), seen.end())
        << testing::PrintToString(seen);

    // A grab widget is picked up by a click and put down by the next.
    b_->expectedGestures = {kGestureTap, kGestureDrag, kGestureGrab};
    Click(2000, kOnB);
    // The exact match matters: the listener is still registered, so a stray "L: click B 1" would
    // show up here. A tap that picks a widget up is not also a click.
    EXPECT_EQ(Grabs(), Lines{"B grab start"});
    EXPECT_TRUE(GrabRunning());
    Click(3000, kOnB);
    seen = Grabs();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "B grab end");
    EXPECT_FALSE(GrabRunning());
    // Put down, B is back in the hit test and can be picked up again.
    EXPECT_EQ(HitName(kOnB.x), "B");
    Click(3400, kOnB);
    EXPECT_EQ(Grabs(), Lines{"B grab start"});
    Click(3800, kOnB);
    EXPECT_EQ(Grabs().front(), "B grab end");

    // A touch tap clicks with the touch button and tells the sequence's listeners.
    manager_->RemoveInputListener(listener.get());
    // Registering with Tap puts the listener on the sequence's own list, which is where a touch
    // tap is reported.
    manager_->AddInputListener(listener, {kGestureTap});
    c_->expectedGestures = {kGestureTap};
    Touch(1, kOnC, kTouchBegin);
    Touch(1, kOnC, kTouchEnd);
    seen = Grabs();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "C click 3"), seen.end()) << testing::PrintToString(seen);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "L: tap C"), seen.end()) << testing::PrintToString(seen);
}

TEST_F(TimedMouseRoadTest, AGrabsEndKeepsItWhenAskedAndACancelledGrabLetsTheWidgetBack) {
    a_->expectedGestures = {kGestureTap, kGestureDrag, kGestureGrab};
    a_->keepGrabbing = true;
    Click(1000, kOnA);
    Click(2000, kOnA);
    // The second click does reach the end handler, and the handler asks to keep the widget. The
    // end line therefore does not prove that the grab stopped, and GrabRunning has to be asked as
    // well.
    EXPECT_EQ(Grabs(), (Lines{"A grab start", "A grab end"}));
    EXPECT_TRUE(GrabRunning()) << "the handler kept the grab";
    a_->keepGrabbing = false;
    Click(3000, kOnA);
    EXPECT_EQ(Grabs(), Lines{"A grab end"});
    EXPECT_FALSE(GrabRunning());
    EXPECT_EQ(HitName(kOnA.x), "A") << "put down, it can be hit again";

    // A cancelled grab always restores the group and lets the widget back into the hit test.
    c_->expectedGestures = {kGestureTap, kGestureDrag, kGestureGrab};
    Click(4000, kOnC);
    ASSERT_TRUE(GrabRunning());
    EXPECT_EQ(HitName(kOnC.x), "-");
    Take();
    // A reset is not a question to the widget: C gets a cancel instead of an end, and it must
    // become hittable again just as after a normal release.
    manager_->Reset();
    EXPECT_EQ(Grabs(), Lines{"C grab cancel"});
    EXPECT_EQ(HitName(kOnC.x), "C");
}

TEST_F(TimedMouseRoadTest, ForgettingADraggedWidgetEndsItsSequence) {
    a_->expectedGestures = {kGestureTap, kGestureDrag};
    At(1000);
    Down(kOnA);
    for (int step = 1; step <= 6; ++step) {
        At(1000 + 20u * static_cast<std::uint32_t>(step));
        Move(vec2{kOnA.x + 15.0f * static_cast<float>(step), kOnA.y});
    }
    ASSERT_TRUE(manager_->IsSequenceTracked(999));
    // Forgetting the dragged widget does not promise that its sequence is gone at once. The next
    // frame ends it, which is why a move comes before the check, and the later release finds
    // nothing to finish.
    manager_->ForgetWidget(a_.get());
    Move(vec2{200.0f, 50.0f});
    EXPECT_FALSE(manager_->IsSequenceTracked(999));
    Up(vec2{200.0f, 50.0f});
    EXPECT_TRUE(input_->GetSequences().empty());
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// Taps, drags and two-finger pinches by the mouse and by touch, with timings and paths drawn
// from a seeded generator: whatever the mix, every sequence ends, every proxy goes idle and
// nothing is left out of the hit test.
TEST_F(TimedMouseRoadTest, RandomisedGestureScriptsAlwaysEndClean) {
    a_->expectedGestures = {kGestureTap, kGestureDrag, kGesturePinch, kGestureRotation};
    b_->expectedGestures = {kGestureTap, kGestureDrag, kGestureFlick};
    c_->expectedGestures = {kGestureTap, kGesturePress, kGestureFourTap};
    // The fixed seed makes each run identical, so the trial number in a failure message is enough
    // to reach the same script again.
    std::uint32_t seed = 20261217u;
    // A linear congruential generator that relies on unsigned wrap-around. The low bits of such a
    // generator repeat quickly, so the lowest 8 are dropped before the remainder is taken. The
    // range must not be zero.
    const auto next = [&seed](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    // Points fall in x 0..319 and y 0..109. A to C cover only x 0..300, so some scripts begin on
    // no widget at all. The braces fix the order of the two draws, which keeps the scripts the
    // same on every compiler.
    const auto somewhere = [&next]() {
        return vec2{static_cast<float>(next(320)), static_cast<float>(next(110))};
    };
    std::uint32_t now = 1000;
    // Steps the clock by 1 to 60 ms three times out of four and by 1 to 700 ms otherwise, so that
    // quick strokes, slow drags and long holds all occur. It always advances by at least 1 ms.
    const auto later = [&]() {
        now += 1 + next(next(4) == 0 ? 700 : 60);
        At(now);
    };
    for (int trial = 0; trial < 10000; ++trial) {
        b_->acceptsDrop = next(2) == 0;
        // Of the five values, 0 and 1 give a mouse script, 2 and 3 a one-finger script and 4 a
        // two-finger script.
        const std::uint32_t kind = next(5);
        const int steps = static_cast<int>(next(8));
        vec2 at = somewhere();
        if (kind <= 1) {
            // The mouse: a press, some moves and a release.
            later();
            Down(at);
            for (int step = 0; step < steps; ++step) {
                later();
                // Each move shifts the pointer by -40..40 across and -10..10 down, so it may
                // wander from one widget to another or off all of them.
                at = vec2{at.x + static_cast<float>(next(81)) - 40.0f, at.y + static_cast<float>(next(21)) - 10.0f};
                Move(at);
            }
            later();
            Up(at);
        } else {
            // One or two fingers, lifted in either order.
            const bool two = kind == 4;
            vec2 second = somewhere();
            later();
            Touch(1, at, kTouchBegin);
            if (two) {
                later();
                Touch(2, second, kTouchBegin);
            }
            for (int step = 0; step < steps; ++step) {
                later();
                at = vec2{at.x + static_cast<float>(next(61)) - 30.0f, at.y};
                Touch(1, at, kTouchMove);
                if (two) {
                    // The second finger draws its own offset of -30..30 at the same clock value as
                    // the first, so the fingers close in, spread or pass each other.
                    second = vec2{second.x - static_cast<float>(next(61)) + 30.0f, second.y};
                    Touch(2, second, kTouchMove);
                }
            }
            const bool secondFirst = two && next(2) == 0;
            later();
            if (secondFirst)
                Touch(2, second, kTouchEnd);
            Touch(1, at, kTouchEnd);
            if (two && !secondFirst)
                Touch(2, second, kTouchEnd);
        }
        // Quiet frames let waiting recognizers time out.
        for (int quiet = 0; quiet < 2; ++quiet) {
            now += 1000;
            At(now);
            Frame();
        }
        ASSERT_TRUE(input_->GetSequences().empty()) << "trial " << trial;
        ASSERT_TRUE(input_->GetTouchSequences().empty()) << "trial " << trial;
        std::vector<std::shared_ptr<SActiveGesturesInfo>> running;
        manager_->GetActiveGestures(running);
        // A hovered widget may still be listed, which is fine as long as no gesture kind is
        // running on it.
        for (const auto& info : running)
            ASSERT_TRUE(info->kinds.empty()) << "trial " << trial << ": " << info->widget->GetName();
        // A drag or a grab takes its widget out of the hit test, so a missing letter shows that
        // one of them was not undone. A, B and C are probed at x 50, 150 and 250.
        ASSERT_EQ(HitName(kOnA.x) + HitName(kOnB.x) + HitName(kOnC.x), "ABC") << "trial " << trial;
        log_.clear();
    }
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

std::vector<std::string> TextsOf(const std::vector<SDebugTextLine>& lines) {
    std::vector<std::string> texts;
    for (const SDebugTextLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

// A carried widget and its 2D children draw in group 13, unless the start handler asks for no
// group; the debug lines name the running gestures exactly.
TEST_F(TimedMouseRoadTest, ACarriedWidgetDrawsInTheCarriedGroupWithItsChildrenAndTheDebugLinesNameIt) {
    auto child = DynamicCast<CHierarchyObject2D>(hierarchy_->NewObject("Shadow", "CHierarchyObject2D", a_));
    ASSERT_TRUE(child);
    a_->expectedGestures = {kGestureTap, kGestureDrag};
    b_->acceptsDrop = true;
    // Starts both objects in group 4, so the 13 seen during the drag can only come from the drag
    // itself.
    a_->SetGfxParamInSubtree(4);
    At(1000);
    Down(kOnA);
    // Six moves of 15 pixels, 40 ms apart, take the pointer from x 50 to 140, which is over B. The
    // pace and the length keep this an ordinary drag, and it is still running when the groups are
    // read.
    for (int step = 1; step <= 6; ++step) {
        At(1000 + 40u * static_cast<std::uint32_t>(step));
        Move(vec2{kOnA.x + 15.0f * static_cast<float>(step), kOnA.y});
    }
    EXPECT_EQ(a_->GetGfxParam(), 13);
    EXPECT_EQ(child->GetGfxParam(), 13);
    const std::vector<std::string> lines = TextsOf(manager_->GetDebugLines());
    const auto holder = std::find(lines.begin(), lines.end(), "Drag (sequence: 999) gesture on: " + a_->GetFullPath());
    ASSERT_NE(holder, lines.end()) << testing::PrintToString(lines);
    // The drop target under the carried widget follows its holder's lines.
    const auto nested = std::find_if(holder, lines.end(), [this](const std::string& line) {
        return line.rfind("Drag over: " + b_->GetFullPath(), 0) == 0;
    });
    EXPECT_NE(nested, lines.end()) << testing::PrintToString(lines);
    At(1400);
    Up(vec2{kOnA.x + 90.0f, kOnA.y});

    // A start handler that sets a negative group keeps the object's own (the end of a drag
    // leaves the group to the widget's own handler).
    a_->SetGfxParamInSubtree(4);
    a_->dragRenderGroup = -1;
    At(3000);
    Down(kOnA);
    for (int step = 1; step <= 6; ++step) {
        At(3000 + 40u * static_cast<std::uint32_t>(step));
        Move(vec2{kOnA.x + 15.0f * static_cast<float>(step), kOnA.y});
    }
    EXPECT_EQ(a_->GetGfxParam(), 4);
    EXPECT_EQ(child->GetGfxParam(), 4);
    At(3400);
    Up(vec2{kOnA.x + 90.0f, kOnA.y});
}

TEST_F(TimedMouseRoadTest, AFastGrabIsNamedInTheDebugLines) {
    a_->expectedGestures = {kGestureTap, kGestureDrag, kGestureGrab};
    QuickStroke(1000);
    // The lines are read while the grab is still running after the release. They name it with the
    // mouse's sequence id and in a form of its own, distinct from the plain "Grab".
    const std::vector<std::string> lines = TextsOf(manager_->GetDebugLines());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Grab-fast (sequence: 999) gesture on: " + a_->GetFullPath()),
              lines.end())
        << testing::PrintToString(lines);
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// Two fingers apart and turning on A: the pinch starts from A's scale, the rotation from its
// absolute rotation.
TEST_F(TimedMouseRoadTest, PinchAndRotationStartFromTheWidgetsScaleAndRotation) {
    a_->expectedGestures = {kGesturePinch, kGestureRotation};
    a_->SetScale(vec2{2.0f, 1.5f});
    a_->SetRotation(0.5f);
    At(1000);
    Touch(1, vec2{40.0f, 50.0f}, kTouchBegin);
    Touch(2, vec2{60.0f, 50.0f}, kTouchBegin);
    for (int step = 1; step <= 8; ++step) {
        At(1000 + 30u * static_cast<std::uint32_t>(step));
        // The fingers sit opposite each other around A's centre. The half-distance grows from 10
        // to 42 and the angle from 0 to 0.64 radians over eight steps, enough for both recognizers
        // to start while the midpoint stays at 50:50.
        const float spread = 10.0f + 4.0f * static_cast<float>(step);
        const float turn = 0.08f * static_cast<float>(step);
        Touch(1, vec2{50.0f - spread * std::cos(turn), 50.0f - spread * std::sin(turn)}, kTouchMove);
        Touch(2, vec2{50.0f + spread * std::cos(turn), 50.0f + spread * std::sin(turn)}, kTouchMove);
    }
    const Lines seen = Take();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "A zoom start from 2:1.5"), seen.end()) << testing::PrintToString(seen);
    // The rotation of 0.5 set above is logged as 50, while the scale appears as it was set, 2:1.5.
    // Both lines show that the gestures start from the widget's state and not from zero or one.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "A rotate start from 50"), seen.end()) << testing::PrintToString(seen);
    // Both fingers are lifted after the checks, so no touch sequence is still open when the
    // fixture is taken down.
    Touch(1, vec2{0.0f, 50.0f}, kTouchEnd);
    Touch(2, vec2{100.0f, 50.0f}, kTouchEnd);
}

} // namespace
} // namespace Velto::Test
