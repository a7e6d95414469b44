// The counter of script events, the pointer to a scene node, the location-group indicator
// that asks the hint service about its group once a second, and the notifier that shows only
// in its own scene: their events, their throttles and edges, and what the saved game keeps.
#include "game/hud/counter.h"
#include "game/hud/current_location_notifier.h"
#include "game/hud/hierarchy_pointer.h"
#include "game/hud/location_group_indicator.h"

#include "io/xml_node_ex.h"
#include "reflection/field_property.h"
#include "scripting/hud_actions.h"
#include "support/hint_scene_kit.h"
#include "support/object_round_trip.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Answers per scene; a scene it was not told about has nothing.
class SceneHints final : public InstalledService<IHintService, &GetHintService, &SetHintService> {
public:
    using InstalledService::InstalledService;
    void CancelHint() override {}
    void ShowHintAtPoints(const std::vector<vec2>&, const vec2&) override {}
    // The question is counted before the lookup, so asking about an unlisted scene counts too. The
    // lookup uses find, so a question never adds an entry to the answers.
    bool HasHintIn(const std::shared_ptr<CHierarchy>& scene) override {
        ++questions;
        const auto found = answers.find(scene.get());
        return found != answers.end() && found->second;
    }
    // Scenes are told apart by address alone, and an entry does not keep its scene alive.
    std::map<const CHierarchy*, bool> answers;
    // Tests compare this with an earlier reading or with 0, since a single check may ask about
    // more than one scene of a group.
    int questions = 0;
};

// Fixture with three locations. Indicators are put in the hall, so a group concerns an indicator
// only if one of its pointers leads to the Hall node. Hints are switched on and off per scene, and
// time passes only through Run.
class LocationMarkersTest : public HintSceneKit {
protected:
    void SetUp() override {
        HintSceneKit::SetUp();
        hall = Location("Hall");
        garden = Location("Garden");
        shed = Location("Shed");
    }
    // The node is looked up with at, so a misspelled name throws and ends the test instead of
    // leaving the pointer with an empty target.
    std::shared_ptr<CHierarchyPointer> Pointer(const std::shared_ptr<CHierarchyObject>& group,
                                               const std::string& node) {
        const auto pointer = Add<CHierarchyPointer>("To " + node, group);
        pointer->target = nodes.at(node);
        return pointer;
    }
    // An indicator in the hall whose groups hold the nodes named.
    std::shared_ptr<CLocationGroupResolvedIndicator> Indicator(const std::vector<std::vector<std::string>>& groups) {
        // The outer list becomes panels under the indicator and each inner list becomes pointers
        // under its panel. For example {{"Shed"}, {"Garden", "Hall"}} gives "Group 0" holding "To
        // Shed", and "Group 1" holding "To Garden" and "To Hall".
        const auto indicator = Add<CLocationGroupResolvedIndicator>("Indicator", hall);
        int index = 0;
        for (const std::vector<std::string>& names : groups) {
            const auto group = Add<CPanel>("Group " + std::to_string(index++), indicator);
            for (const std::string& name : names)
                Pointer(group, name);
        }
        // Both events are logged before OnLoaded, so an event run by loading itself would also
        // reach the log and fail the first empty-log check.
        LogEvent(indicator, "OnActionsFound");
        LogEvent(indicator, "OnNoActionsFound");
        // Loading comes last, when every group and pointer is already in place below the
        // indicator.
        indicator->OnLoaded();
        return indicator;
    }
    // A later call for the same scene replaces the earlier answer, which is how a test uses up a
    // hint. An unknown scene name throws.
    void Hint(const std::string& scene, bool has) { hints.answers[scenes.at(scene).get()] = has; }
    // Updates the object directly, so nothing advances between calls. Tests count in frames of
    // 1/64 s, a power of two that a float holds exactly, so 64 of them add up to one second
    // without rounding.
    void Run(const std::shared_ptr<CHierarchyObject>& object, int frames, float dt = kFrameTime) {
        for (int i = 0; i < frames; ++i)
            object->Update(dt);
    }

    // Built after the base class and destroyed before it, so the kit's log outlives this service.
    // Each test gets a new fixture, and with it no answers and a question count of 0.
    SceneHints hints{log};
    std::shared_ptr<CHierarchyObject> hall;
    std::shared_ptr<CHierarchyObject> garden;
    std::shared_ptr<CHierarchyObject> shed;
};

using Log = std::vector<std::string>;

// The event belongs to the step from 1 to 0, not to being at 0. A counter at 0 or -1 is left alone
// by the action, and setting a positive value arms it again.
TEST_F(LocationMarkersTest, TheCounterExpiresOnceOnTheDecrementThatReachesZero) {
    const auto counter = Add<CCounter>("Counter", hall);
    EXPECT_EQ(counter->FindProperty("Expired Counter", "Logic")->GetText(), "-1");
    LogEvent(counter, "OnExpired");
    const auto decrement = Add<CDecCounterAction>("Decrement", hall);
    decrement->target = counter;
    const auto property = counter->FindProperty("Expired Counter", "Logic");
    struct Step {
        // Null keeps the value the previous row left, so the order of the rows matters.
        const char* set;
        int decrements;
        const char* left;
        Log events;
    };
    // The first three rows are one countdown: 3 less 2 leaves 1, one more reaches 0 and runs the
    // event, and a further one changes nothing. The last row shows that an expired counter set
    // back to 1 expires a second time.
    const Step steps[] = {
        {"3", 2, "1", {}},
        {nullptr, 1, "0", {"OnExpired"}},
        {nullptr, 1, "0", {}},
        {"-1", 3, "-1", {}},
        {"0", 2, "0", {}},
        {"1", 1, "0", {"OnExpired"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.set ? step.set : "as left") + " less " + std::to_string(step.decrements));
        if (step.set != nullptr) {
            ASSERT_TRUE(property->SetText(step.set));
            // The log is emptied here, before the decrements, so an event run by setting the value
            // cannot pass for one run by the action.
            EXPECT_EQ(TakeLog(), Log{}) << "setting the value runs nothing";
        }
        // The action succeeds even when the counter stays where it is; false is kept for a target
        // that gives no counter.
        for (int i = 0; i < step.decrements; ++i)
            EXPECT_TRUE(decrement->Run());
        EXPECT_EQ(property->GetText(), step.left);
        EXPECT_EQ(TakeLog(), step.events);
    }

    decrement->target = reference_ptr<CHierarchyObject>();
    EXPECT_FALSE(decrement->Run()) << "empty Target";
    decrement->target = Add<CPanel>("Not a counter", hall);
    EXPECT_FALSE(decrement->Run());
    // The local shared_ptr still holds the counter after its deletion, so the false result comes
    // from its removal from the hierarchy, not from its memory being gone.
    const auto gone = Add<CCounter>("Gone", hall);
    gone->value = 1;
    decrement->target = gone;
    hall->GetOwningHierarchy()->DeleteObject(gone);
    EXPECT_FALSE(decrement->Run()) << "a deleted counter";
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(LocationMarkersTest, TheSavedGameKeepsTheCountThePointersTargetAndTheIndicatorsState) {
    // Set before the first round trip, so that XML nodes requested through the core are real ones.
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    const std::shared_ptr<CHierarchy> saved = MakeSecondHierarchy();
    const auto counter = DynamicCast<CCounter>(saved->NewObjectOfClass("Counter", CCounter::StaticClassInfo(), nullptr));
    ASSERT_TRUE(counter);
    // Differs from the default of -1, so a load that skipped the field would show. The indicator's
    // state is changed from true to false for the same reason.
    counter->value = 2;
    const auto pointer = DynamicCast<CHierarchyPointer>(
        saved->NewObjectOfClass("Pointer", CHierarchyPointer::StaticClassInfo(), nullptr));
    // This node has no scene in the project, so the reference has to survive saving without one.
    pointer->target = nodes.at("Unloaded");
    const auto indicator = DynamicCast<CLocationGroupResolvedIndicator>(
        saved->NewObjectOfClass("Indicator", CLocationGroupResolvedIndicator::StaticClassInfo(), nullptr));
    EXPECT_TRUE(indicator->indicate) << "a new indicator starts resolved";
    indicator->indicate = false;
    for (const auto& [path, field] : {std::pair{counter->GetFullPath(), "Expired Counter"},
                                      std::pair{pointer->GetFullPath(), "Target"},
                                      std::pair{indicator->GetFullPath(), "indicate"}}) {
        SCOPED_TRACE(path);
        // The counter is passed with no field names, and its value is compared by hand instead:
        // the raw form is written from the root into memory, read into a fresh hierarchy, and the
        // counter is found there by the same path.
        if (std::string(field) == "Expired Counter") {
            ExpectObjectFormsRoundTrip(*saved, path, {}, [this] { return MakeSecondHierarchy(); });
            const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
            CMemoryStreamWriter binary;
            saved->SaveRaw(binary, *saved->GetRoot());
            CMemoryStreamReader reader(binary.GetBytes());
            ASSERT_TRUE(copy->LoadRaw(reader));
            const auto loaded = DynamicCast<CCounter>(copy->FindObjectByPath(path));
            ASSERT_TRUE(loaded);
            EXPECT_EQ(loaded->value, 2);
        } else {
            ExpectObjectFormsRoundTrip(*saved, path, {field}, [this] { return MakeSecondHierarchy(); });
        }
    }
    EXPECT_EQ(indicator->FindProperty("indicate", "")->GetText(), "0");
}

TEST_F(LocationMarkersTest, APointerToANodeThatIsNotLoadedResolvesToNothing) {
    const auto pointer = Add<CHierarchyPointer>("Pointer", hall);
    EXPECT_FALSE(pointer->GetTarget()) << "empty by default";
    pointer->target = nodes.at("Garden");
    EXPECT_EQ(pointer->GetTarget(), nodes.at("Garden"));
    EXPECT_EQ(SceneOfNode(*pointer, pointer->GetTarget()), scenes.at("Garden"));
    pointer->target = nodes.at("Unloaded");
    EXPECT_FALSE(SceneOfNode(*pointer, pointer->GetTarget())) << "the project holds no scene for it";
    // This copy keeps the node object alive past its deletion, so the pointer must notice that the
    // node has left the project hierarchy.
    const auto node = nodes.at("Unloaded");
    projectHierarchy->DeleteObject(node);
    EXPECT_FALSE(pointer->GetTarget()) << "a node gone resolves to nothing";
}

// The timer must fall below 0 before a check. The first frame of 1/64 s does that at once and
// starts a new second; the next 64 frames bring it to exactly 0, and the 65th triggers the second
// check.
TEST_F(LocationMarkersTest, TheIndicatorChecksAtMostOnceASecondAndNeverWithoutTime) {
    Hint("Garden", true);
    const auto indicator = Indicator({{"Hall", "Garden"}});
    Run(indicator, 100, 0.0f);
    EXPECT_EQ(hints.questions, 0) << "a frame of no time never checks";
    EXPECT_EQ(TakeLog(), Log{});
    Run(indicator, 1);
    EXPECT_EQ(TakeLog(), Log{"OnActionsFound"}) << "the first frame with time checks at once";
    const int first = hints.questions;
    Run(indicator, 64);
    EXPECT_EQ(hints.questions, first) << "64 frames of 1/64 s leave the timer at 0, not below";
    Run(indicator, 1);
    EXPECT_GT(hints.questions, first);
    EXPECT_EQ(TakeLog(), Log{}) << "no change, no event";
}

// The four rows pair both states with both answers. The event runs only where the state has to
// flip, and the state ends as the opposite of whether a hint was found.
TEST_F(LocationMarkersTest, TheIndicatorRunsAnEventOnlyWhenTheAnswerChanges) {
    struct Case {
        const char* name;
        // True means resolved, with nothing left to find; false means actions have been found.
        bool indicate;
        bool hintInGarden;
        Log events;
        bool after;
    };
    const Case cases[] = {
        {"resolved, a hint appears", true, true, {"OnActionsFound"}, false},
        {"resolved, still nothing", true, false, {}, true},
        {"actions found, still some", false, true, {}, false},
        {"actions found, the last hint gone", false, false, {"OnNoActionsFound"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new indicator checks on its first frame with time, so one frame is enough for each
        // case.
        const auto indicator = Indicator({{"Hall", "Garden"}});
        indicator->indicate = c.indicate;
        Hint("Garden", c.hintInGarden);
        Run(indicator, 1);
        EXPECT_EQ(TakeLog(), c.events);
        EXPECT_EQ(indicator->indicate, c.after);
        // Removed so that the next case does not add a second indicator of the same name to the
        // hall.
        hall->GetOwningHierarchy()->DeleteObject(indicator);
    }
}

TEST_F(LocationMarkersTest, AnIndicatorOutsideEveryGroupOnlyEverReportsTheEnd) {
    Hint("Garden", true);
    Hint("Shed", true);
    // Neither layout names the hall: the first has no groups, the second only the other two
    // scenes. Both of those have hints, so an indicator looking beyond its own group would report
    // them.
    for (const auto& groups : {std::vector<std::vector<std::string>>{},
                               std::vector<std::vector<std::string>>{{"Garden", "Shed"}}}) {
        SCOPED_TRACE(groups.size());
        const auto indicator = Indicator(groups);
        Run(indicator, 200);
        EXPECT_EQ(TakeLog(), Log{}) << "its scene is in no group: nothing is found";
        // Set by hand because this indicator never finds anything itself. Checks fall on frames 1,
        // 66, 131 and 196, so the next one, on frame 261, is the 61st of the 64 run here.
        indicator->indicate = false;
        Run(indicator, 64);
        EXPECT_EQ(TakeLog(), Log{"OnNoActionsFound"});
        Run(indicator, 200);
        EXPECT_EQ(TakeLog(), Log{});
        hall->GetOwningHierarchy()->DeleteObject(indicator);
    }
}

// Groups are addressed by position, so a panel without pointers still takes a place, with size 0.
// Children that are not pointers are left out of the sizes: "Own" has three children but counts 2.
TEST_F(LocationMarkersTest, AGroupWithoutPointersKeepsTheLaterGroupsInTheirPlaces) {
    Hint("Shed", true);
    const auto indicator = Add<CLocationGroupResolvedIndicator>("Indicator", hall);
    const auto empty = Add<CPanel>("No pointers", indicator);
    Add<CPanel>("Not a pointer", empty);
    Pointer(Add<CPanel>("Elsewhere", indicator), "Garden");
    const auto own = Add<CPanel>("Own", indicator);
    Pointer(own, "Shed");
    Add<CPanel>("Ignored", own);
    Pointer(own, "Hall");
    indicator->OnLoaded();
    LogEvent(indicator, "OnActionsFound");
    // Asserted rather than expected, because the size checks below index up to group 2.
    ASSERT_EQ(indicator->GetGroupCount(), 3u);
    EXPECT_EQ(indicator->GetGroupSize(0), 0u);
    EXPECT_EQ(indicator->GetGroupSize(1), 1u);
    EXPECT_EQ(indicator->GetGroupSize(2), 2u);
    // Only the shed has a hint. Had the empty group shifted the others, the hall could be matched
    // with the garden's group and nothing would be found.
    Run(indicator, 1);
    EXPECT_EQ(TakeLog(), Log{"OnActionsFound"}) << "the shed shares the hall's group";
}

TEST_F(LocationMarkersTest, WhenTheGroupsLastHintIsUsedTheIndicatorGoesOutWithinASecondOnce) {
    Hint("Garden", true);
    const auto indicator = Indicator({{"Shed"}, {"Garden", "Hall"}});
    Run(indicator, 1);
    EXPECT_EQ(TakeLog(), Log{"OnActionsFound"});
    Run(indicator, 10);
    Hint("Garden", false);
    // Changed together with the garden, so that a hint exists elsewhere at the moment the
    // indicator must go out.
    Hint("Shed", true);
    int frames = 0;
    // Reads the log without emptying it, so the event is still there for TakeLog. The cap of 200
    // frames makes a missing event fail the test instead of looping forever.
    while (log.empty() && frames < 200) {
        Run(indicator, 1);
        ++frames;
    }
    // Eleven frames have passed since loading and the next check is on the 66th, so the event is
    // due after 55. The limit of 65 is the full gap between two checks.
    EXPECT_LE(frames, 65) << "within a second";
    EXPECT_EQ(TakeLog(), Log{"OnNoActionsFound"});
    Run(indicator, 200);
    EXPECT_EQ(TakeLog(), Log{}) << "once; the shed's hint is another group's";
}

// The decision is made once, when the panel becomes shown, and not on every frame. Between two
// shows, scripts may change a notifier freely.
TEST_F(LocationMarkersTest, TheNotifierShowsOnlyInItsOwnSceneAndDecidesOnThePanelsShow) {
    const auto panel = Add<CPanel>("Markers", hall);
    const auto here = Add<CCurrentLocationNotifier>("Here", panel);
    here->hierarchy = nodes.at("Hall");
    const auto there = Add<CCurrentLocationNotifier>("There", panel);
    there->hierarchy = nodes.at("Garden");
    const auto nowhere = Add<CCurrentLocationNotifier>("Unloaded", panel);
    nowhere->hierarchy = nodes.at("Unloaded");
    const auto unset = Add<CCurrentLocationNotifier>("Unset", panel);
    panel->SetVisible(false);
    for (const auto& each : {here, there, nowhere, unset})
        each->SetVisible(false);
    // The notifiers are driven by updating their panel, not one by one.
    Run(panel, 2);
    EXPECT_FALSE(here->IsVisible()) << "nothing is decided while the panel is hidden";
    panel->SetVisible(true);
    Run(panel, 1);
    EXPECT_TRUE(here->IsVisibleLocal());
    EXPECT_FALSE(there->IsVisibleLocal());
    EXPECT_FALSE(nowhere->IsVisibleLocal()) << "no scene: left as it was";
    EXPECT_FALSE(unset->IsVisibleLocal());
    // Both are set to the opposite of what was decided, so a decision repeated on any of the ten
    // frames would undo them.
    there->SetVisible(true);
    here->SetVisible(false);
    Run(panel, 10);
    EXPECT_FALSE(here->IsVisibleLocal()) << "a script's hide holds while the panel stays shown";
    EXPECT_TRUE(there->IsVisibleLocal());
    panel->SetVisible(false);
    // This frame lets the notifiers see the panel hidden, which makes the following show a new
    // one.
    Run(panel, 1);
    panel->SetVisible(true);
    Run(panel, 1);
    EXPECT_TRUE(here->IsVisibleLocal()) << "the next show decides again";
    EXPECT_FALSE(there->IsVisibleLocal());
}

} // namespace
} // namespace Velto::Test
