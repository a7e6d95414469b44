/*
 * Exercises the groups that objects form out of their named children: event groups whose actions
 * run, condition groups that are checked in a mode, timers that call a function by name, and the
 * enter and leave events of a root. An owner class registers the group and function names, each
 * test builds a small tree below such an owner, runs a group, and compares logs. Runs and checks
 * arrive in the hook's log, while the owner and the deleting action keep lists of their own. The
 * logs grow in call order, so tests clear them between phases. The later tests change or delete
 * parts of the tree between runs or from inside an action.
 */
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/hierarchy_root.h"
#include "hierarchy_test_support.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/timer.h"
#include "support/hierarchy_doubles.h"
#include "support/script_hook_double.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

VELTO_RTTI_CLASS(CRecordingAction, CActionLogic, "CTestRecordingAction", 0);
VELTO_RTTI_CLASS(CRecordingCondition, CCondition, "CTestRecordingCondition", 0);

namespace {

// An object with an event group, a condition group and functions that log.
class CGroupOwner : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Blink() { calls.push_back("Blink"); }
    // Reads the flag at the moment of the call, so the log tells whether it was still set while
    // the handler ran: "enter first" if so, otherwise "enter".
    void Entered() { calls.push_back(std::string("enter") + (IsFirstEnter() ? " first" : "")); }
    void FirstEntered() { calls.push_back("first enter"); }
    void Left() { calls.push_back("leave"); }

    // Names of the functions called, oldest first.
    std::vector<std::string> calls;
};

VELTO_RTTI_CLASS(CGroupOwner, CHierarchyObject, "CGroupOwner", 0);

// The two valueless fields only announce groups: the first is looked up as "Events.OnClick" and
// run as "OnClick", the second is checked as "Conditions". The function names are the strings that
// StartTimer and ConnectTrigger are given below, so renaming one here makes those lookups fail.
bool CGroupOwner::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateValuelessField("Events", "OnClick"));
    info->AddField(CreateValuelessField("", "Conditions"));
    info->AddFunction(MakeFunctionDef("Blink", &CGroupOwner::Blink));
    info->AddFunction(MakeFunctionDef("Entered", &CGroupOwner::Entered));
    info->AddFunction(MakeFunctionDef("FirstEntered", &CGroupOwner::FirstEntered));
    info->AddFunction(MakeFunctionDef("Left", &CGroupOwner::Left));
    return true;
}

// "CTestDeletingAction": runs the test's deletion, then reads itself again and logs its name.
class CDeletingAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The effect may delete this very action, and GetName() afterwards still reads its members.
    // The order is deliberate: logging after the effect shows that the object outlives its own
    // deletion until the run is over.
    bool Execute() override {
        if (effect)
            effect();
        if (executed != nullptr)
            executed->push_back(GetName());
        // Reports success whatever the effect did, so a deletion by itself does not turn the
        // result of a run into false.
        return true;
    }

    // May be left empty; the action then just logs.
    std::function<void()> effect;
    // Not owned. The vector has to outlive every run of the action; null turns the logging off.
    std::vector<std::string>* executed = nullptr;
};

VELTO_RTTI_CLASS(CDeletingAction, CActionLogic, "CTestDeletingAction", 0);

class ObjectGroupsTest : public HierarchyFixture {
protected:
    // Over the scripting layer's hook, which the fixture's registration installs.
    void SetUp() override {
        // Has to come first: installed before it, the recording hook would be replaced by the one
        // from the registration and the log would stay empty.
        HierarchyFixture::SetUp();
        SetScriptHook(&hook);
    }
    std::shared_ptr<CGroupOwner> MakeOwner(const std::string& name) {
        return DynamicCast<CGroupOwner>(Make(name, nullptr, "CGroupOwner"));
    }
    template <class T>
    std::shared_ptr<T> MakeOf(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent) {
        // The class comes from T itself, so the cast back to T matches the class that was asked
        // for.
        return DynamicCast<T>(hierarchy->NewObjectOfClass(name, ClassInfoOf<T>(), parent));
    }
    // Looks at direct children only and keeps their order; a child of another class gives a null
    // cast and is left out.
    std::vector<std::shared_ptr<CTimer>> TimersOf(const CHierarchyObject& object) {
        std::vector<std::shared_ptr<CTimer>> timers;
        for (CHierarchyObject* child : object.GetChildren()) {
            if (auto timer = DynamicCast<CTimer>(child->GetSelf()))
                timers.push_back(timer);
        }
        return timers;
    }

    // Holds entries such as "run A", "check c1" or "stop Timers_Blink" in the order in which they
    // happened.
    RecordingScriptHook hook;
};

TEST_F(ObjectGroupsTest, EventRunsTheHoldersChildrenThenThePrefixedChildren) {
    const auto owner = MakeOwner("Door");
    // The holder is an action itself: only its children run.
    const auto holder = MakeOf<CRecordingAction>("OnClick", owner);
    MakeOf<CRecordingAction>("A", holder);
    // A plain object, not an action: it is a member of the group and is counted there, but running
    // the group passes over it.
    Make("Note", holder);
    const auto b = MakeOf<CRecordingAction>("B", holder);
    // Shares the first letters but has no underscore after the event's name, so it does not belong
    // to the group; "OnClick_extra" does.
    MakeOf<CRecordingAction>("OnClickX", owner);
    MakeOf<CRecordingAction>("OnClick_extra", owner);

    EXPECT_TRUE(owner->RunEventActions("OnClick"));
    EXPECT_EQ(hook.log, (std::vector<std::string>{"run A", "run B", "run OnClick_extra"}));

    const auto group = CHierarchyObject::CollectNamedGroup(owner, owner->GetClassTypeInfo()->FindField("Events.OnClick"));
    // The four are A, Note, B and OnClick_extra. The holder itself is not counted, although it is
    // an action.
    EXPECT_EQ(group->GetCount(), 4u);
    EXPECT_EQ(group->GetItem(1)->GetName(), "Note");
    // Filtering by the action class drops Note and leaves A, B and OnClick_extra.
    EXPECT_EQ(CollectNamedGroupOfClass(owner, owner->GetClassTypeInfo()->FindField("Events.OnClick"),
                                       ClassInfoOf<CActionLogic>().get())
                  ->GetCount(),
              3u);
    // Null arguments give an empty collection rather than a null pointer, since the count is read
    // straight from the result.
    EXPECT_EQ(CHierarchyObject::CollectNamedGroup(nullptr, nullptr)->GetCount(), 0u);

    // Every action failing, or an event the class does not register: false.
    for (CHierarchyObject* child : holder->GetChildren()) {
        // Note gives a null cast here and keeps out of the way.
        if (auto action = DynamicCast<CRecordingAction>(child->GetSelf()))
            action->succeeds = false;
    }
    DynamicCast<CRecordingAction>(owner->FindChild("OnClick_extra"))->succeeds = false;
    hook.log.clear();
    EXPECT_FALSE(owner->RunEventActions("OnClick"));
    // Still three entries: a failing action does not stop the ones behind it, unlike the "all"
    // mode of conditions.
    EXPECT_EQ(hook.log.size(), 3u);
    EXPECT_FALSE(owner->RunEventActions("OnHover"));
    (void)b;
}

TEST_F(ObjectGroupsTest, ConditionModes) {
    // For a member that is not a condition the other two flags have no effect, because the loop
    // below makes a plain object and moves on.
    struct Member {
        bool isCondition;
        bool holds;
        bool negate;
    };
    struct Case {
        const char* label;
        std::vector<Member> members;
        // 1 asks for all conditions to hold and 0 for any of them; 2 stands for a value that is
        // neither.
        int mode;
        bool expected;
    };
    const Member yes{true, true, false};
    const Member no{true, false, false};
    const Member negatedYes{true, true, true};
    const Member plain{false, false, false};
    // An empty group holds in every mode tried, even 2, but with a member in it mode 2 fails.
    // Objects that are not conditions neither pass nor fail: a lone one satisfies "all", as
    // nothing fails, and misses "any", as nothing holds. It still makes the group non-empty, which
    // is why "any" gives true for {} and false for {plain}.
    const Case cases[] = {
        {"empty, all", {}, 1, true},
        {"empty, any", {}, 0, true},
        {"empty, other mode", {}, 2, true},
        {"only a non-condition, all", {plain}, 1, true},
        {"only a non-condition, any", {plain}, 0, false},
        {"true and non-condition, all", {yes, plain}, 1, true},
        {"true and non-condition, any", {plain, yes}, 0, true},
        {"false and non-condition, all", {no, plain}, 1, false},
        {"false and non-condition, any", {plain, no}, 0, false},
        {"true then false, all", {yes, no}, 1, false},
        {"false then true, any", {no, yes}, 0, true},
        {"negated true, all", {negatedYes}, 1, false},
        {"other mode, non-empty", {yes}, 2, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Each case gets an owner with a name of its own, so no members are left over from the
        // case before.
        const auto owner = MakeOwner("Owner" + std::to_string(index++));
        const auto holder = Make("Conditions", owner);
        int n = 0;
        for (const Member& member : c.members) {
            const std::string name = "m" + std::to_string(n++);
            if (!member.isCondition) {
                Make(name, holder);
                continue;
            }
            const auto condition = MakeOf<CRecordingCondition>(name, holder);
            condition->holds = member.holds;
            // Negation turns the result around: a condition with holds = true and negate = true
            // counts as false, so "all" fails on it.
            condition->SetReversed(member.negate);
        }
        EXPECT_EQ(owner->CheckConditionGroup("Conditions", c.mode), c.expected) << c.label;
    }
    // A group the class does not register holds.
    EXPECT_TRUE(MakeOwner("Bare")->CheckConditionGroup("Missing", 1));
    // "All" stops at the first failure.
    const auto owner = MakeOwner("Short");
    // No holder exists here; the prefixed children make up the group on their own.
    MakeOf<CRecordingCondition>("Conditions_a", owner)->holds = false;
    // Never reached, so its own result does not matter; a check of it would show as a second log
    // entry.
    MakeOf<CRecordingCondition>("Conditions_b", owner);
    hook.log.clear();
    EXPECT_FALSE(owner->CheckConditionGroup("Conditions", 1));
    EXPECT_EQ(hook.log, (std::vector<std::string>{"check Conditions_a"}));
}

TEST_F(ObjectGroupsTest, StartTimerRules) {
    const auto projectOwner = MakeFakeOwner();
    hierarchy->SetOwner(projectOwner);
    const auto owner = MakeOwner("Lamp");

    struct Case {
        float requested;
        float expected;
    };
    // Zero and negative times are raised to 0.001, while 2.5 passes unchanged. No arithmetic
    // touches an accepted value, so the floats can be compared exactly.
    for (const Case c : {Case{0.0f, 0.001f}, Case{-5.0f, 0.001f}, Case{2.5f, 2.5f}}) {
        ASSERT_TRUE(owner->StartTimer("Blink", "Blink", c.requested, true)) << c.requested;
        // The timer becomes a child of the starter, named "Timers_" plus the name it was started
        // under.
        const auto timer = DynamicCast<CTimer>(owner->FindChild("Timers_Blink"));
        ASSERT_TRUE(timer);
        EXPECT_EQ(timer->timer, c.expected);
        EXPECT_TRUE(timer->autoDelete);
        EXPECT_TRUE(timer->useFastForward);
        EXPECT_TRUE(timer->active);
        // Each round starts the same name again, so the count stays at one only if the timer of
        // the round before is taken out of the tree.
        EXPECT_EQ(TimersOf(*owner).size(), 1u);
    }
    // The restarts in the loop hand over timers too; without clearing, the count of one below
    // could not be pinned on the next start.
    projectOwner->registrationList.clear();

    // Starting a name again stops the running one and hands it over.
    hook.log.clear();
    ASSERT_TRUE(owner->StartTimer("Blink", "Blink", 1.0f, false));
    // The old timer stops before the new one starts. Both carry the same name, so the order of the
    // entries is the only thing that tells them apart.
    EXPECT_EQ(hook.log, (std::vector<std::string>{"stop Timers_Blink", "start Timers_Blink"}));
    ASSERT_EQ(projectOwner->registrationList.size(), 1u);
    ASSERT_EQ(TimersOf(*owner).size(), 1u);
    EXPECT_TRUE(TimersOf(*owner).front()->active);

    // The elapsed timer calls the starter's function.
    const auto timer = TimersOf(*owner).back();
    // Fired by hand, so the test does not wait for the time to pass.
    EXPECT_EQ(timer->FireTrigger("OnTimer"), kFireCalled);
    // Exactly one call: neither the starts nor the replaced timers called the function.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"Blink"}));

    // A function the starter does not have: false, the timer stays unstarted.
    EXPECT_FALSE(owner->StartTimer("Fail", "Missing", 1.0f, false));
    // The timer child is made before the function is found to be missing, so it stays in the tree
    // after the failed start.
    const auto failed = DynamicCast<CTimer>(owner->FindChild("Timers_Fail"));
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->active);

    // Stopped by name: handed over and gone; other names stay.
    owner->StopTimer("Blink");
    EXPECT_FALSE(owner->FindChild("Timers_Blink"));
    EXPECT_TRUE(owner->FindChild("Timers_Fail"));

    // Editor mode starts nothing.
    const auto editor = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(true, false));
    // Adds a reference in the fixture's list, so the hierarchy does not go away with the local
    // pointer.
    made.push_back(editor);
    const auto inEditor = DynamicCast<CGroupOwner>(editor->NewObject("Lamp", "CGroupOwner", nullptr));
    EXPECT_FALSE(inEditor->StartTimer("Blink", "Blink", 1.0f, false));
    // Unlike the start with a missing function, this one is refused before a timer child is made.
    EXPECT_EQ(inEditor->GetChildCount(), 0u);
}

TEST_F(ObjectGroupsTest, RootEventsOverThreeEntries) {
    const auto root = DynamicCast<CHierarchyRoot>(hierarchy->GetRoot());
    ASSERT_TRUE(root);
    const auto listener = MakeOwner("Listener");
    // Listener functions are bound by their registered names, one for each of the root's three
    // events.
    ASSERT_TRUE(root->ConnectTrigger("OnEnterLocation", listener, "Entered", false));
    ASSERT_TRUE(root->ConnectTrigger("OnFirstEnterLocation", listener, "FirstEntered", false));
    ASSERT_TRUE(root->ConnectTrigger("OnLeaveLocation", listener, "Left", false));

    // The second entry clears FirstEnter only after its "OnEnterLocation" has run.
    const std::vector<std::vector<std::string>> expected = {
        {"enter first", "first enter", "leave"},
        {"enter first", "leave"},
        {"enter", "leave"},
    };
    // The flag as it stands after OnEnter() has returned. For entry 1 it is false although the
    // handler has just logged "first", which places the clearing between the two.
    const bool firstEnterDuring[] = {true, false, false};
    for (std::size_t entry = 0; entry < expected.size(); ++entry) {
        listener->calls.clear();
        root->OnEnter();
        EXPECT_EQ(listener->IsFirstEnter(), firstEnterDuring[entry]) << entry;
        root->OnLeave();
        EXPECT_EQ(listener->calls, expected[entry]) << entry;
    }

    // A root stored after its first entry fires no first-entry event.
    const auto other = MakeHierarchy("Stored");
    const auto stored = other->GetRoot();
    const auto field = stored->GetClassTypeInfo()->FindField("FirstEnterPassed");
    ASSERT_TRUE(field);
    // SetValue takes the address of the value, so a named variable is needed.
    const bool on = true;
    ASSERT_TRUE(field->SetValue(stored.get(), &on, 0));
    // Only the first-entry event is connected, so an empty log means precisely that it did not
    // fire.
    ASSERT_TRUE(stored->ConnectTrigger("OnFirstEnterLocation", listener, "FirstEntered", false));
    listener->calls.clear();
    stored->OnEnter();
    EXPECT_TRUE(listener->calls.empty());
}

// An action that deletes itself, a later member, the group's holder or the owner: every member
// the run started with still runs, and each deleted one goes when the run ends.
TEST_F(ObjectGroupsTest, MembersDeletedByAnActionRunAndGoWhenTheRunEnds) {
    // The values are indexes into the victims array below; both have to keep the same order.
    enum Victim { kItself, kLaterMember, kHolder, kOwner };
    struct Case {
        const char* label;
        Victim victim;
        std::vector<std::string> log;
    };
    // A and B run in all four cases. Only when A deletes itself does B keep its condition, so only
    // there does a check follow "run B"; deleting the holder or the owner takes B's children away
    // as well.
    const Case cases[] = {
        {"itself", kItself, {"run A", "run B", "check Conditions_c", "run OnClick_extra"}},
        // A deleted action loses its children: its condition group is empty then.
        {"a later member", kLaterMember, {"run A", "run B", "run OnClick_extra"}},
        {"the holder", kHolder, {"run A", "run B", "run OnClick_extra"}},
        {"the owner", kOwner, {"run A", "run B", "run OnClick_extra"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        std::vector<std::string> executed;
        std::shared_ptr<CHierarchyObject> owner = MakeOwner("Door" + std::to_string(index++));
        std::shared_ptr<CHierarchyObject> holder = Make("OnClick", owner);
        auto first = MakeOf<CDeletingAction>("A", holder);
        auto second = MakeOf<CDeletingAction>("B", holder);
        // Placed straight under B by its prefix, without a holder.
        MakeOf<CRecordingCondition>("Conditions_c", second);
        MakeOf<CRecordingAction>("OnClick_extra", owner);
        first->executed = &executed;
        second->executed = &executed;
        KYVE_GUID victimGuid{};
        std::weak_ptr<CHierarchyObject> victim;
        {
            // The array holds strong references to all four candidates. The inner scope ends them
            // before the run; otherwise nothing could expire.
            const std::shared_ptr<CHierarchyObject> victims[] = {first, second, holder, owner};
            victimGuid = victims[c.victim]->GetGuid();
            victim = victims[c.victim];
        }
        // Captures the identifier and not a pointer, since a shared pointer inside the effect
        // would keep the victim alive.
        first->effect = [this, victimGuid] { hierarchy->DeleteObjectByGuid(victimGuid); };
        const std::weak_ptr<CHierarchyObject> firstAlive = first;
        const std::weak_ptr<CHierarchyObject> secondAlive = second;
        // A plain pointer that adds no owner, because the owner itself may be the victim.
        CHierarchyObject* const door = owner.get();
        // Only the tree owns them now.
        first.reset();
        second.reset();
        holder.reset();
        owner.reset();

        hook.log.clear();
        EXPECT_TRUE(door->RunEventActions("OnClick")) << c.label;
        EXPECT_EQ(hook.log, c.log) << c.label;
        EXPECT_EQ(executed, (std::vector<std::string>{"A", "B"})) << c.label;
        // Checked after the run has returned: the deletion is put off during the run but not
        // beyond it.
        EXPECT_TRUE(victim.expired()) << c.label;
        // A goes with itself, the holder or the owner; it survives only if B was the victim. The
        // next line is the mirror image for B.
        EXPECT_EQ(firstAlive.expired(), c.victim != kLaterMember) << c.label;
        EXPECT_EQ(secondAlive.expired(), c.victim != kItself) << c.label;
        // In the owner case door already dangles and must not be read. In the others the tree is
        // removed before the next case.
        if (c.victim != kOwner)
            hierarchy->DeleteObjectByGuid(door->GetGuid());
    }

    // An action run alone that deletes itself lives to the end of its run.
    std::vector<std::string> executed;
    // No group is running here, so the action's own run has to keep it alive.
    auto lone = MakeOf<CDeletingAction>("Lone", nullptr);
    lone->executed = &executed;
    const KYVE_GUID loneGuid = lone->GetGuid();
    lone->effect = [this, loneGuid] { hierarchy->DeleteObjectByGuid(loneGuid); };
    // Used for the one call only; once Run() returns the object is gone.
    CDeletingAction* const raw = lone.get();
    const std::weak_ptr<CHierarchyObject> loneAlive = lone;
    lone.reset();
    EXPECT_TRUE(raw->Run());
    EXPECT_EQ(executed, (std::vector<std::string>{"Lone"}));
    EXPECT_TRUE(loneAlive.expired());
}

// A member whose last owner drops it without deleting it through the hierarchy is skipped.
TEST_F(ObjectGroupsTest, AMemberFreedPastTheHierarchyIsSkipped) {
    const auto owner = MakeOwner("Chest");
    const auto holder = Make("OnClick", owner);
    const auto first = MakeOf<CDeletingAction>("A", holder);
    auto second = MakeOf<CRecordingAction>("B", holder);
    MakeOf<CRecordingAction>("C", holder);
    // Captures by reference, because the effect has to reset the test's own pointer to B and not a
    // copy of it.
    first->effect = [&] {
        holder->RemoveChild(second);
        // Has to come before the reset, as it still reads the object through the pointer. The
        // three steps together leave B without an owner in the middle of the run.
        hierarchy->UnregisterObject(*second);
        second.reset();
    };
    const std::weak_ptr<CHierarchyObject> secondAlive = second;
    hook.log.clear();
    EXPECT_TRUE(owner->RunEventActions("OnClick"));
    // B is missing here, whereas a member deleted through the hierarchy would still have run. C
    // behind it is not affected.
    EXPECT_EQ(hook.log, (std::vector<std::string>{"run A", "run C"}));
    EXPECT_TRUE(secondAlive.expired());
}

// A group is walked once and then kept: whatever changed in its tree since the last run, by
// an edit between runs or by an action during one, is seen at the next run, in tree order.
TEST_F(ObjectGroupsTest, TheNextRunSeesEveryChangeToTheGroupsTree) {
    // These references keep objects alive even after a change has deleted them. A deleted member
    // therefore has to drop out of the group because of the deletion, not because its memory was
    // freed.
    struct Tree {
        std::shared_ptr<CHierarchyObject> owner;
        std::shared_ptr<CHierarchyObject> holder;
        std::shared_ptr<CDeletingAction> a;
        std::shared_ptr<CRecordingAction> b;
        std::shared_ptr<CHierarchyObject> conditions;
        std::shared_ptr<CHierarchyObject> elsewhere;
    };
    struct Case {
        const char* label;
        std::function<void(Tree&)> change;
        std::vector<std::string> log;
        // Made by A's effect in the first run rather than between the runs.
        bool duringTheRun = false;
    };
    // The log of the unchanged tree. The check of c1 follows "run B" because c1 sits in B's
    // condition group; Spare has no matching prefix and does not appear.
    const std::vector<std::string> before = {"run A", "run B", "check c1", "run OnClick_x"};
    const Case cases[] = {
        {"nothing", [](Tree&) {}, before},
        {"a member added", [this](Tree& t) { MakeOf<CRecordingAction>("C", t.holder); },
         {"run A", "run B", "check c1", "run C", "run OnClick_x"}},
        {"a member added by an action", [this](Tree& t) { MakeOf<CRecordingAction>("C", t.holder); },
         {"run A", "run B", "check c1", "run C", "run OnClick_x"}, true},
        {"a member deleted", [this](Tree& t) { hierarchy->DeleteObjectByGuid(t.a->GetGuid()); },
         {"run B", "check c1", "run OnClick_x"}},
        {"a member deleted by an action", [this](Tree& t) { hierarchy->DeleteObjectByGuid(t.b->GetGuid()); },
         {"run A", "run OnClick_x"}, true},
        // The new one likely takes the old one's place in memory too.
        {"a member deleted and another made in its place",
         [this](Tree& t) {
             // The identifier is copied out before the pointers are dropped. Both B and its
             // condition holder are let go so that the test does not keep the old objects alive.
             // The new B has no conditions, so no check follows it.
             const KYVE_GUID guid = t.b->GetGuid();
             t.b.reset();
             t.conditions.reset();
             hierarchy->DeleteObjectByGuid(guid);
             t.b = MakeOf<CRecordingAction>("B", t.holder);
         },
         {"run A", "run B", "run OnClick_x"}},
        {"a member removed without deletion", [](Tree& t) { t.holder->RemoveChild(t.a); },
         {"run B", "check c1", "run OnClick_x"}},
        {"members reordered", [](Tree& t) { t.b->MoveBackward(); }, {"run B", "check c1", "run A", "run OnClick_x"}},
        {"members reordered by an action", [](Tree& t) { t.b->MoveBackward(); },
         {"run B", "check c1", "run A", "run OnClick_x"}, true},
        {"a member moved to another object", [](Tree& t) { t.a->Reparent(t.elsewhere, false); },
         {"run B", "check c1", "run OnClick_x"}},
        {"a child renamed into the prefix",
         [](Tree& t) { t.owner->FindChild("Spare")->Rename("OnClick_y"); },
         {"run A", "run B", "check c1", "run OnClick_x", "run OnClick_y"}},
        {"a prefixed member renamed out", [](Tree& t) { t.owner->FindChild("OnClick_x")->Rename("Other"); },
         {"run A", "run B", "check c1"}},
        {"a prefixed member renamed with SetName", [](Tree& t) { t.owner->FindChild("OnClick_x")->SetName("Other"); },
         {"run A", "run B", "check c1"}},
        {"the holder renamed", [](Tree& t) { t.holder->Rename("OnClickOld"); }, {"run OnClick_x"}},
        {"a new holder in front of the old one",
         [this](Tree& t) {
             // The old holder gives up the name first. The new one is made after OnClick_x, yet D
             // runs before it: the holder's children come ahead of prefixed children wherever the
             // holder stands.
             t.holder->Rename("OnClickOld");
             const auto holder = Make("OnClick", t.owner);
             MakeOf<CRecordingAction>("D", holder);
         },
         {"run D", "run OnClick_x"}},
        {"a condition added", [this](Tree& t) { MakeOf<CRecordingCondition>("c2", t.conditions); },
         {"run A", "run B", "check c1", "check c2", "run OnClick_x"}},
        {"a condition added by an action", [this](Tree& t) { MakeOf<CRecordingCondition>("c2", t.conditions); },
         {"run A", "run B", "check c1", "check c2", "run OnClick_x"}, true},
        {"a prefixed condition added", [this](Tree& t) { MakeOf<CRecordingCondition>("Conditions_z", t.b); },
         {"run A", "run B", "check c1", "check Conditions_z", "run OnClick_x"}},
        {"a condition deleted",
         [this](Tree& t) { hierarchy->DeleteObjectByGuid(t.conditions->GetChild(0)->GetGuid()); },
         {"run A", "run B", "run OnClick_x"}},
        {"the conditions' holder renamed", [](Tree& t) { t.conditions->Rename("Unused"); },
         {"run A", "run B", "run OnClick_x"}},
        {"the whole group deleted", [this](Tree& t) { hierarchy->DeleteObjectByGuid(t.holder->GetGuid()); },
         {"run OnClick_x"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        Tree tree;
        tree.owner = MakeOwner("Gate" + std::to_string(index++));
        tree.holder = Make("OnClick", tree.owner);
        tree.a = MakeOf<CDeletingAction>("A", tree.holder);
        tree.b = MakeOf<CRecordingAction>("B", tree.holder);
        tree.conditions = Make("Conditions", tree.b);
        MakeOf<CRecordingCondition>("c1", tree.conditions);
        MakeOf<CRecordingAction>("OnClick_x", tree.owner);
        MakeOf<CRecordingAction>("Spare", tree.owner);
        // The target for the case that moves a member away; it lies outside the owner's tree.
        tree.elsewhere = Make("Elsewhere", nullptr);
        if (c.duringTheRun) {
            tree.a->effect = [&tree, &c] {
                tree.a->effect = nullptr;
                c.change(tree);
            };
        }

        hook.log.clear();
        // The first run makes the group walk the tree, so the change that follows meets a group
        // that has already been kept.
        tree.owner->RunEventActions("OnClick");
        // The run an action changed kept its members as they stood when it began.
        if (!c.duringTheRun)
            EXPECT_EQ(hook.log, before) << c.label;
        // Changes made by an action have already happened in the first run and must not be made
        // twice.
        if (!c.duringTheRun)
            c.change(tree);
        hook.log.clear();
        tree.owner->RunEventActions("OnClick");
        EXPECT_EQ(hook.log, c.log) << c.label;
        // Once more, from what the second run kept.
        hook.log.clear();
        // A second run that logged correctly but kept a wrong list would show up only here.
        tree.owner->RunEventActions("OnClick");
        EXPECT_EQ(hook.log, c.log) << c.label;
    }
}

TEST_F(ObjectGroupsTest, GetChildCountCalledByName) {
    const auto owner = MakeOwner("Shelf");
    Make("a", owner);
    Make("b", owner);
    Function<std::int32_t()> count;
    ASSERT_TRUE(owner->BindFunction("GetChildCount", count));
    // Bound once and called twice: the second result is 3 because the call counts the children at
    // that moment.
    EXPECT_EQ(count(nullptr), 2);
    Make("c", owner);
    EXPECT_EQ(count(nullptr), 3);
}

} // namespace
} // namespace Velto::Test
