// Tutorial steps over the real input road: a step finished unseen while tutorials are off, a
// compulsory one shown, a step that waits out a scene switch; filter level 10 admitting only
// the targets, the step's own widgets and the skip button; "OnClickTarget" by resolved index;
// closing with and without finishing (zoom, events, the skip button let go); skipping by a
// check box and by a button; the gesture steps' pinch table, free gestures and dialog block;
// the miss-tap step; two steps one after the other; old target and gesture names in XML; and
// the finished flag in the saved form.
#include "game/hud/tutorial_object.h"

#include "support/event_reporter_double.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "input/gesture_event_info.h"
#include "input/widgets_input_manager.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_system.h"
#include "scene/base_scene_2d.h"
#include "scene/zooming_rectangle.h"
#include "scripting/condition.h"
#include "support/game_kit.h"
#include "support/input_road.h"
#include "support/object_round_trip.h"
#include "support/test_support.h"
#include "widgets/button.h"
#include "widgets/checkbox.h"


namespace Velto::Test {

// A condition the test turns on and off.
class CTutorialTestCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // No member is registered, so the flag below is unknown to reflection and is set from C++
    // only.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Check() override { return holds; }
    // Off by default: a condition made without further setting holds its step back.
    bool holds = false;
};

// A widget that stands for another, as a slot holding an item does.
class CTutorialDelegatingWidget : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // An empty delegate means that the widget stands for itself.
    bool HasDelegateWidget() const override { return delegate != nullptr; }
    std::shared_ptr<CWidget> GetDelegateWidget() const override { return delegate; }
    std::shared_ptr<CWidget> delegate;
};

// These lines stand in for the bodies of StaticClassInfo and GetClassTypeInfo, which the two
// classes above only declare.
VELTO_RTTI_CLASS(CTutorialTestCondition, CCondition, "CTutorialTestCondition", 0);
VELTO_RTTI_CLASS(CTutorialDelegatingWidget, CWidget, "CTutorialDelegatingWidget", 0);

namespace {

// Records skip reports and leaves every other event to the null reporter it derives from.
class RecordingSkips final : public Test::NullEventReporter {
public:
    void ReportSkipTutorial(const char* path) override { reports.push_back("skiptutorial " + Test::PathText(path)); }
    std::vector<std::string> reports;
};

// Runs steps through the real widgets input manager, with an active profile that holds the
// tutorial setting and a reporter that records skips. Objects log their events by name, and
// TakeLog gives back what has been logged, so the tests compare whole sequences and catch extra
// events as well as absent ones.
class TutorialObjectTest : public GameKit {
protected:
    void SetUp() override {
        // Asking for the class information brings both test classes into being for reflection
        // before any object of them is made.
        CTutorialTestCondition::StaticClassInfo();
        CTutorialDelegatingWidget::StaticClassInfo();
        GameKit::SetUp();
        // The core gets the profile manager and the reporter before the road opens and before any
        // step runs.
        core.profiles = profiles;
        core.eventReporter = reporter;
        profile = CreateProfileObject(profiles);
        profile->SetName("Ann");
        profiles->SetActiveProfile(profile);
        // An ASSERT that fails inside Open returns from Open only. This wrapper ends SetUp as
        // well, so nothing goes on with a road that is half open.
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy));
        // The concrete type is needed for the filter calls that the tests make.
        manager = std::dynamic_pointer_cast<CWidgetsInputManager>(road.input()->GetWidgetsInputManager());
        ASSERT_TRUE(manager);
    }
    void TearDown() override {
        // The shown step is static state that outlives the fixture. Steps show one at a time, so
        // one left here could keep the next test's step from showing.
        CProject::SetShownTutorial(nullptr);
        // The road is closed while the hierarchy it was opened on still exists, which means before
        // the kit's own TearDown.
        road.Close(hierarchy.get());
        core.profiles.reset();
        core.eventReporter.reset();
        GameKit::TearDown();
    }

    // Boxes are 60 by 40, so a click at the position plus (30, 20) lands inside: (130, 120) for a
    // box at (100, 100). Each logs its own click under its name, which tells it apart from the
    // step's "OnClickTarget" events.
    std::shared_ptr<CWidget> Box(const std::string& name, float x, float y,
                                 const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto widget = Make<CWidget>(name, parent);
        widget->SetPosition({x, y});
        widget->SetWidth(60.0f);
        widget->SetHeight(40.0f);
        LogEvent(widget, "OnClick")->label = name + " clicked";
        return widget;
    }
    // A hidden step with a condition that holds when asked.
    std::shared_ptr<CTutorialObject> Step(const std::string& name, bool holds = true) {
        return StepOf<CTutorialObject>(name, holds);
    }
    // Makes a step of the given class that is loaded, hidden and fully transparent, so that the
    // next frame can decide whether to show it. It logs the step's events and all eight target
    // events, whether or not there are that many targets.
    template <class T>
    std::shared_ptr<T> StepOf(const std::string& name, bool holds = true) {
        auto step = Make<T>(name);
        step->OnLoaded();
        step->Hide();
        step->SetAlpha(0.0f);
        // An eighth of a second is 8 frames of 1/64 second, so the tests' runs of 10 or 12 frames
        // outlast a fade.
        step->fadeTime = 0.125f;
        // Nothing else hands the condition to the step: it belongs to it as a child with this
        // name. The fixture remembers only the newest one, so after a second step is made,
        // "condition" no longer refers to the first.
        condition = Make<CTutorialTestCondition>("Activate Conditions_Flag", step);
        condition->holds = holds;
        for (const char* event : {"OnShow", "OnHide", "OnCommit", "OnRollBack"})
            LogEvent(step, event);
        // Event numbers start at 1, while indexes into the list of targets start at 0.
        for (int i = 1; i <= 8; ++i)
            LogEvent(step, "OnClickTarget" + std::to_string(i));
        return step;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            road.Frame(hierarchy, kFrameTime);
    }
    // Move, press and release each get a frame of their own, as they would from a real pointer,
    // and two frames follow the release before the caller looks at the log.
    void Click(int x, int y) {
        ASSERT_TRUE(road.Move(x, y));
        Frames(1);
        ASSERT_TRUE(road.Press(x, y));
        Frames(1);
        ASSERT_TRUE(road.Release(x, y));
        Frames(2);
    }
    IActiveWidgetsFilter& Filter() { return manager->GetFilter(); }

    // These are made with the fixture, so they already exist when SetUp hands them to the core.
    std::shared_ptr<CProfileManager> profiles = std::make_shared<CProfileManager>();
    std::shared_ptr<CProfile> profile;
    std::shared_ptr<RecordingSkips> reporter = std::make_shared<RecordingSkips>();
    InputRoad road;
    std::shared_ptr<CWidgetsInputManager> manager;
    std::shared_ptr<CTutorialTestCondition> condition;
};

TEST_F(TutorialObjectTest, WithTutorialsOffAStepIsFinishedUnseenAndACompulsoryOneShows) {
    profile->SetTutorialEnabled(false);
    // The condition starts off, which shows that turned-off tutorials alone do not finish a step:
    // its conditions must hold first.
    const auto step = Step("Step", false);
    Frames(3);
    EXPECT_FALSE(step->tutorialFinished) << "the conditions do not hold yet";
    condition->holds = true;
    Frames(1);
    EXPECT_TRUE(step->tutorialFinished);
    EXPECT_FALSE(step->IsShown());
    Frames(10);
    EXPECT_FALSE(step->IsShown()) << "a finished step never fades in";
    // Finishing unseen is silent: neither "OnShow" nor "OnCommit" has run.
    EXPECT_EQ(TakeLog(), GameKitLog{});

    const auto compulsory = Step("Compulsory");
    // Set before any frame has run, so the step is already compulsory when its condition is first
    // looked at.
    compulsory->compulsory = true;
    Frames(1);
    EXPECT_TRUE(compulsory->IsShown());
    EXPECT_FALSE(compulsory->tutorialFinished);
    EXPECT_EQ(CProject::GetShownTutorial(), compulsory);
    EXPECT_EQ(TakeLog(), GameKitLog{"OnShow"});
}

TEST_F(TutorialObjectTest, AStepWaitsWhileASceneSwitchIsPendingAndShowsAfter) {
    // The condition holds from the start, so the pending switch is the only thing that keeps the
    // step back.
    owner->switchPending = true;
    const auto step = Step("Step");
    Frames(5);
    EXPECT_FALSE(step->tutorialFinished) << "not lost during the fade";
    EXPECT_FALSE(step->IsShown());
    owner->switchPending = false;
    Frames(1);
    EXPECT_TRUE(step->IsShown());
    Frames(10);
    EXPECT_FLOAT_EQ(step->GetColor().a, 1.0f) << "faded in";
    EXPECT_FALSE(step->tutorialFinished);
}

TEST_F(TutorialObjectTest, LevelTenAdmitsTheTargetsTheStepsWidgetsAndTheSkipButtonOnly) {
    const auto a = Box("A", 100, 100);
    const auto c = Box("C", 300, 100);
    const auto other = Box("Other", 500, 100);
    const auto step = Step("Step", false);
    const auto text = Box("Text", 100, 300, step);
    const auto skip = Make<CCheckbox>("Skip", step);
    const auto missing = Make<CWidget>("Missing");
    // The middle entry is about to be deleted. A and C then count as targets 1 and 2, although C
    // is the third entry.
    step->targets = {a, missing, c};
    step->skipButton = skip;
    // Deleted before the step shows, so the list has a dead entry when the filter and the click
    // handling come to use it.
    hierarchy->DeleteObjectByGuid(missing->GetGuid());
    EXPECT_TRUE(Filter().IsWidgetAllowed(other.get())) << "no filter before the step shows";

    condition->holds = true;
    Frames(1);
    ASSERT_TRUE(step->IsShown());
    Frames(10);
    // The active filter's name is its level written as text.
    EXPECT_EQ(Filter().GetActiveFilterName(), "10");
    for (const auto& [widget, admitted] : {std::pair{a, true}, {c, true}, {text, true},
                                           {std::static_pointer_cast<CWidget>(skip), true},
                                           {std::static_pointer_cast<CWidget>(step), true}, {other, false}})
        EXPECT_EQ(Filter().IsWidgetAllowed(widget.get()), admitted) << widget->GetName();
    // The skip button takes every gesture; the targets only those of the level.
    std::set<std::int32_t> kinds{kGestureTap, kGestureDrag, kGesturePinch};
    // The set is edited in place: kinds that the filter refuses are taken out, and here all three
    // stay.
    manager->GetActiveFilter().FilterGestures(skip.get(), kinds);
    EXPECT_EQ(kinds.size(), 3u);
    (void)TakeLog();

    // The middle of "Other", which the filter does not admit.
    Click(530, 120);
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "a click beside the targets reaches nothing";
    Click(330, 120);
    // The step's event comes before the widget's own click, an order that actions on the two can
    // depend on.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnClickTarget2", "C clicked"})) << "the unresolved B is not counted";
    Click(130, 120);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnClickTarget1", "A clicked"}));
    EXPECT_TRUE(step->IsShown()) << "the step leaves closing to its actions";
}

TEST_F(TutorialObjectTest, OnlyTheFirstEightTargetsRunActionsAndADelegateStandsInForItsTarget) {
    const auto step = Step("Step", false);
    std::vector<std::shared_ptr<CWidget>> widgets;
    // Boxes start 70 apart and are 60 wide, so they do not overlap.
    for (int i = 0; i < 9; ++i) {
        widgets.push_back(Box("T" + std::to_string(i + 1), 10.0f + 70.0f * static_cast<float>(i), 10.0f));
        step->targets.push_back(widgets.back());
    }
    (void)TakeLog();
    // Called directly, without frames or input, so the step need not be shown for the index to be
    // worked out.
    step->TargetClicked(widgets[8]);
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "a ninth target runs nothing";
    step->TargetClicked(widgets[7]);
    EXPECT_EQ(TakeLog(), GameKitLog{"OnClickTarget8"});

    const auto held = Box("Held", 400, 400);
    const auto slot = Make<CTutorialDelegatingWidget>("Slot");
    slot->delegate = held;
    step->targets = {slot};
    // The widget held takes the place of the slot itself, so a click on it is looked up among the
    // targets under the slot's number.
    EXPECT_EQ(step->CollectTargets(), std::vector<std::shared_ptr<CWidget>>{held});
    step->TargetClicked(held);
    EXPECT_EQ(TakeLog(), GameKitLog{"OnClickTarget1"});
}

TEST_F(TutorialObjectTest, ARollbackKeepsTheZoomAndACommitResetsItAndLetsGoOfTheSkipButton) {
    const auto scene = Make<CBaseScene2D>("Scene");
    // The rectangle is a child of the scene, and showing the step is what makes it the scene's
    // zooming rectangle.
    const auto rectangle = Make<CZoomingRectangle>("Rectangle", scene);
    const auto target = Box("Target", 100, 100);
    const auto step = Step("Step");
    const auto skip = Make<CButton>("Skip", step);
    step->targets = {target};
    step->skipButton = skip;
    step->zoomingRectangle = rectangle;
    Frames(1);
    ASSERT_TRUE(step->IsShown());
    EXPECT_EQ(scene->GetZoomingRectangle(), rectangle);
    EXPECT_EQ(TakeLog(), GameKitLog{"OnShow"});

    // The condition stays on, so after the fade out the step is free to show again within these 12
    // frames.
    step->Close(false);
    Frames(12);
    EXPECT_TRUE(step->IsShown()) << "its conditions still hold: it shows again";
    EXPECT_EQ(scene->GetZoomingRectangle(), rectangle) << "a rollback leaves the scene zoomed";
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnHide", "OnRollBack", "OnShow"})) << "and the step waits again";
    EXPECT_EQ(Filter().GetActiveFilterName(), "10");

    // The same condition still holds, but a finished step does not come back. This separates a
    // commit from the rollback above.
    step->Close(true);
    Frames(12);
    EXPECT_TRUE(step->tutorialFinished);
    EXPECT_EQ(scene->GetZoomingRectangle(), nullptr);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnHide", "OnCommit"}));
    EXPECT_EQ(Filter().GetActiveFilterName(), "NO FILTER");
    EXPECT_EQ(CProject::GetShownTutorial(), nullptr);
    // MouseClick goes straight to the widget, past the filter and the input manager. Silence here
    // therefore means that the step has let go of its handlers, not that input was held back.
    skip->MouseClick(0, {0.0f, 0.0f});
    target->MouseClick(0, {0.0f, 0.0f});
    // Only the widget's own event is left; "OnClickTarget1" no longer runs.
    EXPECT_EQ(TakeLog(), GameKitLog{"Target clicked"});
    EXPECT_EQ(reporter->reports, std::vector<std::string>{}) << "the skip button no longer skips";
    EXPECT_TRUE(profile->IsTutorialEnabled());
}

TEST_F(TutorialObjectTest, ACheckBoxSkipTogglesTheSettingAndAButtonSkipClosesTheStep) {
    const auto step = Step("Step");
    const auto box = Make<CCheckbox>("Don't show", step);
    step->skipButton = box;
    Frames(12);
    ASSERT_TRUE(step->IsShown());
    // Checking the box turns tutorials off, and clearing it turns them on again.
    box->MouseClick(0, {0.0f, 0.0f});
    ASSERT_TRUE(box->IsChecked());
    EXPECT_FALSE(profile->IsTutorialEnabled());
    box->MouseClick(0, {0.0f, 0.0f});
    EXPECT_TRUE(profile->IsTutorialEnabled());
    Frames(12);
    EXPECT_TRUE(step->IsShown()) << "a check box keeps the step";
    // Each click is reported, including the one that turns tutorials back on.
    EXPECT_EQ(reporter->reports, (std::vector<std::string>{"skiptutorial " + step->GetFullPath(),
                                                           "skiptutorial " + step->GetFullPath()}));
    reporter->reports.clear();
    // The first step has to go before the second can show, and the setting is on again after the
    // two clicks.
    step->Close(true);
    Frames(12);

    const auto second = Step("Second");
    const auto button = Make<CButton>("Skip", second);
    second->skipButton = button;
    Frames(12);
    ASSERT_TRUE(second->IsShown());
    button->MouseClick(0, {0.0f, 0.0f});
    EXPECT_FALSE(profile->IsTutorialEnabled());
    Frames(12);
    EXPECT_FALSE(second->IsShown());
    // Skipping by a button counts as finishing, so the step would not return even with tutorials
    // on again.
    EXPECT_TRUE(second->tutorialFinished);
    EXPECT_EQ(reporter->reports, std::vector<std::string>{"skiptutorial " + second->GetFullPath()});
}

TEST_F(TutorialObjectTest, TwoStepsWhoseConditionsHoldShowOneAfterTheOther) {
    const auto first = Step("First");
    const auto second = Step("Second");
    // Both conditions hold in the same frame, and the step made first takes the turn.
    Frames(12);
    EXPECT_TRUE(first->IsShown());
    EXPECT_FALSE(second->IsShown()) << "one step at a time";
    // Closing gives the turn to the waiting step, which shows within the same 12 frames as the
    // fade out.
    first->Close(true);
    Frames(12);
    EXPECT_FALSE(first->IsShown());
    EXPECT_TRUE(second->IsShown());
}

TEST_F(TutorialObjectTest, AGestureStepCountsPinchesByTypeAndIgnoresPlainClicks) {
    // Type 0 takes either direction, type 1 only a scale above 1, type 2 only one below 1, and
    // type 3 neither. A scale of exactly 1.0 is no growth, so it does not count for type 1.
    const struct {
        std::int32_t pinchType;
        float scale;
        bool counts;
    } rows[] = {
        {0, 1.5f, true}, {0, 0.5f, true}, {1, 1.5f, true}, {1, 0.5f, false}, {1, 1.0f, false},
        {2, 0.5f, true}, {2, 1.5f, false}, {3, 1.5f, false}, {3, 0.5f, false},
    };
    // The condition is off and no frame runs, because the handlers are called directly and the
    // step is never shown.
    const auto step = StepOf<CGestureTutorialObject>("Pinch", false);
    step->gestureNames = {kGesturePinch};
    LogEvent(step, "OnGestureRecognized");
    for (const auto& row : rows) {
        step->pinchType = row.pinchType;
        SPinchGestureEventInfo pinch;
        pinch.kind = kGesturePinch;
        pinch.state = kGestureEnded;
        pinch.scale = row.scale;
        (void)TakeLog();
        // No widget is passed, which is enough here because the step has no targets to match.
        step->OnGestureEnded(nullptr, pinch);
        EXPECT_EQ(TakeLog(), row.counts ? GameKitLog{"OnGestureRecognized"} : GameKitLog{})
            << "type " << row.pinchType << ", scale " << row.scale;
        // A cancelled pinch counts as ended.
        step->OnGestureCancelled(nullptr, pinch);
        EXPECT_EQ(TakeLog(), row.counts ? GameKitLog{"OnGestureRecognized"} : GameKitLog{});
    }
    SGestureEventInfo drag;
    // The step lists pinches only, so neither a cancelled nor a recognized drag may run its event.
    drag.kind = kGestureDrag;
    step->OnGestureCancelled(nullptr, drag);
    step->OnGestureRecognized(nullptr, drag);
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "kinds off the list do nothing";
}

TEST_F(TutorialObjectTest, AGestureStepReactsOnItsTargetsOnlyAndFreesItsExcludedObjects) {
    const auto target = Box("Target", 100, 100);
    const auto other = Box("Other", 300, 100);
    const auto free = Box("Free", 500, 100);
    const auto step = StepOf<CGestureTutorialObject>("Swipe");
    // Two kinds are allowed. The filter check below offers only one of them, and what comes back
    // is the overlap, with nothing added.
    step->gestureNames = {kGestureDrag, kGestureGrab};
    step->targets = {target};
    step->excludedObjects = {free};
    LogEvent(step, "OnGestureRecognized");
    Frames(12);
    ASSERT_TRUE(step->IsShown());
    EXPECT_TRUE(Filter().IsWidgetAllowed(free.get()));
    std::set<std::int32_t> kinds{kGestureTap, kGestureDrag, kGesturePinch};
    manager->GetActiveFilter().FilterGestures(target.get(), kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureDrag})) << "the level allows the step's gestures";
    // Filled again because the call before took kinds out of this same set.
    kinds = {kGestureTap, kGestureDrag, kGesturePinch};
    manager->GetActiveFilter().FilterGestures(free.get(), kinds);
    EXPECT_EQ(kinds.size(), 3u);
    (void)TakeLog();

    Click(130, 120);
    // A plain step would run "OnClickTarget1" for this click. A gesture step leaves clicks alone,
    // and only the widget's own event runs.
    EXPECT_EQ(TakeLog(), GameKitLog{"Target clicked"}) << "a plain click is no gesture";
    SGestureEventInfo drag;
    drag.kind = kGestureDrag;
    drag.state = kGestureRecognized;
    // The right gesture on a widget that is not a target does nothing.
    step->OnGestureRecognized(other, drag);
    EXPECT_EQ(TakeLog(), GameKitLog{});
    step->OnGestureRecognized(target, drag);
    // The target's event runs first and the general one after it.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnClickTarget1", "OnGestureRecognized"}));

    const auto dialog = Make<CWidget>("Dialog");
    // The same drag on the same target has just counted, so the open dialog is the only difference
    // for the last check.
    step->blockIfDialogOpened = true;
    hierarchy->OpenDialog(dialog, 0.0f);
    ASSERT_EQ(hierarchy->GetTopDialog(), dialog);
    step->OnGestureRecognized(target, drag);
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "blocked while a dialog is open";
}

TEST_F(TutorialObjectTest, AGestureStepWithoutTargetsCountsGesturesAnywhere) {
    const auto step = StepOf<CGestureTutorialObject>("Tap anywhere");
    step->gestureNames = {kGestureTap};
    LogEvent(step, "OnGestureRecognized");
    Frames(12);
    ASSERT_TRUE(step->IsShown());
    (void)TakeLog();
    // A tap arrives through the pointer callback and not as a gesture event. With no targets set,
    // a tap on no widget at all still counts.
    step->OnPointerTap(nullptr, {10.0f, 10.0f});
    EXPECT_EQ(TakeLog(), GameKitLog{"OnGestureRecognized"});
}

TEST_F(TutorialObjectTest, AMissTapStepRunsItsEventOnlyOffItsTargets) {
    const auto target = Box("Target", 100, 100);
    const auto other = Box("Other", 300, 100);
    const auto step = StepOf<CLocationSwitcherTutorialObject>("Miss");
    // With one target set, a tap on another widget and a tap on nothing are both misses.
    step->targets = {target};
    LogEvent(step, "On Miss Tap");
    Frames(12);
    ASSERT_TRUE(step->IsShown());
    (void)TakeLog();
    step->OnPointerTap(target, {});
    EXPECT_EQ(TakeLog(), GameKitLog{});
    step->OnPointerTap(other, {});
    step->OnPointerTap(nullptr, {});
    SGestureEventInfo began;
    began.kind = kGestureDrag;
    // A gesture that begins off the targets counts as a miss too, although the step was given no
    // list of gestures.
    step->OnGestureBegan(other, began);
    EXPECT_EQ(TakeLog(), (GameKitLog{"On Miss Tap", "On Miss Tap", "On Miss Tap"}));
}

TEST_F(TutorialObjectTest, OldTargetAndGestureNamesLoadIntoTheirLists) {
    const std::string path = DataFile("hud/legacy_tutorial.kyvemap");
    // The data file is checked to be well-formed first, so a damaged file is reported with its
    // path before the loader sees it.
    EXPECT_EQ(RunTool("xmllint --noout '" + path + "' 2>&1"), 0) << path;
    const std::string bytes = ReadFileBytes(path);
    CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    // Loading into a hierarchy of its own keeps the fixture's objects out of the path look-ups
    // below.
    const auto loaded = MakeSecondHierarchy();
    ASSERT_TRUE(loaded->LoadFromXml(*node));
    const auto step = DynamicCast<CTutorialObject>(loaded->FindObjectByPath("Old step"));
    ASSERT_TRUE(step);
    std::vector<std::string> names;
    for (const auto& target : step->targets)
        names.push_back(target.Lock() ? target.Lock()->GetName() : "(unresolved)");
    EXPECT_EQ(names, (std::vector<std::string>{"Valve", "Lever"})) << "in the order of the file";
    const auto gesture = DynamicCast<CGestureTutorialObject>(loaded->FindObjectByPath("Old gesture step"));
    ASSERT_TRUE(gesture);
    EXPECT_EQ(gesture->gestureNames, std::vector<std::int32_t>{3});
}

TEST_F(TutorialObjectTest, TheFinishedFlagRoundTripsThroughTheSavedForm) {
    const auto step = Make<CTutorialObject>("Step");
    step->tutorialFinished = true;
    // The core needs a way to make XML nodes before the object can be written in its XML form.
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    // The object is read back into a second hierarchy, so the flag can only come from the saved
    // data and not from the object already in memory.
    ExpectObjectFormsRoundTrip(*hierarchy, "Step", {"Tutorial finished"}, [this] { return MakeSecondHierarchy(); });
    const auto fresh = Make<CTutorialObject>("Fresh");
    fresh->OnLoaded();
    EXPECT_TRUE(fresh->IsNoInput()) << "the step itself never takes input";
}

} // namespace
} // namespace Velto::Test
