// The registered surface and saved forms of the game-state, object and scene-progress
// conditions, and the scene-progress and second-item-system conditions over stand-ins for
// the classes they ask (minigames, hidden-object instances, cut-scene invokers, item
// definitions and instances) and over the game's own diary objective.
#include "game/diary/diary_objective.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "scripting/named_class.h"
#include "scripting/object_conditions.h"
#include "scripting/scene_progress_conditions.h"
#include "scripting/targets/diary_targets.h"
#include "scripting/targets/hidden_object.h"
#include "scripting/targets/item_v2.h"
#include "scripting/targets/minigames.h"
#include "scripting/targets/zooms.h"
#include "scripting_test_support.h"
#include "support/item_v2_target_doubles.h"
#include "support/stand_in_class.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Stand-ins under the real class names, until those classes land (the hidden-object
// instance and the item classes are the shared ones).
class CMinigameStandIn : public CHierarchyObject, public IMinigameTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Hands back the public field as it stands, so a test puts the minigame into either state by
    // writing to the field. Start, Reset and Finish do nothing and can't change the answer behind
    // the test's back.
    bool IsFinished() const override { return finished; }
    void Start() override {}
    void Reset() override {}
    void Finish() override {}
    bool finished = false;
};

class CCutsceneInvokerStandIn : public CHierarchyObject, public ICutsceneInvokerTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool IsAlreadyPlayed() const override { return played; }
    void Start() override {}
    bool played = false;
};

// Of none of the classes the conditions ask for.
class COtherObject : public CHierarchyObject, public IMinigameTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Answers true on purpose. The object offers the minigame interface and claims to be finished,
    // so a minigame condition that asked the interface without checking the class would hold. The
    // "object of another class" row expects false and would catch that.
    bool IsFinished() const override { return true; }
    void Start() override {}
    void Reset() override {}
    void Finish() override {}
};

// The registered name is that of the real class, so making an object of "CBaseMinigame" by name
// gives a CMinigameStandIn. The static_casts in the fill functions of the scene-progress test rest
// on this and on the matching line for the cut-scene invoker.
VELTO_TEST_STAND_IN(CMinigameStandIn, CHierarchyObject, "CBaseMinigame", 0);
VELTO_TEST_STAND_IN(CCutsceneInvokerStandIn, CHierarchyObject, "CCutsceneInvoker", 0);
VELTO_RTTI_CLASS(COtherObject, CHierarchyObject, "CTestOtherObject", 0);

// The sources the hidden-object code and the second item system install.
std::shared_ptr<CHierarchyObject>& CurrentInstance() {
    // A function-local static outlives each test and holds a strong reference. The installed
    // source and the test bodies share this one variable, and TearDown has to empty it, or the
    // object would be kept alive into the next test.
    static std::shared_ptr<CHierarchyObject> instance;
    return instance;
}
std::shared_ptr<CHierarchyObject>& HeldItem() {
    static std::shared_ptr<CHierarchyObject> held;
    return held;
}

// Installs the two sources the conditions ask for the current hidden-object instance and the held
// item, and takes them out again afterwards. Tests change the answers through CurrentInstance()
// and HeldItem() and leave the slots alone.
class ConditionClassesTest : public ScriptingFixture {
protected:
    void SetUp() override {
        RegisterItemV2TargetDoubles();
        ScriptingFixture::SetUp();
        // The function reads the variable at the moment it is called, not when it is installed. A
        // test can therefore assign another instance between two evaluations and the next Evaluate
        // sees it. The held-item source works the same way.
        CurrentHOInstanceSourceSlot() = [] { return CurrentInstance(); };
        HeldItemV2SourceSlot() = [] { return HeldItem(); };
    }
    void TearDown() override {
        // The objects are let go and the slots emptied before the base fixture clears up. The
        // slots are not members of the fixture, so a source left in one would still answer in the
        // test that runs next.
        CurrentInstance().reset();
        HeldItem().reset();
        CurrentHOInstanceSourceSlot() = nullptr;
        HeldItemV2SourceSlot() = nullptr;
        ScriptingFixture::TearDown();
    }

    // A reference whose object is gone.
    reference_ptr<CHierarchyObject> DeadReference() {
        // The reference is made while the object is still there and the object is deleted
        // afterwards, so the reference carries a real GUID that leads nowhere. That differs from
        // an empty reference, which names nothing. The deletion goes through the current
        // hierarchy, so a test that replaces its hierarchy must do so before calling this.
        const auto gone = Make("Gone");
        reference_ptr<CHierarchyObject> reference(gone);
        hierarchy->DeleteObjectByGuid(gone->GetGuid());
        return reference;
    }
};

// How a reference of a condition is filled.
enum class Reference { kEmpty, kDead, kOtherClass, kLive };

// Evaluate with "Reverse" off and on.
struct Answers {
    // Both answers are kept because the second is not simply the negation of the first: a
    // condition without a usable target is expected to give false and false, while one with a
    // target gives opposite answers.
    bool plain;
    bool reversed;
};

// The objective's state, as a saved game or its generator sets it.
void SetObjectiveState(CHierarchyObject& objective, std::int32_t state) {
    // Goes through the registered property, found by its exact name, since the state is set as
    // loaded data would set it. The ASSERT macros return from the function they stand in, which
    // must be void, so a failure here ends this helper and not the calling test.
    const std::shared_ptr<IProperty> property = objective.FindProperty("Stan zadania", "");
    ASSERT_TRUE(property);
    EXPECT_TRUE(property->SetInt(state));
    // Reads the state back through the class's own getter, which proves that the property writes
    // the member the condition looks at. The cast is to a reference, so an object of another class
    // would throw here and not pass unnoticed.
    ASSERT_EQ(dynamic_cast<const CDiaryObjective&>(objective).GetState(), state);
}

// Leaves "Reverse" off whatever it was before. The item test relies on that when it reads the
// progress opinion straight after this call and expects the unreversed one.
Answers EvaluateBothWays(CCondition& condition) {
    condition.SetReversed(false);
    const bool plain = condition.Evaluate();
    condition.SetReversed(true);
    const bool reversed = condition.Evaluate();
    condition.SetReversed(false);
    return {plain, reversed};
}

// Runs the same five rows against three condition classes, fifteen combinations in all. What
// differs between the classes is held in the first table as small functions, so a further
// condition on a single target needs one more entry there.
TEST_F(ConditionClassesTest, SceneProgressOfMinigamesCutscenesAndObjectives) {
    ExpectStandIn("CCutsceneInvoker");
    using Fill = std::function<void(CHierarchyObject&)>;
    struct Class {
        const char* name;
        const char* targetClass;
        // Returns a reference to the condition's own member, whose name differs from class to
        // class. The explicit return type of the lambdas matters: without it they would return a
        // copy, and assigning to that would leave the condition untouched.
        std::function<reference_ptr<CHierarchyObject>&(CCondition&)> reference;
        Fill on;
        Fill off;
    };
    // For the objective the state asked about is 0, because a new CObjectiveStateCondition asks
    // for 0 and this test doesn't change it. State 1 then serves as the other state.
    const Class classes[] = {
        {"CMinigamePassedCondition", "CBaseMinigame",
         [](CCondition& c) -> reference_ptr<CHierarchyObject>& { return static_cast<CMinigamePassedCondition&>(c).minigame; },
         [](CHierarchyObject& o) { static_cast<CMinigameStandIn&>(o).finished = true; },
         [](CHierarchyObject& o) { static_cast<CMinigameStandIn&>(o).finished = false; }},
        {"CCutscenePlayedCondition", "CCutsceneInvoker",
         [](CCondition& c) -> reference_ptr<CHierarchyObject>& { return static_cast<CCutscenePlayedCondition&>(c).cutscene; },
         [](CHierarchyObject& o) { static_cast<CCutsceneInvokerStandIn&>(o).played = true; },
         [](CHierarchyObject& o) { static_cast<CCutsceneInvokerStandIn&>(o).played = false; }},
        {"CObjectiveStateCondition", "CDiaryObjective",
         [](CCondition& c) -> reference_ptr<CHierarchyObject>& { return static_cast<CObjectiveStateCondition&>(c).target; },
         [](CHierarchyObject& o) { SetObjectiveState(o, 0); },
         [](CHierarchyObject& o) { SetObjectiveState(o, 1); }},
    };
    struct Row {
        const char* label;
        Reference reference;
        // Takes effect for a live target alone; the rows with an empty, dead or foreign reference
        // carry a value that nothing reads.
        bool on;
        Answers expected;
    };
    // The first three rows have no usable target and expect false both ways, so "Reverse" must not
    // turn a missing target into a condition that holds. In the last two the target answers, and
    // "Reverse" swaps true and false.
    const Row rows[] = {
        {"empty reference", Reference::kEmpty, true, {false, false}},
        {"object gone", Reference::kDead, true, {false, false}},
        {"object of another class", Reference::kOtherClass, true, {false, false}},
        {"state asked about", Reference::kLive, true, {true, false}},
        {"other state", Reference::kLive, false, {false, true}},
    };
    for (const Class& cls : classes) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(cls.name) + ": " + row.label);
            // Each row starts from a fresh hierarchy, so nothing made for the row before is left
            // under the same names. It has to come first, since the condition, the target and the
            // dead reference below belong to it.
            hierarchy = MakeHierarchy();
            const auto condition = DynamicCast<CCondition>(Make("Condition", nullptr, cls.name));
            ASSERT_TRUE(condition);
            // Bound as a reference, so the assignments below write into the condition. With plain
            // auto this would be a copy, and the condition would be evaluated with an empty
            // reference in every row.
            reference_ptr<CHierarchyObject>& reference = cls.reference(*condition);
            // An empty reference has no branch here: the condition keeps the one it was created
            // with.
            if (row.reference == Reference::kDead)
                reference = DeadReference();
            else if (row.reference == Reference::kOtherClass)
                reference = Make("Other", nullptr, "CTestOtherObject");
            else if (row.reference == Reference::kLive) {
                const auto target = Make("Target", nullptr, cls.targetClass);
                (row.on ? cls.on : cls.off)(*target);
                reference = target;
            }
            const Answers answers = EvaluateBothWays(*condition);
            EXPECT_EQ(answers.plain, row.expected.plain);
            EXPECT_EQ(answers.reversed, row.expected.reversed);
        }
    }
}

// A class named in the scripts' code is looked up once and kept; every later ask is still
// watched, so a case that did not say it means the stand-in fails at each. The class and its
// stand-in are this suite's own, so the stand-in replaces it whatever else is linked.
class CScriptedStoodInFor : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};
class CStandInOfScriptedStoodInFor : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};
VELTO_RTTI_CLASS(CScriptedStoodInFor, CHierarchyObject, "CTestScriptedStoodInFor", 0);
VELTO_TEST_STAND_IN(CStandInOfScriptedStoodInFor, CHierarchyObject, "CTestScriptedStoodInFor", 0);

const CNamedClass kScriptedStoodInForClass("CTestScriptedStoodInFor");
// Drops the returned class, which gives the failure-catching macro a plain statement to run.
void AskForTheScriptedStoodInForClass() { kScriptedStoodInForClass.Get(); }

// Covers an ask that was not announced and one that was, in that order. The announcement has to
// come after the loop, since it is what makes the same ask pass without a failure.
TEST_F(ConditionClassesTest, AKeptClassOfAStandInsNameIsWatchedAtEveryAsk) {
    // The first round does the lookup and the second gets the kept class. EXPECT_NONFATAL_FAILURE
    // wants exactly one failure containing the text, so a watch that spoke up at the lookup and
    // stayed silent later would fail in the second round.
    for (int ask = 0; ask < 2; ++ask)
        EXPECT_NONFATAL_FAILURE(AskForTheScriptedStoodInForClass(),
                                "the class \"CTestScriptedStoodInFor\" is looked up by name, which gives the suite's "
                                "stand-in CStandInOfScriptedStoodInFor");
    ExpectStandIn("CTestScriptedStoodInFor");
    AskForTheScriptedStoodInForClass();
    EXPECT_EQ(kScriptedStoodInForClass.Get(), CStandInOfScriptedStoodInFor::StaticClassInfo());
}

TEST_F(ConditionClassesTest, ObjectiveStatesMatchWholeValues) {
    const auto objective = DynamicCast<CDiaryObjective>(Make("Objective", nullptr, "CDiaryObjective"));
    ASSERT_TRUE(objective);
    const auto condition = DynamicCast<CObjectiveStateCondition>(Make("Condition", nullptr, "CObjectiveStateCondition"));
    condition->target = objective;
    struct Case {
        std::int32_t asked;
        std::int32_t state;
        bool holds;
    };
    // The pairs rule out looser comparisons. Asked 0 against state 1 would hold if a later state
    // were enough, asked 2 against 1 would hold if an earlier one were, and asked 0 against 0
    // would fail if the values were tested as bits.
    const Case cases[] = {{0, 0, true}, {0, 1, false}, {2, 1, false}, {2, 2, true}, {1, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked) + " against " + std::to_string(c.state));
        condition->objectiveState = c.asked;
        SetObjectiveState(*objective, c.state);
        EXPECT_EQ(condition->Evaluate(), c.holds);
    }
}

// An instance counts as passed when enough is found and it is not the current one. One condition
// and one instance serve all the cases, which change the counts and the current instance between
// evaluations.
TEST_F(ConditionClassesTest, AHiddenObjectSceneBeingPlayedIsNotPassed) {
    ExpectStandIn("CHOInstance");
    const auto instance = DynamicCast<CHOInstanceDouble>(Make("Instance", nullptr, "CHOInstance"));
    const auto other = DynamicCast<CHOInstanceDouble>(Make("Other", nullptr, "CHOInstance"));
    const auto condition = DynamicCast<CHOPassedCondition>(Make("Condition", nullptr, "CHOPassedCondition"));
    condition->hoInstance = instance;
    struct Case {
        const char* label;
        int found;
        int extra;
        std::shared_ptr<CHierarchyObject> current;
        Answers expected;
    };
    // The answers treat 3 and 4 found as complete and 2 as short. The last case has 2 found and 5
    // extra: a condition that added them would see 7 and hold, but false is expected. The first
    // two cases differ solely in which instance is current, and that alone turns the answer round.
    const Case cases[] = {
        {"complete and being played", 3, 0, instance, {false, true}},
        {"complete, another instance current", 3, 0, other, {true, false}},
        {"complete, no active inventory", 4, 0, nullptr, {true, false}},
        {"found short, the extra count not taken", 2, 5, nullptr, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        instance->found = c.found;
        instance->extra = c.extra;
        CurrentInstance() = c.current;
        const Answers answers = EvaluateBothWays(*condition);
        EXPECT_EQ(answers.plain, c.expected.plain);
        EXPECT_EQ(answers.reversed, c.expected.reversed);
    }
    // With no instance named the condition fails in both senses. Compare the last case above,
    // where an instance is named but short of the count and the reversed condition holds.
    condition->hoInstance = reference_ptr<CHierarchyObject>();
    const Answers empty = EvaluateBothWays(*condition);
    EXPECT_FALSE(empty.plain);
    EXPECT_FALSE(empty.reversed);
}

// Checks two separate things on one condition: whether the held instance is of the asked
// definition, and the progress opinion, which depends on the condition's own settings and not on
// what is held.
TEST_F(ConditionClassesTest, TheHeldSecondSystemItemAndItsProgressOpinion) {
    ExpectStandIn("CItemV2Def");
    ExpectStandIn("CItemV2Instance");
    const auto definition = Make("Key", nullptr, "CItemV2Def");
    const auto otherDefinition = Make("Coin", nullptr, "CItemV2Def");
    const auto instance = DynamicCast<CItemV2InstanceDouble>(Make("Key 1", nullptr, "CItemV2Instance"));
    const auto condition = DynamicCast<CIsItemPickedV2Condition>(Make("Condition", nullptr, "CIsItemPickedV2Condition"));
    struct Case {
        const char* label;
        std::shared_ptr<CHierarchyObject> asked;
        // What the held instance is of; empty: nothing held.
        std::shared_ptr<CHierarchyObject> held;
        bool notGpa;
        Answers expected;
        // Opinion without and with "Reverse".
        std::int32_t opinion;
        std::int32_t reversedOpinion;
    };
    // The first three rows hold the key, the coin and nothing, yet the opinion stays 1, and 0 with
    // "Reverse". Without a definition it is 0 either way. With notGpa set it is 2 in both senses,
    // whether or not a definition is asked. Holding nothing fails both ways, while holding an item
    // of another definition satisfies the reversed condition.
    const Case cases[] = {
        {"its definition held", definition, definition, false, {true, false}, 1, 0},
        {"another definition held", definition, otherDefinition, false, {false, true}, 1, 0},
        {"nothing held", definition, nullptr, false, {false, false}, 1, 0},
        {"no definition asked", nullptr, definition, false, {false, false}, 0, 0},
        {"not a progress", definition, definition, true, {true, false}, 2, 2},
        {"not a progress, no definition", nullptr, nullptr, true, {false, false}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A row without a definition gets a default-made reference, the same state as a condition
        // nobody has filled in.
        condition->itemDefinition = c.asked ? reference_ptr<CHierarchyObject>(c.asked) : reference_ptr<CHierarchyObject>();
        condition->notGpa = c.notGpa;
        instance->definition = c.held;
        // What is held is the instance, not the definition; the row names the definition and the
        // shared instance is pointed at it first. When the row has none, the source answers null
        // and the instance is out of the picture.
        HeldItem() = c.held ? std::shared_ptr<CHierarchyObject>(instance) : nullptr;
        const Answers answers = EvaluateBothWays(*condition);
        EXPECT_EQ(answers.plain, c.expected.plain);
        EXPECT_EQ(answers.reversed, c.expected.reversed);
        // Read while "Reverse" is off, as EvaluateBothWays left it. The reversed opinion needs the
        // switch turned on again just below.
        EXPECT_EQ(condition->GetProgressOverride(), c.opinion);
        condition->SetReversed(true);
        EXPECT_EQ(condition->GetProgressOverride(), c.reversedOpinion);
        condition->SetReversed(false);
    }
}

// The registered surface of one class: its own fields after "Reverse".
struct Surface {
    const char* className;
    struct Field {
        const char* name;
        const char* description;
        // The text of a new object's value; empty for a reference, whose text is the null GUID.
        const char* defaultText;
        // A text of another value; empty for a reference, which gets a GUID of the test's.
        const char* otherText;
    };
    // Listed in the order of registration, because the test finds each registered field by its
    // position after the inherited ones. Swapping two entries makes the name checks fail even if
    // the class has both fields.
    std::vector<Field> fields;
};

constexpr const char* kItemText = "An Item object to be checked by this condition.";
constexpr const char* kZoomText = "A ZoomContent object to be checked by this condition.";

// Each second text must differ from the default, or a field lost in saving would still compare
// equal after loading. "Equal" starts at 1 and so is set to 0, and "Reference Value" goes to -7,
// which also checks that the sign survives. Classes with an empty list still have their base,
// field count and "Reverse" checked.
const Surface kSurfaces[] = {
    {"CIsItemPickedV2Condition", {{"Item Definition", "", "", ""}, {"Not GPA", "", "0", "1"}}},
    {"CIsActiveCondition", {{"Target", "Select a target to be checked by this condition.", "", ""}}},
    {"CItemInInvCondition", {{"Item", kItemText, "", ""}}},
    {"CItemPickedCondition",
     {{"Item", kItemText, "", ""},
      {"Is bad Item condition",
       "When selected, the action to which this condition is attached will not be treated as a GPA.", "0", "1"}}},
    {"CItemUsedUpCondition", {{"Item", kItemText, "", ""}}},
    {"CMinigamePassedCondition", {{"Minigame", "A Minigame object to be checked by this condition.", "", ""}}},
    {"CHOPassedCondition", {{"Ho instance", "Select a HOInstance object to be checked by this condition.", "", ""}}},
    {"CCutscenePlayedCondition",
     {{"Cutscene", "Select a CutsceneInvoker object to be checked by this condition.", "", ""}}},
    {"CZoomFinishedCondition", {{"Zoom", kZoomText, "", ""}}},
    {"CZoomShownCondition", {{"Zoom", kZoomText, "", ""}}},
    {"CZoomCurrentlyOpenCondition", {{"Zoom", kZoomText, "", ""}}},
    {"CIsAEInStateCondition",
     {{"Active Element", "An ActiveElement object to be checked by this condition.", "", ""},
      {"State name", "", "Default", "Open"}}},
    {"CItemOnMapCondition", {{"Item", kItemText, "", ""}}},
    {"CItemIsCompletedCondition", {{"Target", "", "", ""}}},
    {"CObjectiveStateCondition",
     {{"Target", "A DiaryObjective object to be checked by this condition.", "", ""},
      {"Objective state", "Objective state", "0", "2"}}},
    {"CIsLocationVisitedCondition",
     {{"Location", "A Project_Location target to be checked by this condition.", "", ""}}},
    {"CIsExpertModeOn", {}},
    {"CCompareStatesCondition", {{"Equal", "", "1", "0"}, {"Target A", "", "", ""}, {"Target B", "", "", ""}}},
    {"CGameProgressCondition",
     {{"Compare Method", "", "0", "4"}, {"Content Type", "", "0", "1"}, {"Reference Value", "", "0", "-7"}}},
    {"CCEContentEnabledCondition", {}},
    {"CExtrasEnabledCondition", {}},
    {"CFirstRunCondition", {}},
    {"CSaveExistsCondition", {{"Content Type", "", "0", "2"}}},
    {"CIsCECondition", {}},
    {"CIsInMainMenuCondition", {}},
    {"CIsOpenedFromMainMenuCondition", {}},
    {"CItemInBoxCondition", {{"ItemBox", "", "", ""}, {"Item", "", "", ""}}},
    {"CIsDifficultyAboveCondition", {{"Difficulty Level", "", "0", "3"}}},
    {"CIsDifficultyBelowCondition", {{"Difficulty Level", "", "0", "2"}}},
};

TEST_F(ConditionClassesTest, EachClassRoundTripsThroughBothObjectForms) {
    // Counts everything the conditions inherit, "Reverse" included, so a class's own fields start
    // at this index. It is asked for and not written as a number, so a new field in the base
    // doesn't shift the table.
    const std::size_t baseFields = CCondition::StaticClassInfo()->GetFieldCount();
    // Named by the references; never an object of either hierarchy.
    const KYVE_GUID named = Make("Named")->GetGuid();
    // The GUID was copied out beforehand and stays usable as a value. A reference to it can't be
    // resolved on either side, so the round trip has to carry the GUID itself.
    hierarchy->DeleteObjectByGuid(named);

    for (const Surface& surface : kSurfaces) {
        SCOPED_TRACE(surface.className);
        const auto classInfo = FindClass(surface.className);
        ASSERT_TRUE(classInfo);
        EXPECT_EQ(classInfo->GetBaseType(), CCondition::StaticClassInfo());
        EXPECT_EQ(classInfo->GetClassFlags(), 0u);
        // Must stop this test on a mismatch, since the loop below reads fields by index from
        // baseFields upwards and relies on as many being there as the table lists.
        ASSERT_EQ(classInfo->GetFieldCount(), baseFields + surface.fields.size());

        const auto saved = MakeHierarchy();
        const auto condition = saved->NewObject("Saved", surface.className, nullptr);
        ASSERT_TRUE(condition);
        const auto reverse = condition->FindProperty("Reverse", "");
        ASSERT_TRUE(reverse);
        EXPECT_EQ(reverse->GetText(), "0");
        // Switched on before saving, so that the loaded copy's reversed state must come from the
        // saved data: a new condition has it off, as the line above checks.
        ASSERT_TRUE(reverse->SetText("1"));
        std::vector<std::string> written;
        for (std::size_t i = 0; i < surface.fields.size(); ++i) {
            const Surface::Field& field = surface.fields[i];
            SCOPED_TRACE(field.name);
            const auto registered = classInfo->GetField(baseFields + i);
            EXPECT_EQ(registered->GetName(), field.name);
            EXPECT_EQ(registered->GetGroupPrefix(), "");
            EXPECT_EQ(registered->GetDescription(), field.description);
            const auto property = condition->FindProperty(field.name, "");
            ASSERT_TRUE(property);
            KYVE_GUID guid{};
            // Whether the property gives a GUID decides how the field is treated. References must
            // start null and are given the test's GUID; their empty texts in the table are not
            // compared. Other fields are checked against both texts.
            if (property->GetGuid(guid)) {
                EXPECT_TRUE(IsNullGuid(guid));
                ASSERT_TRUE(property->SetGuid(named));
            } else {
                EXPECT_EQ(property->GetText(), field.defaultText);
                ASSERT_TRUE(property->SetText(field.otherText));
                EXPECT_EQ(property->GetText(), field.otherText);
            }
            // Kept from the property and not taken from the table, because the text of the GUID is
            // not known until the test runs.
            written.push_back(property->GetText());
        }

        CMemoryStreamWriter binary;
        // Both forms are written from the same unchanged object before either is loaded, so a
        // difference after loading belongs to that form.
        saved->SaveRaw(binary, *saved->GetRoot());
        CXMLNodeEx document;
        ASSERT_TRUE(saved->SaveToXml(document));
        // The document is turned into text and parsed again below, so the loading side sees what a
        // file would contain and not the nodes still in memory.
        CMemoryStreamWriter xmlText;
        document.WriteXML(&xmlText);
        for (const bool xml : {false, true}) {
            SCOPED_TRACE(xml ? "XML" : "binary");
            // A new hierarchy for each form, so the object found under "Saved" can only come from
            // the data just loaded. Finding it by that path also shows that its name was kept.
            const auto target = MakeHierarchy();
            if (xml) {
                CMemoryStreamReader reader(xmlText.GetBytes());
                const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
                ASSERT_TRUE(node);
                ASSERT_TRUE(target->LoadFromXml(*node));
            } else {
                CMemoryStreamReader reader(binary.GetBytes());
                ASSERT_TRUE(target->LoadRaw(reader));
            }
            const auto copy = target->FindObjectByPath("Saved");
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->GetClassName(), surface.className);
            EXPECT_TRUE(DynamicCast<CCondition>(copy)->IsReversed());
            for (std::size_t i = 0; i < surface.fields.size(); ++i) {
                const auto property = copy->FindProperty(surface.fields[i].name, "");
                ASSERT_TRUE(property);
                EXPECT_EQ(property->GetText(), written[i]) << surface.fields[i].name;
            }
        }
    }
}

} // namespace
} // namespace Velto::Test
