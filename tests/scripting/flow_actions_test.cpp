// Group, if-else, random, trigger and custom, call-function, solve and
// send-value actions, and how each carries a probe.
#include "core/log.h"
#include "core/random.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/function_def_impl.h"
#include "scripting/call_function_action.h"
#include "scripting/custom_action.h"
#include "scripting/delay_action.h"
#include "scripting/group_action.h"
#include "scripting/if_else_action.h"
#include "scripting/log_debug_info_action.h"
#include "scripting/random_action.h"
#include "scripting_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {

// Registers functions the call actions look for by name.
class CFunctionTarget : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The signatures decide which calls succeed. Open takes nothing and can be called by name
    // alone, while Take needs a count, so a call action naming it answers false and adds no entry
    // to calls.
    void Open() { calls.push_back("Open"); }
    void Take(int count) { calls.push_back("Take " + std::to_string(count)); }
    // Solve and ReceiveCustomValue receive the call info as their first parameter. They keep its
    // sender so that a test can compare it with the very action that ran.
    void Solve(const SEventCallInfo& info) {
        calls.push_back("Solve");
        sender = info.sender;
    }
    void ReceiveCustomValue(const SEventCallInfo& info, const std::string& value) {
        calls.push_back("ReceiveCustomValue " + value);
        sender = info.sender;
    }

    // One target serves several cases in a row, so a test clears this list before each run it
    // checks. Otherwise entries of the previous case would fail the comparison of whole lists.
    std::vector<std::string> calls;
    std::shared_ptr<CRttiClass> sender;
};

VELTO_RTTI_CLASS(CFunctionTarget, CHierarchyObject, "CTestFunctionTarget", 0);

bool CFunctionTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // These strings are the names under which the functions are found. "Open" and "Take" are set
    // on the action by a test, but "Solve" and "ReceiveCustomValue" are asked for by the actions
    // themselves, so renaming either here breaks those calls.
    classInfo->AddFunction(MakeFunctionDef("Open", &CFunctionTarget::Open));
    classInfo->AddFunction(MakeFunctionDef("Take", &CFunctionTarget::Take));
    classInfo->AddFunction(MakeFunctionDef("Solve", &CFunctionTarget::Solve));
    classInfo->AddFunction(MakeFunctionDef("ReceiveCustomValue", &CFunctionTarget::ReceiveCustomValue));
    return true;
}

namespace {

using Log = std::vector<std::string>;

// Collects the warnings logged while it lives.
class WarningCapture {
public:
    WarningCapture() {
        // The sink captures this, so the object must stay at one address while the sink is
        // installed. That is why copying is deleted below. Other log levels are dropped, so they
        // cannot disturb the counted warnings.
        previous_ = SetLogSink([this](int level, const char*, int, const char*, const std::string& message) {
            if (level == LogWarning)
                warnings.push_back(message);
        });
    }
    // Puts back the sink that was active before. Captures that overlap must therefore end in the
    // reverse order of their creation, or a sink of a dead object would be installed again.
    ~WarningCapture() { SetLogSink(previous_); }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    std::vector<std::string> warnings;

private:
    LogSink previous_;
};

class FlowActionsTest : public ScriptingFixture {
protected:
    // The logging action writes what is asked of it to ScriptCallLog, such as "execute A" in a
    // real run, or "progress? A" and "probe A" in a probe. The tests read order and mode from
    // these lines.
    std::shared_ptr<CLoggingAction> MakeAction(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent) {
        return MakeOf<CLoggingAction>(name, parent);
    }
    std::shared_ptr<CCustomAction> MakeCustom(const std::string& name) { return MakeOf<CCustomAction>(name); }
    // The custom action may be null, which gives a trigger with nothing to fire.
    std::shared_ptr<CTriggerAction> MakeTrigger(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                                const std::shared_ptr<CCustomAction>& custom) {
        auto trigger = MakeOf<CTriggerAction>(name, parent);
        trigger->customAction = custom;
        return trigger;
    }
    enum class CyclePath { kDirect, kGroupAndIfElse, kDelay, kRandomAndOtherCustom };
    // A path from the custom action's group back to a trigger of it.
    void BuildCycle(CyclePath path, const std::shared_ptr<CCustomAction>& custom,
                    const std::shared_ptr<CHierarchyObject>& holder) {
        switch (path) {
        case CyclePath::kDirect:
            MakeTrigger("Again", holder, custom);
            break;
        // The chain is holder, "Group", its "Actions", "If", its "On True Actions", then the
        // trigger. The if-else gets no conditions and so takes its true branch, which is what
        // closes the cycle.
        case CyclePath::kGroupAndIfElse: {
            const auto group = MakeOf<CGroupAction>("Group", holder);
            const auto branch = MakeOf<CIfElseAction>("If", Make("Actions", group));
            MakeTrigger("Again", Make("On True Actions", branch), custom);
            break;
        }
        case CyclePath::kDelay:
            MakeTrigger("Again", Make("Actions", MakeOf<CDelayAction>("Now", holder)), custom);
            break;
        case CyclePath::kRandomAndOtherCustom: {
            // The random action has a single member, so its draw must pick "ToOther" whatever the
            // seed is. With a second member the cycle would close only on some runs.
            const auto other = MakeCustom("Other");
            MakeTrigger("ToOther", Make("Actions", MakeOf<CRandomAction>("Pick", holder)), other);
            MakeTrigger("Back", Make("OnTrigger", other), custom);
            break;
        }
        }
    }
    static void StartProbe() {
        ResetActionProbe();
        SetActionProbeMode(true);
    }
};

TEST_F(FlowActionsTest, GroupActionRunsItsEventGroupAndAnswersTrue) {
    const auto group = MakeOf<CGroupAction>("Group");
    EXPECT_TRUE(group->Run()) << "an empty group still succeeds";
    const auto holder = Make("Actions", group);
    // A is told not to execute, yet B and Actions_C still run and the group still answers true. A
    // member's failure neither stops the group nor reaches its answer.
    MakeAction("A", holder)->executes = false;
    MakeAction("B", holder);
    // This action is a child of the group itself, not of the "Actions" holder. It joins the event
    // group through its name, the group name followed by an underscore, and runs after the
    // holder's members.
    MakeAction("Actions_C", group);
    EXPECT_TRUE(group->Run());
    EXPECT_EQ(ScriptCallLog(), (Log{"execute A", "execute B", "execute Actions_C"}));

    ScriptCallLog().clear();
    StartProbe();
    EXPECT_TRUE(group->Run());
    // In a probe each member is first asked for progress and then probed before the next member's
    // turn. No "execute" line may appear.
    EXPECT_EQ(ScriptCallLog(), (Log{"progress? A", "probe A", "progress? B", "probe B", "progress? Actions_C",
                                    "probe Actions_C"}));
}

TEST_F(FlowActionsTest, IfElseChoosesTheBranchByItsConditionsInBothModes) {
    struct Case {
        const char* label;
        bool allMode;
        std::vector<bool> conditions;
        bool trueBranch;
    };
    // The second row is the surprising one: "any" over nothing would usually be false, but an
    // empty condition group chooses the true branch in both modes.
    const Case cases[] = {
        {"empty group, all mode", true, {}, true},
        {"empty group, any mode", false, {}, true},
        {"all hold", true, {true, true}, true},
        {"one fails, all mode", true, {true, false}, false},
        {"one holds, any mode", false, {false, true}, true},
        {"none holds, any mode", false, {false, false}, false},
    };
    for (const bool probe : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (probe ? " (probe)" : ""));
            const auto action = MakeOf<CIfElseAction>("If");
            EXPECT_FALSE(action->IsGameProgress());
            action->SetAllConditionsRequired(c.allMode);
            // The conditions hang directly under the action as "Conditions_0", "Conditions_1" and
            // so on, and belong to its condition group by that name alone.
            for (std::size_t i = 0; i < c.conditions.size(); ++i)
                MakeCondition("Conditions_" + std::to_string(i), action, c.conditions[i]);
            MakeAction("Yes", Make("On True Actions", action));
            MakeAction("No", Make("On False Actions", action));
            ScriptCallLog().clear();
            if (probe)
                StartProbe();
            EXPECT_TRUE(action->Run());
            // Probe mode is not tied to the action, so it is switched off right after the run,
            // before the checks and before the next case is built.
            SetActionProbeMode(false);
            const std::string chosen = c.trueBranch ? "Yes" : "No";
            const std::string expected = (probe ? "probe " : "execute ") + chosen;
            // The log is searched instead of compared as a whole because evaluating conditions,
            // and asking for progress in a probe, add lines of their own. The second search proves
            // that the other branch stayed untouched.
            EXPECT_NE(std::find(ScriptCallLog().begin(), ScriptCallLog().end(), expected), ScriptCallLog().end());
            const std::string other = (probe ? "probe " : "execute ") + std::string(c.trueBranch ? "No" : "Yes");
            EXPECT_EQ(std::find(ScriptCallLog().begin(), ScriptCallLog().end(), other), ScriptCallLog().end());
            // Each case builds another action named "If". Destroying it here keeps the cases from
            // piling up in the one hierarchy they share.
            action->Destroy();
        }
    }
}

TEST_F(FlowActionsTest, IfElseEntriesAreEventGroupsWithTheActionList) {
    const auto& classInfo = CIfElseAction::StaticClassInfo();
    for (const char* name : {"On True Actions", "On False Actions"}) {
        SCOPED_TRACE(name);
        const auto field = classInfo->FindField(std::string("Events.") + name);
        ASSERT_TRUE(field);
        // Masking first and comparing with the same flag passes only if the whole flag is set, and
        // ignores whatever other flags the field carries.
        EXPECT_EQ(field->GetFlags() & kFieldFlagEditorKind1, kFieldFlagEditorKind1);
        EXPECT_TRUE(field->GetDescription().empty());
        ASSERT_TRUE(field->GetClassListBuilder());
        const auto offered = field->GetClassListBuilder()();
        ASSERT_TRUE(offered);
        // This has to be an assertion that ends the test, since captions 0 and 1 are read next and
        // a shorter list would not have them.
        ASSERT_GE(offered->GetEntryCount(), 2);
        EXPECT_EQ(offered->GetCaption(0), "...");
        EXPECT_EQ(offered->GetCaption(1), "CActionLogic");
    }
    // The lookups are used without a null check because the loop above has already asserted that
    // both fields exist.
    const auto trueIndex = classInfo->FindField("Events.On True Actions")->GetIndex();
    EXPECT_LT(trueIndex, classInfo->FindField("Events.On False Actions")->GetIndex());
    const auto function = CCallFunctionAction::StaticClassInfo()->FindField("Function");
    ASSERT_TRUE(function);
    EXPECT_EQ(function->GetFlags() & kFieldFlag40, kFieldFlag40);
    // Unlike the two branch fields, "Function" offers no class list.
    EXPECT_FALSE(function->GetClassListBuilder());
    EXPECT_TRUE(MakeOf<CIfElseAction>("New")->AreAllConditionsRequired());
}

TEST_F(FlowActionsTest, SavedIfElseKeepsItsBranchesAsChildrenOnly) {
    const auto action = MakeOf<CIfElseAction>("If");
    const auto onTrue = Make("On True Actions", action);
    MakeAction("T1", onTrue);
    MakeAction("T2", onTrue);
    const auto onFalse = Make("On False Actions", action);
    MakeAction("F1", onFalse);
    // The two names differ in one character that decides membership. "On False Actions_2" has the
    // underscore after the group name and counts as a member, while "On False ActionsX" does not
    // and must be missing from the collected group.
    MakeAction("On False Actions_2", action);
    MakeAction("On False ActionsX", action);

    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xmlText));
    const std::string text(xmlText.GetBytes().begin(), xmlText.GetBytes().end());
    // The branches are fields of the class, yet they must not be written as properties. The child
    // objects alone carry them, so a loaded copy has to find its groups again by name.
    EXPECT_EQ(text.find("PROPERTY NAME=\"On True Actions\""), std::string::npos) << text;
    EXPECT_EQ(text.find("PROPERTY NAME=\"On False Actions\""), std::string::npos) << text;

    CMemoryStreamWriter binary;
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    // Both saved forms are loaded into a new hierarchy each time, so nothing left from the
    // original or from the other format can supply the expected members.
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "XML" : "binary");
        const auto target = MakeHierarchy("target");
        if (xml) {
            CMemoryStreamReader reader(xmlText.GetBytes());
            const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
            ASSERT_TRUE(node);
            ASSERT_TRUE(target->LoadFromXml(*node));
        } else {
            CMemoryStreamReader reader(binary.GetBytes());
            ASSERT_TRUE(target->LoadRaw(reader));
        }
        const auto copy = DynamicCast<CIfElseAction>(target->FindObjectByPath("If"));
        ASSERT_TRUE(copy);
        const auto classInfo = copy->GetClassTypeInfo();
        const auto members = [&](const char* group) {
            Log names;
            // The group is collected from the loaded object through its field, so the check covers
            // both the members of the holder child and those that join by name.
            const auto collection = CHierarchyObject::CollectNamedGroup(copy, classInfo->FindField(group));
            for (const auto& member : collection->GetObjects())
                names.push_back(member->GetName());
            return names;
        };
        // The saved T1 and T2 come back in order. The false branch lists the holder's F1 first and
        // then the action that joined by its name.
        EXPECT_EQ(members("Events.On True Actions"), (Log{"T1", "T2"}));
        EXPECT_EQ(members("Events.On False Actions"), (Log{"F1", "On False Actions_2"}));
    }
}

TEST_F(FlowActionsTest, RandomActionRunsTheDrawnMemberOnly) {
    const auto random = MakeOf<CRandomAction>("Pick");
    EXPECT_FALSE(random->Run()) << "no members";
    const auto holder = Make("Actions", random);
    for (const char* name : {"A", "B", "C"})
        MakeAction(name, holder);
    const Log names = {"A", "B", "C"};
    for (const unsigned seed : {1u, 7u, 12345u, 99u}) {
        SCOPED_TRACE(seed);
        // Seeding twice with the same value makes the draw predictable: the first draw is used up
        // here, and the run then draws the same number again. A draw of 7, for example, gives 7 %
        // 3 = 1 and so "B". This holds only while the action takes one draw and reduces it by the
        // member count.
        EngineSeedRand(seed);
        const int expected = EngineRand() % 3;
        EngineSeedRand(seed);
        ScriptCallLog().clear();
        EXPECT_TRUE(random->Run());
        EXPECT_EQ(ScriptCallLog(), (Log{"execute " + names[expected]}));
    }

    // A condition drawn from the group answers false and nothing else is tried.
    const auto withCondition = MakeOf<CRandomAction>("Odd pick");
    // The condition is the group's only member, so the draw cannot avoid it.
    MakeCondition("Not an action", Make("Actions", withCondition), true);
    ScriptCallLog().clear();
    EXPECT_FALSE(withCondition->Run());
    EXPECT_TRUE(ScriptCallLog().empty());

    // A probe is not carried into a random group.
    ScriptCallLog().clear();
    StartProbe();
    // The answer is still true in a probe, so only the empty log shows that no member was reached.
    EXPECT_TRUE(random->Run());
    EXPECT_TRUE(ScriptCallLog().empty());
}

TEST_F(FlowActionsTest, OnlyOnceCustomActionRunsOnceOutsideProbes) {
    const auto custom = MakeCustom("Shared");
    custom->SetOnlyOnce(true);
    const auto holder = Make("OnTrigger", custom);
    const auto blocked = MakeAction("Blocked", holder);
    // This condition always fails, so "Blocked" never runs. Its "check" line in the log is the
    // sign that the trigger got as far as the group.
    MakeCondition("Conditions_no", blocked, false);
    const auto trigger = MakeTrigger("Fire", nullptr, custom);

    // A probe neither sets the mark nor is blocked before it is set.
    StartProbe();
    trigger->Run();
    trigger->Run();
    EXPECT_FALSE(custom->WasExecuted());
    // Two check lines mean that both probes went in. Had the first one set the mark, the second
    // would have left no line.
    EXPECT_EQ(ScriptCallLog(), (Log{"check Conditions_no", "check Conditions_no"}));
    SetActionProbeMode(false);

    // The first real trigger sets it although no member ran.
    ScriptCallLog().clear();
    EXPECT_FALSE(trigger->Run());
    EXPECT_TRUE(custom->WasExecuted());
    EXPECT_EQ(ScriptCallLog(), (Log{"check Conditions_no"}));
    // This member has no condition and could run. The empty log below therefore shows that the
    // custom action itself refuses, not that its members are blocked.
    MakeAction("Later", holder);
    ScriptCallLog().clear();
    EXPECT_FALSE(trigger->Run());
    // Calls the custom action directly with its probe argument, without a trigger action and with
    // probe mode off.
    EXPECT_FALSE(custom->Trigger(true)) << "once set, probes are blocked too";
    EXPECT_TRUE(ScriptCallLog().empty());

    // Without "Only Once" every trigger runs and the mark stays clear.
    const auto repeated = MakeCustom("Repeated");
    MakeAction("Each", Make("OnTrigger", repeated));
    const auto again = MakeTrigger("Again", nullptr, repeated);
    ScriptCallLog().clear();
    EXPECT_TRUE(again->Run());
    EXPECT_TRUE(again->Run());
    EXPECT_FALSE(repeated->WasExecuted());
    EXPECT_EQ(ScriptCallLog(), (Log{"execute Each", "execute Each"}));

    EXPECT_FALSE(MakeTrigger("Nowhere", nullptr, nullptr)->Run()) << "no custom action";
    // The custom action is first cast up to the hierarchy base, so the cast that follows is a real
    // check at run time. It must fail because a custom action is not an action that a group could
    // run.
    EXPECT_FALSE(DynamicCast<CActionLogic>(std::static_pointer_cast<CHierarchyObject>(custom)));
}

TEST_F(FlowActionsTest, TriggerPassesAProbeIntoTheCustomGroup) {
    const auto custom = MakeCustom("Shared");
    custom->SetOnlyOnce(true);
    MakeAction("Inside", Make("OnTrigger", custom));
    const auto trigger = MakeTrigger("Fire", nullptr, custom);
    StartProbe();
    // The trigger hands on the answer of the custom group, unlike the group action, which answers
    // true whatever its members do.
    EXPECT_FALSE(trigger->Run()) << "the member's probe answered false";
    EXPECT_EQ(ScriptCallLog(), (Log{"progress? Inside", "probe Inside"}));
    EXPECT_FALSE(custom->WasExecuted());
}

TEST_F(FlowActionsTest, CustomActionCyclesEndWithOneWarning) {
    struct Case {
        const char* label;
        CyclePath path;
        // Random actions are not probed into: a probe never closes that cycle.
        bool probeReachesCycle;
    };
    const Case cases[] = {
        {"directly", CyclePath::kDirect, true},
        {"through a group and an if-else", CyclePath::kGroupAndIfElse, true},
        {"through a delay of 0", CyclePath::kDelay, true},
        {"through a random action and a second custom action", CyclePath::kRandomAndOtherCustom, false},
    };
    for (const bool probe : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (probe ? " (probe)" : ""));
            const auto custom = MakeCustom("Loop");
            const auto holder = Make("OnTrigger", custom);
            // "Work" is added before the cycle, so it runs at the start of every pass through the
            // group. Its count in the log is thus the number of passes.
            MakeAction("Work", holder);
            BuildCycle(c.path, custom, holder);
            const auto trigger = MakeTrigger("Start", nullptr, custom);
            // Created only after the objects are built, so warnings from building them are not
            // counted.
            WarningCapture capture;
            ScriptCallLog().clear();
            if (probe)
                StartProbe();
            trigger->Run();
            SetActionProbeMode(false);
            // The one combination without a warning is a probe of the random path, where the probe
            // stops at the random action and never comes back to "Loop".
            const std::size_t warnings = (probe && !c.probeReachesCycle) ? 0 : 1;
            ASSERT_EQ(capture.warnings.size(), warnings);
            if (warnings > 0) {
                EXPECT_NE(capture.warnings[0].find("Loop"), std::string::npos) << capture.warnings[0];
            }
            // One pass only: the trigger inside the cycle reaches the custom action while it is
            // still running and is turned away, so "Work" is not called a second time.
            EXPECT_EQ(std::count(ScriptCallLog().begin(), ScriptCallLog().end(), probe ? "probe Work" : "execute Work"),
                      1);
            // Once the run is over the custom action triggers again.
            ScriptCallLog().clear();
            if (probe)
                StartProbe();
            trigger->Run();
            SetActionProbeMode(false);
            // The same capture spans both runs, so the count adds up: 1 + 1 = 2 where the cycle is
            // reached and 0 where it is not. A guard that stayed set after the first run would
            // also lose the "Work" line below.
            EXPECT_EQ(capture.warnings.size(), 2 * warnings);
            EXPECT_EQ(std::count(ScriptCallLog().begin(), ScriptCallLog().end(), probe ? "probe Work" : "execute Work"),
                      1);
            // The next case reuses names such as "Loop" and "Start", so it begins in a hierarchy
            // of its own.
            hierarchy = MakeHierarchy();
        }
    }
}

TEST_F(FlowActionsTest, CallActionsBindFunctionsByName) {
    const auto target = MakeOf<CFunctionTarget>("Target");
    const auto plain = Make("Plain");
    struct CallCase {
        const char* label;
        std::shared_ptr<CHierarchyObject> object;
        const char* function;
        bool answer;
        Log calls;
    };
    const CallCase calls[] = {
        {"function without parameters", target, "Open", true, {"Open"}},
        {"function with parameters", target, "Take", false, {}},
        {"unknown function", target, "Close", false, {}},
        {"no object", nullptr, "Open", false, {}},
    };
    for (const CallCase& c : calls) {
        SCOPED_TRACE(c.label);
        target->calls.clear();
        const auto action = MakeOf<CCallFunctionAction>("Call");
        action->object = c.object;
        action->function = c.function;
        // The answer and the recorded calls are checked apart, because an action could answer
        // false after having made the call.
        EXPECT_EQ(action->Run(), c.answer);
        EXPECT_EQ(target->calls, c.calls);
    }

    const auto solve = MakeOf<CSolveAction>("Solve");
    // The two actions differ without a target: solving answers false, while sending a value
    // further down answers true. Both answer true for a target that lacks the function.
    EXPECT_FALSE(solve->Run()) << "no target";
    solve->target = plain;
    EXPECT_TRUE(solve->Run()) << "a target without \"Solve\"";
    solve->target = target;
    target->calls.clear();
    EXPECT_TRUE(solve->Run());
    EXPECT_EQ(target->calls, (Log{"Solve"}));
    EXPECT_EQ(target->sender, solve);

    const auto send = MakeOf<CSendValueAction>("Send");
    send->value = "42";
    EXPECT_TRUE(send->Run()) << "no target";
    send->target = plain;
    EXPECT_TRUE(send->Run());
    send->target = target;
    target->calls.clear();
    // Solve has already left its action here, so the sender is cleared to make sure that the one
    // read below comes from the send.
    target->sender.reset();
    EXPECT_TRUE(send->Run());
    EXPECT_EQ(target->calls, (Log{"ReceiveCustomValue 42"}));
    EXPECT_EQ(target->sender, send);

    // Registered in this order, "Value" before "Target".
    const auto sendClass = CSendValueAction::StaticClassInfo();
    EXPECT_LT(sendClass->FindField("Value")->GetIndex(), sendClass->FindField("Target")->GetIndex());

    const auto log = MakeOf<CLogDebugInfoAction>("Note");
    EXPECT_EQ(log->logLevel, 1);
    EXPECT_TRUE(log->Run());
    StartProbe();
    EXPECT_TRUE(log->Run());
}

} // namespace
} // namespace Velto::Test
