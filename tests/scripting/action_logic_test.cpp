/*
 * Pins down how an action decides to run: its condition group is collected from its children and
 * asked in all or any mode, and after that the effect runs or, in probe mode, the action is asked
 * about progress instead. The logging classes append each question and each effect to one shared
 * log, so the tests compare the order of calls as well as the answers. That log and the probe
 * state (mode, progress mark, visits) are shared by all objects, so tests clear or reset them
 * between runs that must not affect each other. Later tests cover how owners and targets are
 * found, the registered class surface, and event groups that reach actions through the installed
 * script hook.
 */
#include "game/objects/logic_object.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/script_hook.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/typed_field.h"
#include "scripting/script_runner.h"
#include "scripting/scripting_classes.h"
#include "scripting_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {

// The registered names share the prefix "CTest", by which BaseClassesAreCreatedByName picks these
// classes out of the offered list.
VELTO_RTTI_CLASS(CLoggingCondition, CCondition, "CTestLoggingCondition", 0);
VELTO_RTTI_CLASS(CLoggingAction, CActionLogic, "CTestLoggingAction", 0);
// The flag hides this class alone. The class derived from it below has no flag and is still
// offered, so the list must walk through a hidden class to its children.
VELTO_RTTI_CLASS(CHiddenCondition, CCondition, "CTestHiddenCondition", kClassHiddenFromDropDown);
VELTO_RTTI_CLASS(CUnderHiddenCondition, CHiddenCondition, "CTestUnderHiddenCondition", 0);

// A function-local static is built at the first call, so the log exists whenever a logging object
// first writes to it. It is returned by reference because tests clear it in place.
std::vector<std::string>& ScriptCallLog() {
    static std::vector<std::string> log;
    return log;
}

namespace {

using Log = std::vector<std::string>;

class ActionLogicTest : public ScriptingFixture {};

// Members of the child named exactly "Conditions" come first, followed by the action's own
// children whose names start with "Conditions_". Creation order is kept inside each part.
TEST_F(ActionLogicTest, ConditionGroupIsTheHoldersChildrenThenThePrefixedChildren) {
    const auto action = MakeOf<CLoggingAction>("Act");
    action->SetAllConditionsRequired(false);
    const auto holder = Make("Conditions", action);
    MakeCondition("A", holder, false);
    Make("Plain", holder);
    // An action inside the condition group counts as a member but is never asked or run, so
    // neither "check Foreign" nor "execute Foreign" may show up in the log.
    MakeOf<CLoggingAction>("Foreign", holder);
    MakeCondition("B", holder, false);
    // This condition holds, so in any mode it would let the action run if a bare "Conditions"
    // prefix without the underscore were enough to join the group.
    MakeCondition("ConditionsX", action, true);
    MakeCondition("Conditions_x", action, false);

    // Any mode with every member false walks the whole group; only its conditions are asked.
    EXPECT_FALSE(action->Run());
    EXPECT_EQ(ScriptCallLog(), (Log{"check A", "check B", "check Conditions_x"}));

    // The group is looked up through the registered field, whose name gives the prefix. Collecting
    // does not filter by class: "Plain" and "Foreign" are in the result, and it is the evaluation
    // that passes over them.
    const auto group = CHierarchyObject::CollectNamedGroup(action, action->GetClassTypeInfo()->FindField("Conditions"));
    std::vector<std::string> names;
    for (const auto& member : group->GetObjects())
        names.push_back(member->GetName());
    EXPECT_EQ(names, (Log{"A", "Plain", "Foreign", "B", "Conditions_x"}));

    // A class without the "Conditions" entry has no group, whatever its children.
    const auto plain = Make("Plain");
    // Both conditions would fail if they were asked, so a true answer together with an empty log
    // shows that the children were not taken as a group.
    MakeCondition("Failing", Make("Conditions", plain), false);
    MakeCondition("Conditions_y", plain, false);
    ScriptCallLog().clear();
    EXPECT_TRUE(plain->CheckConditionGroup("Conditions", 1));
    EXPECT_TRUE(plain->CheckConditionGroup("Conditions", 0));
    EXPECT_TRUE(ScriptCallLog().empty());
}

// Each row gives the group's members, the expected answer and the exact questions in order, which
// also pins where the evaluation stops early.
TEST_F(ActionLogicTest, ConditionsGateTheEffect) {
    enum Member { kTrue, kFalse, kNotACondition };
    struct Case {
        const char* label;
        bool allMode;
        std::vector<Member> members;
        bool runs;
        Log asked;
    };
    // An empty group passes in both modes, but a group holding nothing except non-conditions
    // passes in all mode and fails in any mode. The shortcut for empty groups therefore depends on
    // the number of members, not on the number of conditions among them.
    const Case cases[] = {
        {"empty, all", true, {}, true, {}},
        {"empty, any", false, {}, true, {}},
        {"only non-conditions, all", true, {kNotACondition, kNotACondition}, true, {}},
        {"only non-conditions, any", false, {kNotACondition, kNotACondition}, false, {}},
        {"all stops at the first false", true, {kTrue, kFalse, kTrue}, false, {"check c0", "check c1"}},
        {"all holds", true, {kTrue, kNotACondition, kTrue}, true, {"check c0", "check c2"}},
        {"any stops at the first true", false, {kFalse, kTrue, kFalse}, true, {"check c0", "check c1"}},
        {"any fails", false, {kFalse, kFalse}, false, {"check c0", "check c1"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The running number gives each case its own action name, so an "execute Act5" entry can
        // be traced to its row.
        const auto action = MakeOf<CLoggingAction>("Act" + std::to_string(index++));
        action->SetAllConditionsRequired(c.allMode);
        const auto holder = Make("Conditions", action);
        int n = 0;
        for (Member member : c.members) {
            // Non-conditions use up a number too. In "all holds" the plain object is c1, which is
            // why the expected questions are c0 and c2.
            const std::string name = "c" + std::to_string(n++);
            if (member == kNotACondition)
                Make(name, holder);
            else
                MakeCondition(name, holder, member == kTrue);
        }
        ScriptCallLog().clear();
        Log expected = c.asked;
        // The effect comes after the last question, so its entry goes to the end of the expected
        // log. Blocked cases expect the questions alone.
        if (c.runs)
            expected.push_back("execute " + action->GetName());
        EXPECT_EQ(action->Run(), c.runs) << c.label;
        EXPECT_EQ(ScriptCallLog(), expected) << c.label;
    }
}

// The base condition answers false whether or not it is reversed. Reversing applies to the answer
// a derived class gives and does not turn the base class into a condition that holds.
TEST_F(ActionLogicTest, BareConditionNeverHolds) {
    for (const bool reversed : {false, true}) {
        const auto condition = MakeOf<CCondition>(reversed ? "Reversed" : "Plain");
        condition->SetReversed(reversed);
        EXPECT_EQ(condition->IsReversed(), reversed);
        EXPECT_FALSE(condition->Evaluate()) << reversed;
        EXPECT_EQ(condition->GetProgressOverride(), CCondition::kNoOpinion);

        // As the only member of a group it blocks the action in both modes.
        const auto action = MakeOf<CLoggingAction>(std::string("Guarded") + (reversed ? "R" : ""));
        condition->Reparent(action, false);
        // The new name is what makes the condition a group member: after the reparenting it is a
        // direct child of the action, and such children join through the "Conditions_" prefix.
        condition->Rename("Conditions_bare");
        for (const bool allMode : {true, false}) {
            action->SetAllConditionsRequired(allMode);
            EXPECT_FALSE(action->Run()) << reversed << allMode;
        }
    }
    // "Reverse" inverts a condition's own answer.
    const auto reversedTrue = MakeCondition("Yes", nullptr, true);
    reversedTrue->SetReversed(true);
    EXPECT_FALSE(reversedTrue->Evaluate());
    // The same object is asked again with the opposite inner answer, so both directions of the
    // inversion are covered: true becomes false, then false becomes true.
    reversedTrue->holds = false;
    EXPECT_TRUE(reversedTrue->Evaluate());
}

// A failed group ends the run before the effect and before any progress question, in normal mode
// and in probe mode alike.
TEST_F(ActionLogicTest, FailingConditionsRunNothingInEitherMode) {
    for (const bool probe : {false, true}) {
        ResetProbe();
        SetActionProbeMode(probe);
        const auto action = MakeOf<CLoggingAction>(probe ? "Probed" : "Run");
        // The action itself would report progress and answer its probe with true, and the
        // condition below carries the opinion "is progress". The false result can therefore come
        // from nothing but the condition not holding.
        action->progress = true;
        action->probes = true;
        MakeCondition("Conditions_no", action, false, CCondition::kIsProgress);
        ScriptCallLog().clear();
        EXPECT_FALSE(action->Run()) << probe;
        EXPECT_EQ(ScriptCallLog(), Log{"check Conditions_no"}) << probe;
        EXPECT_FALSE(WasProgressFoundInProbe()) << probe;
    }
}

// Opinion 2 (no progress) beats everything, then 1 (progress) wins over the action's own answer,
// and with nothing but 0 the action's own answer counts. For example {1, 2} and {2, 1} both give
// no progress, so the order of the conditions does not matter.
TEST_F(ActionLogicTest, ProbeJoinsTheConditionsOpinions) {
    struct Case {
        const char* label;
        bool ownProgress;
        std::vector<std::int32_t> opinions;
        bool progress;
    };
    const Case cases[] = {
        {"no opinion, own no", false, {0}, false},
        {"no opinion, own yes", true, {0, 0}, true},
        {"no conditions, own yes", true, {}, true},
        {"progress beats own no", false, {0, 1}, true},
        {"progress, own yes", true, {1}, true},
        {"no progress vetoes own yes", true, {2}, false},
        {"no progress, own no", false, {2, 0}, false},
        {"progress and no progress", true, {1, 2}, false},
        {"both, own no", false, {2, 1}, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Needed for each case: progress found by an earlier row would make the following runs
        // answer true without asking anything.
        ResetProbe();
        SetActionProbeMode(true);
        const auto action = MakeOf<CLoggingAction>("Act" + std::to_string(index++));
        action->progress = c.ownProgress;
        // Not progress: the probe's answer is what ProbeProgress answers.
        action->probes = false;
        int n = 0;
        // These conditions all hold, so the group never blocks the run and the opinions alone
        // decide the outcome.
        for (std::int32_t opinion : c.opinions)
            MakeCondition("Conditions_" + std::to_string(n++), action, true, opinion);
        ScriptCallLog().clear();
        EXPECT_EQ(action->Run(), c.progress) << c.label;
        EXPECT_EQ(WasProgressFoundInProbe(), c.progress) << c.label;
        EXPECT_EQ(action->IsProgressInProbe(), c.progress) << c.label;
        // Searching backwards from position 0 can match at the very start of the string only, so
        // this is a prefix test: no entry may begin with "execute".
        for (const std::string& call : ScriptCallLog())
            EXPECT_NE(call.rfind("execute", 0), 0u) << c.label << ": " << call;
    }
}

// Follows the progress mark through a whole probe: not found, found, short-circuited, reset, and
// finally normal mode again.
TEST_F(ActionLogicTest, ProbeNeverExecutesAndAnswersAtOnceOnceProgressIsFound) {
    SetActionProbeMode(true);
    const auto idle = MakeOf<CLoggingAction>("Idle");
    idle->probes = true;
    const auto step = MakeOf<CLoggingAction>("Step");
    step->progress = true;
    const auto later = MakeOf<CLoggingAction>("Later");
    MakeCondition("Conditions_gate", later, false);

    // No progress: the probe goes on through ProbeProgress.
    EXPECT_TRUE(idle->Run());
    EXPECT_FALSE(WasProgressFoundInProbe());
    EXPECT_TRUE(step->Run());
    EXPECT_TRUE(WasProgressFoundInProbe());
    // "Idle" is asked about progress, denies it and is then probed further. "Step" reports
    // progress, so there is no "probe Step" entry after its question.
    EXPECT_EQ(ScriptCallLog(), (Log{"progress? Idle", "probe Idle", "progress? Step"}));

    // From now on every run whose conditions hold answers true without asking.
    ScriptCallLog().clear();
    EXPECT_TRUE(idle->Run());
    EXPECT_TRUE(step->Run());
    // The mark does not bypass conditions: the gate is still asked and still blocks, and it leaves
    // the one entry in the log.
    EXPECT_FALSE(later->Run());
    EXPECT_EQ(ScriptCallLog(), Log{"check Conditions_gate"});

    // The reset clears the mark and the visits, not the mode.
    ActionProbeVisits()[idle] = 3;
    ResetActionProbe();
    EXPECT_TRUE(IsActionProbeMode());
    EXPECT_FALSE(WasProgressFoundInProbe());
    EXPECT_TRUE(ActionProbeVisits().empty());
    SetActionProbeMode(false);
    // Resetting while the mode is off must not switch it on, just as the reset above did not
    // switch it off.
    ResetActionProbe();
    EXPECT_FALSE(IsActionProbeMode());

    // Out of probe mode the effect runs.
    ScriptCallLog().clear();
    EXPECT_TRUE(step->Run());
    EXPECT_EQ(ScriptCallLog(), Log{"execute Step"});
}

// The walk goes up from the action's parent, passes plain objects, and ends at the first widget.
// That widget is the owner if it is a logic object; otherwise there is no owner.
TEST_F(ActionLogicTest, OwnerIsTheNearestLogicObjectUpToTheFirstOtherWidget) {
    const auto logic = MakeOf<CLogicObject>("Logic");
    const auto direct = MakeOf<CLoggingAction>("Direct", logic);
    const auto plainGroup = Make("OnClick", logic);
    const auto throughPlain = MakeOf<CLoggingAction>("ThroughPlain", plainGroup);
    const auto button = MakeOf<CWidget>("Button", logic);
    // A logic object sits right above the button, yet the result is null, because the walk does
    // not continue past a widget of another class.
    const auto underButton = MakeOf<CLoggingAction>("UnderButton", button);
    const auto orphan = MakeOf<CLoggingAction>("Orphan");

    struct Case {
        const char* label;
        std::shared_ptr<CLoggingAction> action;
        std::shared_ptr<CHierarchyObject> owner;
    };
    const Case cases[] = {
        {"parent is a logic object", direct, logic},
        {"plain objects are passed", throughPlain, logic},
        {"a plain widget stops the walk", underButton, nullptr},
        {"no parent", orphan, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.action->FindOwnerLogicObject(), c.owner) << c.label;
        // An empty reference falls back to the owner, so both calls must agree in each case,
        // including the two without an owner.
        EXPECT_EQ(c.action->ResolveTargetOrOwner(reference_ptr<CHierarchyObject>()), c.owner) << c.label;
    }
}

// The action has a logic object as its parent, so a wrong fallback to the owner would show up as a
// non-null result where null is expected.
TEST_F(ActionLogicTest, TargetResolvesToALiveWidgetOnly) {
    const auto logic = MakeOf<CLogicObject>("Logic");
    const auto action = MakeOf<CLoggingAction>("Show", logic);
    const auto button = MakeOf<CWidget>("Button");
    const auto plain = Make("Plain");
    const auto doomed = MakeOf<CWidget>("Doomed");

    EXPECT_EQ(action->ResolveTargetOrOwner(reference_ptr<CHierarchyObject>(button)), button);
    EXPECT_EQ(action->ResolveTargetOrOwner(reference_ptr<CHierarchyObject>(logic)), logic);
    // A reference that is set but names a plain object gives null. The fallback to the owner is
    // for references that were never set.
    EXPECT_FALSE(action->ResolveTargetOrOwner(reference_ptr<CHierarchyObject>(plain)));

    // A reference to a destroyed widget is empty, not the owner.
    const reference_ptr<CHierarchyObject> toDoomed(doomed);
    // Resolving once before the deletion proves that the reference worked, so the empty result
    // afterwards comes from the deletion.
    ASSERT_EQ(action->ResolveTargetOrOwner(toDoomed), doomed);
    const KYVE_GUID guid = doomed->GetGuid();
    hierarchy->DeleteObjectByGuid(guid);
    // Two kinds of reference are checked: one built from the GUID alone after the deletion, and
    // one that had already resolved. The local pointer still holds the object, so being kept in
    // memory is not enough to be found.
    const reference_ptr<CHierarchyObject> stale(guid);
    EXPECT_FALSE(action->ResolveTargetOrOwner(stale));
    EXPECT_FALSE(action->ResolveTargetOrOwner(toDoomed));
}

// Covers what data files and the editor rely on: both base classes can be created by name, with
// fixed flags, base class and fields.
TEST_F(ActionLogicTest, BaseClassesAreCreatedByName) {
    const auto actionClass = FindClass("CActionLogic");
    const auto conditionClass = FindClass("CCondition");
    ASSERT_TRUE(actionClass);
    ASSERT_TRUE(conditionClass);
    EXPECT_EQ(actionClass->GetClassFlags(), 0x20u);
    EXPECT_EQ(conditionClass->GetClassFlags(), 64u);
    EXPECT_EQ(actionClass->GetBaseClass(), CHierarchyObject::StaticClassInfo());
    EXPECT_EQ(conditionClass->GetBaseClass(), CHierarchyObject::StaticClassInfo());

    const auto action = DynamicCast<CActionLogic>(Make("Plain action", nullptr, "CActionLogic"));
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->AreAllConditionsRequired());
    // The base action has no effect, so its run reports failure although its empty condition group
    // passes, while its probe below answers true.
    EXPECT_FALSE(action->Run());
    EXPECT_FALSE(action->IsGameProgress());
    EXPECT_TRUE(action->ProbeProgress());
    // Starts as true so that the check below fails unless the call really writes false into it.
    bool found = true;
    EXPECT_FALSE(action->FindInputTarget(vec2{0.0f, 0.0f}, true, found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(DynamicCast<CCondition>(Make("Plain condition", nullptr, "CCondition")));

    // The registered surface: the flag property over bit 29 (on by default)
    // and the valueless condition group with its class list.
    const auto all = actionClass->FindField("All conditions must be true");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->GetBitMask(), CActionLogic::kAllConditionsMustBeTrue);
    EXPECT_EQ(all->GetDescription(), "Indicates that all of the conditions must be true to fire the action.");
    const auto conditions = actionClass->FindField("Conditions");
    ASSERT_TRUE(conditions);
    EXPECT_TRUE(conditions->GetFlags() & kFieldFlagEditorKind1);
    ASSERT_TRUE(conditions->GetClassListBuilder());
    // No choice, then the condition classes depth first, newest registration
    // first among siblings, without the hidden one (the library's own
    // condition classes left out here).
    const auto offered = conditions->GetClassListBuilder()();
    ASSERT_TRUE(offered);
    std::vector<std::string> captions;
    for (std::int32_t i = 0; i < offered->GetEntryCount(); ++i) {
        const std::string caption = offered->GetCaption(i);
        // The first two captions are kept whatever they are, to pin the empty choice and the base
        // class at the top. After them just this file's classes count.
        if (i < 2 || caption.rfind("CTest", 0) == 0)
            captions.push_back(caption);
    }
    EXPECT_EQ(captions, (Log{"...", "CCondition", "CTestLoggingCondition", "CTestUnderHiddenCondition"}));
    const auto reverse = conditionClass->FindField("Reverse");
    ASSERT_TRUE(reverse);
    EXPECT_EQ(reverse->GetBitMask(), CCondition::kReverse);
}

TEST_F(ActionLogicTest, EventGroupsRunRealActionsThroughTheInstalledHook) {
    // Registration also installs the script runner as the hook, which the next line checks.
    // RunEventActions below reaches the actions through it.
    RegisterScriptingClasses();
    EXPECT_EQ(GetScriptHook(), &GetScriptRunner());

    const auto logic = MakeOf<CLogicObject>("Door");
    const auto holder = Make("OnClick", logic);
    const auto blocked = MakeOf<CLoggingAction>("Blocked", holder);
    MakeCondition("Conditions_no", blocked, false);
    MakeOf<CLoggingAction>("Opens", holder)->executes = true;
    // The condition holds and is a member of the event group, but it is no action, so it is
    // neither asked nor run and leaves no entry.
    MakeCondition("Not an action", holder, true);
    // Joins the event group by its prefix as a direct child of the logic object, so it runs after
    // the holder's members. Its effect fails, which must not spoil the success of "Opens".
    MakeOf<CLoggingAction>("OnClick_idle", logic)->executes = false;

    // Every member runs whatever the earlier ones answered; one success is enough.
    EXPECT_TRUE(logic->RunEventActions("OnClick"));
    EXPECT_EQ(ScriptCallLog(), (Log{"check Conditions_no", "execute Opens", "execute OnClick_idle"}));
    // No child matches this event, and a group without actions counts as nothing done, unlike an
    // empty condition group, which passes.
    EXPECT_FALSE(logic->RunEventActions("OnHover"));

    // The runner refuses objects of other classes.
    EXPECT_FALSE(GetScriptRunner().RunAction(*holder));
    EXPECT_FALSE(GetScriptRunner().EvaluateCondition(*holder));
}

} // namespace
} // namespace Velto::Test
