// Group conditions, custom conditions with the checks that refer to them,
// and conditions on values of "game.json".
#include "core/log.h"
#include "core/service_creators.h"
#include "engine/engine_core.h"
#include "engine/kyve.h"
#include "io/file_system_fixture.h"
#include "io/json_manager.h"
#include "reflection/class_field.h"
#include "reflection/drop_down_list.h"
#include "scripting/custom_condition.h"
#include "scripting/group_condition.h"
#include "scripting/var_condition.h"
#include "scripting_test_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

class ConditionsTest : public ScriptingFixture {
protected:
    // Makes a group in one of its two modes: with all set, each member must hold, otherwise one is
    // enough. The members are added afterwards by the caller.
    std::shared_ptr<CGroupCondition> MakeGroup(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                               bool all, bool reverse = false) {
        auto group = MakeOf<CGroupCondition>(name, parent);
        group->SetAllConditionsRequired(all);
        group->SetReversed(reverse);
        return group;
    }
    // The group's own members go to its child "Conditions".
    std::shared_ptr<CHierarchyObject> Members(const std::shared_ptr<CHierarchyObject>& holder) {
        // Looks for the child before making it, so several members of one holder end up under the
        // same "Conditions" object. Custom conditions keep their members the same way, and an
        // action's groups can be filled with it too.
        auto existing = holder->FindChild("Conditions");
        return existing ? existing : Make("Conditions", holder);
    }
};

TEST_F(ConditionsTest, GroupConditionsCombineTheirMembers) {
    struct Member {
        const char* name;
        bool holds;
    };
    struct Case {
        const char* label;
        bool all;
        bool reverse;
        std::vector<Member> members;
        bool holds;
        Log asked;
    };
    // An empty group holds even in any mode, where no member could make it true. "Reversed once"
    // matters for the full groups: A and B both hold, the group gives true, and a single reversal
    // makes it false, whereas reversing twice would give true again. In the case with three
    // members in any mode, B settles the answer and C must not be asked.
    const Case cases[] = {
        {"empty group", false, false, {}, true, {}},
        {"empty group, reversed", false, true, {}, false, {}},
        {"any: false, true, false stops at the true one",
         false, false, {{"A", false}, {"B", true}, {"C", false}}, true, {"check A", "check B"}},
        {"any: all false", false, false, {{"A", false}, {"B", false}}, false, {"check A", "check B"}},
        {"all: stops at the first false", true, false, {{"A", true}, {"B", false}, {"C", true}}, false,
         {"check A", "check B"}},
        {"all hold, reversed once", true, true, {{"A", true}, {"B", true}}, false, {"check A", "check B"}},
        {"any fails, reversed once", false, true, {{"A", false}}, true, {"check A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto group = MakeGroup("Group", nullptr, c.all, c.reverse);
        // The child that holds the members is made on the first of them, so the empty cases test a
        // group without any such child.
        for (const Member& member : c.members)
            MakeCondition(member.name, Members(group), member.holds);
        // Cleared after the setup, so that the log compared below holds nothing but what this one
        // evaluation asked, in order.
        ScriptCallLog().clear();
        EXPECT_EQ(group->Evaluate(), c.holds);
        EXPECT_EQ(ScriptCallLog(), c.asked);
        // The next case makes another object named "Group", so this one is removed together with
        // its members.
        group->Destroy();
    }
}

TEST_F(ConditionsTest, NestedGroupsGateAnAction) {
    struct Case {
        const char* label;
        bool innerFirst;
        bool innerSecond;
        bool runs;
    };
    // The outer group needs both of its members. "Plain" holds in both cases, so the inner group
    // decides: false and false refuse the action, false and true let it run.
    const Case cases[] = {
        {"inner any group of two false conditions fails", false, false, false},
        {"inner any group with one true condition holds", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto action = MakeOf<CLoggingAction>("Act");
        // The outer group hangs directly under the action and "Conditions_second" directly under
        // the inner group, with no "Conditions" child between. The expected results need both to
        // count as members, so the test covers this placement next to the usual one.
        const auto outer = MakeGroup("Conditions_outer", action, true);
        MakeCondition("Plain", Members(outer), true);
        const auto inner = MakeGroup("Inner", Members(outer), false);
        MakeCondition("First", Members(inner), c.innerFirst);
        MakeCondition("Conditions_second", inner, c.innerSecond);
        ScriptCallLog().clear();
        EXPECT_EQ(action->Run(), c.runs);
        // The last entry tells the two outcomes apart. A refused action leaves the second inner
        // condition as the last thing asked, which also shows that the inner group went on past
        // its false first member.
        EXPECT_EQ(ScriptCallLog().back(), c.runs ? "execute Act" : "check Conditions_second");
        action->Destroy();
    }
}

TEST_F(ConditionsTest, CustomConditionsAreReachedOnlyThroughChecks) {
    // Placed in an action's own group it is passed over.
    const auto action = MakeOf<CLoggingAction>("Act");
    const auto custom = MakeOf<CCustomCondition>("Shared", Make("Conditions", action));
    // A member that fails, so the action would be refused if its group did evaluate the custom
    // condition. The run and the log without any check show that it was passed over.
    MakeCondition("Fails", Members(custom), false);
    // The pointer is first taken up to the common base, so the cast has to find out at run time
    // what the object is. That it finds no CCondition is the reason the group has nothing to ask
    // here.
    EXPECT_FALSE(DynamicCast<CCondition>(std::static_pointer_cast<CHierarchyObject>(custom)));
    ScriptCallLog().clear();
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(ScriptCallLog(), (Log{"execute Act"}));

    struct Case {
        const char* label;
        bool any;
        std::vector<bool> members;
        bool reverse;
        bool holds;
    };
    // When the target is a real set, "Reverse" turns its answer round: a set of one true member
    // gives false and a set of one false member gives true. An empty set holds, as an empty group
    // does.
    const Case cases[] = {
        {"empty set", false, {}, false, true},
        {"all of true, false", false, {true, false}, false, false},
        {"any of true, false", true, {false, true}, false, true},
        {"reversed check of a holding set", false, {true}, true, false},
        {"reversed check of a failing set", false, {false}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto set = MakeOf<CCustomCondition>("Set");
        set->SetAllConditionsRequired(!c.any);
        for (std::size_t i = 0; i < c.members.size(); ++i)
            MakeCondition("Member" + std::to_string(i), Members(set), c.members[i]);
        const auto check = MakeOf<CCheckCustomCondition>("Check");
        check->target = set;
        check->SetReversed(c.reverse);
        EXPECT_EQ(check->Evaluate(), c.holds);
        check->Destroy();
        set->Destroy();
    }

    // A check that names nothing, or something that is no custom condition,
    // fails in both senses.
    const auto plain = Make("Plain");
    // Reversing doesn't help a check that has no set to ask. A reversed check of a failing set
    // holds, but here false is expected in all four combinations, so a missing target is not
    // treated as a set that fails.
    for (const bool namesPlain : {false, true}) {
        for (const bool reverse : {false, true}) {
            SCOPED_TRACE(std::string(namesPlain ? "names a plain object" : "empty") + (reverse ? ", reversed" : ""));
            const auto check = MakeOf<CCheckCustomCondition>("Dangling");
            if (namesPlain)
                check->target.SetGuid(plain->GetGuid());
            check->SetReversed(reverse);
            EXPECT_FALSE(check->Evaluate());
            check->Destroy();
        }
    }
}

TEST_F(ConditionsTest, CustomConditionCyclesFailWithOneWarning) {
    std::vector<std::string> warnings;
    // Collects warnings for the count below and drops messages of other levels.
    const LogSink previous = SetLogSink([&](int level, const char*, int, const char*, const std::string& message) {
        if (level == LogWarning)
            warnings.push_back(message);
    });
    struct Case {
        const char* label;
        bool throughGroupAndSecondSet;
        bool reverseInner;
    };
    // In the direct cases the path is Start, Loop, Back and then Loop again. In the last one it is
    // Start, Loop, Group, ToSecond, Second, Back and Loop. The reversed case expects false as
    // well, so the failure of the cycle must not be turned into true by the reversed check inside
    // it.
    const Case cases[] = {
        {"directly", false, false},
        {"directly, the inner check reversed", false, true},
        {"through a group condition and a second set", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        warnings.clear();
        const auto set = MakeOf<CCustomCondition>("Loop");
        set->SetAllConditionsRequired(true);
        std::shared_ptr<CCheckCustomCondition> back;
        if (c.throughGroupAndSecondSet) {
            const auto second = MakeOf<CCustomCondition>("Second");
            const auto group = MakeGroup("Group", Members(set), true);
            const auto toSecond = MakeOf<CCheckCustomCondition>("ToSecond", Members(group));
            toSecond->target = second;
            back = MakeOf<CCheckCustomCondition>("Back", Members(second));
        } else {
            back = MakeOf<CCheckCustomCondition>("Back", Members(set));
        }
        // Closes the cycle, which is why it is set last, after either branch has placed the check.
        // The references can form a ring although the objects themselves are a tree.
        back->target = set;
        back->SetReversed(c.reverseInner);
        const auto check = MakeOf<CCheckCustomCondition>("Start");
        check->target = set;
        EXPECT_FALSE(check->Evaluate());
        // Stops the test on another count, since the next line reads the first warning. The
        // message has to contain the name of the set where the cycle was met.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Loop"), std::string::npos) << warnings[0];
        // The set must come out of the failed evaluation no longer marked as being evaluated.
        EXPECT_FALSE(set->IsEvaluating());
        // Drops whatever the case built in one go, whichever branch built it.
        hierarchy = MakeHierarchy();
    }
    SetLogSink(previous);
}

TEST_F(ConditionsTest, RegisteredSurfaces) {
    const auto groupAll = CGroupCondition::StaticClassInfo()->FindField("All conditions must be true");
    ASSERT_TRUE(groupAll);
    // The setting is stored as one bit, so the field has to carry the same mask as the constant
    // the class tests with.
    EXPECT_EQ(groupAll->GetBitMask(), CGroupCondition::kAllConditionsMustBeTrue);
    EXPECT_EQ(groupAll->GetDescription(),
              "If set to true all of the sub conditions must be true in order for this condition to be true. In "
              "other case it is enough for one of subconditions to be true.");
    EXPECT_FALSE(MakeOf<CGroupCondition>("New group")->AreAllConditionsRequired()) << "any mode by default";
    EXPECT_FALSE(MakeOf<CCustomCondition>("New set")->AreAllConditionsRequired());
    // Both classes offer the same "Conditions" field. The builder is checked before it is called,
    // and the list it returns before its second entry is read.
    for (const auto& classInfo : {CGroupCondition::StaticClassInfo(), CCustomCondition::StaticClassInfo()}) {
        SCOPED_TRACE(classInfo->GetName());
        const auto conditions = classInfo->FindField("Conditions");
        ASSERT_TRUE(conditions);
        EXPECT_TRUE(conditions->GetFlags() & kFieldFlagEditorKind1);
        ASSERT_TRUE(conditions->GetClassListBuilder());
        const auto offered = conditions->GetClassListBuilder()();
        ASSERT_TRUE(offered);
        EXPECT_EQ(offered->GetCaption(1), "CCondition");
    }
    EXPECT_EQ(CCheckCustomCondition::StaticClassInfo()->FindField("Target")->GetDescription(),
              "Custom Condition to be checked");
    const auto& var = CVarCondition::StaticClassInfo();
    // Compares positions and not fixed numbers, so the three fields may move within the class as
    // long as their order stays.
    EXPECT_LT(var->FindField("Var name")->GetIndex(), var->FindField("Check if var is set")->GetIndex());
    EXPECT_LT(var->FindField("Check if var is set")->GetIndex(), var->FindField("Value")->GetIndex());
    const auto fresh = MakeOf<CVarCondition>("New var");
    // Together these defaults make a new condition ask whether the variable is true, not whether
    // it is present.
    EXPECT_TRUE(fresh->value);
    EXPECT_FALSE(fresh->checkIfVarIsSet);
}

// "game.json" as another tool writes it, read through the engine core.
class VarConditionTest : public ConditionsTest {
protected:
    void SetUp() override {
        ConditionsTest::SetUp();
        const std::string script = dir.File("write.py");
        WriteFileBytes(script,
                       "import json, sys\n"
                       "doc = {'Flag': 'TRUE', 'One': '1', 'Zero': '0', 'Word': 'yes', 'Empty': '',\n"
                       "       'Greeting': {'en': '1', 'fr': '\\u00e9t\\u00e9'}}\n"
                       "open(sys.argv[1], 'w').write(json.dumps(doc))\n");
        const std::string path = dir.File("game.json");
        ASSERT_EQ(RunTool("python3 '" + script + "' '" + path + "'"), 0);
        ASSERT_NE(ReadFileBytes(path).find("\\u00e9"), std::string::npos) << "the escape reaches the reader";
        // Reads the fixture's language each time it is called, so a case switches language by
        // assigning the member and needs no new manager.
        auto json = std::make_shared<CJSONManager>(path, [this] { return language; });
        folder.Put("Game/placeholder.txt");
        std::shared_ptr<IFileSystem> files = MakeFileSystem(Roots("Game"));
        // The creators hand out the objects made above instead of building new ones, so the engine
        // core serves this test's file and folder.
        creators.fileSystem.create = [files](const SServiceContext&) { return files; };
        creators.json.create = [json](const SServiceContext&) { return json; };
        ASSERT_TRUE(core.CreateServices(SEngineStartupInfo{}, creators));
        // Set after the services are up. GoogleTest runs TearDown even when an ASSERT has ended
        // SetUp early, and this flag then keeps it from releasing services that were not created.
        started = true;
    }
    void TearDown() override {
        // The base goes first, so the services are still there while the test's objects are
        // cleared away.
        ConditionsTest::TearDown();
        if (started)
            core.ReleaseServices(creators);
    }

    TempDir dir;
    GameFolder folder;
    SServiceCreators creators;
    bool started = false;
    std::string language = "en";
};

TEST_F(VarConditionTest, ValuesOfGameJsonAsBooleansOrPresence) {
    struct Case {
        const char* label;
        const char* language;
        const char* name;
        bool checkIfSet;
        bool value;
        bool holds;
    };
    // A presence check ignores the expected value: "0" is set although false is expected, while an
    // absent variable and an empty text both count as not set. Otherwise the text is read as a
    // boolean and compared with the expected one. "TRUE" and "1" are true; "yes", "0" and an
    // absent variable are false, so expecting false makes the absent one hold.
    const Case cases[] = {
        {"absent, expecting true", "en", "Missing", false, true, false},
        {"absent, expecting false", "en", "Missing", false, false, true},
        {"absent, presence", "en", "Missing", true, true, false},
        {"empty text, presence", "en", "Empty", true, true, false},
        {"\"TRUE\"", "en", "Flag", false, true, true},
        {"\"TRUE\" expecting false", "en", "Flag", false, false, false},
        {"\"1\"", "en", "One", false, true, true},
        {"\"yes\" is false", "en", "Word", false, true, false},
        {"\"yes\" expecting false", "en", "Word", false, false, true},
        {"\"0\" expecting true", "en", "Zero", false, true, false},
        {"\"0\" is set", "en", "Zero", true, false, true},
        {"per language, English \"1\"", "en", "Greeting", false, true, true},
        {"per language, French escaped text is set", "fr", "Greeting", true, false, true},
        {"per language, French text is false", "fr", "Greeting", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Has to be set before Evaluate, because "Greeting" has one text per language: "1" in
        // English, which is true, and a word in French, which is set but false.
        language = c.language;
        const auto condition = MakeOf<CVarCondition>("Var");
        condition->varName = c.name;
        condition->checkIfVarIsSet = c.checkIfSet;
        condition->value = c.value;
        EXPECT_EQ(condition->Evaluate(), c.holds);
        condition->SetReversed(true);
        // Here "Reverse" negates the answer in each case, for an absent variable as well. A check
        // of a custom condition differs: without its target it fails both ways.
        EXPECT_EQ(condition->Evaluate(), !c.holds);
        condition->Destroy();
    }
}

} // namespace
} // namespace Velto::Test
