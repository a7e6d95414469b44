// The achievement kinds over the real container, store and hierarchy: each case is a sequence
// of events handed to the container, with the run state, repetition count and progress the
// kind must show after each one; then the collect road of the event achievement through the
// script action, the finish-game kind over the profile manager's monitors, and the codes the
// finish kinds fix.
#include "game/achievements/basic_achievement.h"
#include "game/achievements/finish_achievements.h"
#include "game/project/project_game_content.h"
#include "game/project/project_peers.h"
#include "game/zoom/cutscene_invoker.h"
#include "hierarchy/achievement_codes.h"
#include "scripting/game_flow_actions.h"
#include "game/achievements/achievement_fixture.h"

#include <optional>

namespace Velto {

// A hidden-object minigame as the finish kinds ask it.
class CTestHoMinigame : public CHierarchyObject, public IMinigamePeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The class adds no properties of its own; it is registered so that NewObject can make it by
    // its class name.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void RequestSkip() override {}
    std::int32_t GetMinigamePlayTime() const override { return playTime; }
    bool HasFoundHiddenObjects() const override { return foundItems; }
    // True stands for a game begun earlier, false for a fresh one.
    bool foundItems = false;
    // In milliseconds; -1 says that there is no play time to judge.
    std::int32_t playTime = -1;
};
VELTO_RTTI_CLASS_INLINE(CTestHoMinigame, CHierarchyObject, "CTestHoMinigame", 0);

namespace Test {
namespace {

using namespace AchievementCodes;

// Values are text and go through SetString, so "1" switches a flag on and "5" sets a number. The
// group tells apart properties of the same name, such as the "Objects" lists of "Event" and
// "Context".
struct KindProperty {
    std::string name;
    std::string value;
    std::string group = "";
};

// The first five fields describe the event, the last two what the achievement must show right
// after it. State 1 is a watched instance running, 3 is not completed with nothing running, and 5
// is completed.
struct KindStep {
    int category;
    int type;
    // Becomes the event's value. In the cut-scene cases 0x200 marks a skipped ending and 0 a plain
    // one.
    int attribute;
    // The event's object; empty for none.
    std::string object;
    // In seconds; the "Overall" window is measured on these times.
    float time;
    int state;
    int repetitions;
};

struct KindCase {
    std::string name;
    std::string className;
    std::vector<KindProperty> properties;
    // Objects of the "Objects" lists.
    std::vector<std::string> eventObjects;
    // A filled list refuses other objects and events without an object. An empty one accepts any
    // object, unless "Strict" is on: then an event with an object is refused.
    std::vector<std::string> contextObjects;
    std::vector<KindStep> steps;
    // Compared once, after the last step of the case.
    float progress;
};

// An instance of the category seen by the container: opened, started, ..., ended, closed.
std::vector<KindStep> Instance(int category, const std::string& object, std::vector<KindStep> middle, int endAttribute,
                           int endState, int endRepetitions, int runningRepetitions = 0) {
    // Opening leaves state 3 and the start turns it to 1. runningRepetitions is the count brought
    // along from earlier instances: where a first instance has counted, the second expects 1 from
    // its opening on.
    std::vector<KindStep> steps = {{category, kContextOpened, 0, object, 0, 3, runningRepetitions},
                               {category, kInstanceStarted, 0, object, 0, 1, runningRepetitions}};
    steps.insert(steps.end(), middle.begin(), middle.end());
    // The attribute says how the instance ended: plain, skipped or interrupted. The close after it
    // expects the same state and count, since closing must not count a second time.
    steps.push_back({category, kInstanceEnded, endAttribute, object, 1, endState, endRepetitions});
    steps.push_back({category, kContextClosed, 0, object, 1, endState, endRepetitions});
    return steps;
}

// The first sequence is taken by value and extended in place. Both parts play to the same
// achievement, so the second must expect the repetitions the first one leaves.
std::vector<KindStep> Join(std::vector<KindStep> a, const std::vector<KindStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The time of 0.5 lies between the start at 0 and the end at 1. The object stays "HO" even in the
// case where the running instance is "Other".
KindStep Miss(int state, int repetitions = 0) { return {kHOTap, kTap, kMiss, "HO", 0.5f, state, repetitions}; }
// A hint carries no object, yet it cancels the running instance of a kind that does not allow
// hints.
KindStep Hint(int state, int repetitions = 0) { return {kHint, kUsed, 0, "", 0.5f, state, repetitions}; }

class AchievementKindsTest : public AchievementFixture {
protected:
    void SetUp() override {
        AchievementFixture::SetUp();
        // The base has already initialised the types, so the class requested here needs the second
        // initialisation below.
        CTestHoMinigame::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
    }

    // The achievement becomes a child of the container, which is what brings it the events. The
    // result is null if the class is not an achievement.
    std::shared_ptr<CAchievement> Make(const std::string& className, const std::string& name) {
        return DynamicCast<CAchievement>(hierarchy_->NewObject(name, className, Container()));
    }
    static void Set(const std::shared_ptr<CHierarchyObject>& object, const KindProperty& property) {
        const auto found = object->FindProperty(property.name, property.group);
        // A missing property or a refused value is reported by name. The ASSERT ends just this
        // helper, so the test itself goes on.
        ASSERT_TRUE(found) << property.name;
        ASSERT_TRUE(found->SetString(property.value)) << property.name;
    }
    static int Int(const std::shared_ptr<CHierarchyObject>& object, const std::string& name) {
        // A starting value that no check here expects, so a read that writes nothing cannot pass
        // for a real one.
        std::int32_t value = -99;
        EXPECT_TRUE(object->FindProperty(name, "")->GetInt(value)) << name;
        return value;
    }
    std::shared_ptr<CHierarchyObject> ObjectOf(const std::string& name) {
        if (name.empty())
            return nullptr;
        // These two names need an object that can answer as a minigame; any other name, "Other"
        // included, gives a plain one. The lookup comes first, so that a repeated name is the same
        // object to the Unique rule.
        if (name == "HO" || name == "Minigame") {
            if (const auto found = hierarchy_->GetRoot()->FindChild(name))
                return found;
            return hierarchy_->NewObject(name, "CTestHoMinigame", hierarchy_->GetRoot());
        }
        return Thing(name);
    }
    // This overload builds an event, not an achievement. It fills in the value and the time, which
    // the fixture's Event leaves alone.
    static AchievementEvent Make(int category, int type, int attribute,
                                 const std::shared_ptr<CHierarchyObject>& object, float time) {
        AchievementEvent event = Event(category, type, object);
        event.value = attribute;
        event.time = time;
        return event;
    }
    void Feed(int category, int type, int attribute = 0, const std::shared_ptr<CHierarchyObject>& object = nullptr,
              float time = 0.0f) {
        // The container's answer is dropped, because these tests judge the achievement itself.
        Container()->ProcessEvent(Make(category, type, attribute, object, time));
    }
};

TEST_F(AchievementKindsTest, EachKindAnswersItsEventSequences) {
    Start({});
    const KindProperty count2{"Count", "2"};
    const KindProperty ho{"Category", "5"};
    // Count 3 within 10 s, events at 0, 4, 12 and 13: at 12 the run from 0 would span 12 s, so the
    // oldest start falls out and 4 and 12 remain, a count of 2. At 13 the run from 4 spans 9 s and
    // completes. With "Continuous" the event at 12 clears the run instead, and 13 begins a new one
    // with a count of 1.
    const std::vector<KindCase> cases = {
        {"count 1 completes on the first matching event",
         "CBasicAchievement",
         {{"Type", "5"}, {"Category", "7"}},
         {},
         {},
         {{7, 6, 0, "Hall", 0, 3, 0}, {7, 5, 0x200, "Hall", 0, 3, 0}, {7, 5, 0, "Hall", 0, 5, 1}},
         1.0f},
        {"count 3 in an overall window of 10 s: 12 misses the window, 13 fits",
         "CBasicAchievement",
         {{"Type", "5"}, {"Category", "7"}, {"Count", "3"}, {"Overall", "10"}},
         {},
         {},
         {{7, 5, 0, "", 0, 3, 1}, {7, 5, 0, "", 4, 3, 2}, {7, 5, 0, "", 12, 3, 2}, {7, 5, 0, "", 13, 5, 3}},
         1.0f},
        {"the same, continuous: 12 starts the run again",
         "CBasicAchievement",
         {{"Type", "5"}, {"Category", "7"}, {"Count", "3"}, {"Overall", "10"}, {"Continuous", "1"}},
         {},
         {},
         {{7, 5, 0, "", 0, 3, 1}, {7, 5, 0, "", 4, 3, 2}, {7, 5, 0, "", 12, 3, 0}, {7, 5, 0, "", 13, 3, 1}},
         2.0f / 3.0f},
        {"a cutscene skipped counts with Allow Skip",
         "CBasicAchievement",
         {{"Type", "4"}, {"Category", "11"}},
         {},
         {},
         {{11, 1, 0, "Intro", 0, 3, 0}, {11, 3, 0, "Intro", 0, 1, 0}, {11, 4, 0x200, "Intro", 2, 5, 1}, {11, 2, 0, "Intro", 2, 5, 1}},
         1.0f},
        {"a cutscene skipped without Allow Skip is dropped without a reset",
         "CBasicAchievement",
         {{"Type", "4"}, {"Category", "11"}, {"Allow Skip", "0"}, count2},
         {},
         {},
         {{11, 3, 0, "Intro", 0, 1, 0},
          {11, 4, 0, "Intro", 1, 3, 1},
          {11, 3, 0, "Outro", 2, 1, 1},
          {11, 4, 0x200, "Outro", 3, 3, 1},
          {11, 4, 0, "Outro", 3, 3, 1}},
         0.5f},
        {"in order with A, B, C and count 2: B then C",
         "CBasicAchievement",
         {{"Type", "5"}, {"Category", "7"}, count2, {"In Order", "1"}},
         {"A", "B", "C"},
         {},
         {{7, 5, 0, "B", 0, 3, 1}, {7, 5, 0, "C", 1, 5, 2}},
         1.0f},
        {"in order: A first resets the run",
         "CBasicAchievement",
         {{"Type", "5"}, {"Category", "7"}, count2, {"In Order", "1"}},
         {"A", "B", "C"},
         {},
         {{7, 5, 0, "A", 0, 3, 0}, {7, 5, 0, "B", 1, 3, 1}, {7, 5, 0, "A", 2, 3, 0}},
         0.5f},
        {"unique: the same object twice counts once",
         "CBasicAchievement",
         {{"Type", "5"}, {"Category", "7"}, count2},
         {},
         {},
         {{7, 5, 0, "Hall", 0, 3, 1}, {7, 5, 0, "Hall", 1, 3, 1}, {7, 5, 0, "Attic", 2, 5, 2}},
         1.0f},
        {"strict with an empty context list refuses every event with an object",
         "CBasicAchievement",
         {{"Type", "5"}, {"Category", "7"}, {"Strict", "1"}},
         {},
         {},
         {{7, 5, 0, "Hall", 0, 3, 0}, {7, 5, 0, "", 1, 5, 1}},
         1.0f},
        {"a context list takes only its objects",
         "CBasicAchievement",
         {{"Type", "5"}, {"Category", "7"}},
         {},
         {"Attic"},
         {{7, 5, 0, "Hall", 0, 3, 0}, {7, 5, 0, "", 0, 3, 0}, {7, 5, 0, "Attic", 1, 5, 1}},
         1.0f},
        {"a count of 0 reads as 1",
         "CBasicAchievement",
         {{"Type", "5"}, {"Category", "7"}, {"Count", "0"}},
         {},
         {},
         {{7, 5, 0, "Hall", 0, 5, 1}},
         1.0f},
        {"hidden object, two mistakes allowed: two misses pass",
         "CFinishHiddenObjectAchievement",
         {ho, {"Allowed Mistakes", "2"}},
         {},
         {},
         Instance(kHOInstance, "HO", {Miss(1), Miss(1)}, kPlain, 5, 1),
         1.0f},
        {"hidden object, two mistakes allowed: three misses abort",
         "CFinishHiddenObjectAchievement",
         {ho, {"Allowed Mistakes", "2"}},
         {},
         {},
         Instance(kHOInstance, "HO", {Miss(1), Miss(1), Miss(3)}, kPlain, 3, 0),
         0.0f},
        {"hidden object: mistakes add up over the instances of a run",
         "CFinishHiddenObjectAchievement",
         {ho, {"Allowed Mistakes", "2"}, count2},
         {},
         {},
         Join(Instance(kHOInstance, "HO", {Miss(1), Miss(1)}, kPlain, 3, 1),
              Instance(kHOInstance, "Other", {Miss(3, 0)}, kPlain, 3, 0, 1)),
         0.5f},
        {"hidden object without hints: a hint cancels and keeps the run",
         "CFinishHiddenObjectAchievement",
         {ho, {"Allow Hints", "0"}, count2, {"Unique", "0"}},
         {},
         {},
         Join(Instance(kHOInstance, "HO", {}, kPlain, 3, 1), Instance(kHOInstance, "HO", {Hint(3, 1)}, kPlain, 3, 1, 1)),
         0.5f},
        {"hidden object without hints, continuous: a hint aborts the run",
         "CFinishHiddenObjectAchievement",
         {ho, {"Allow Hints", "0"}, count2, {"Unique", "0"}, {"Continuous", "1"}},
         {},
         {},
         Join(Instance(kHOInstance, "HO", {}, kPlain, 3, 1), Instance(kHOInstance, "HO", {Hint(3, 0)}, kPlain, 3, 0, 1)),
         0.5f},
        {"hidden object skipped counts with Allow Skip",
         "CFinishHiddenObjectAchievement",
         {ho},
         {},
         {},
         Instance(kHOInstance, "HO", {}, kSkipped, 5, 1),
         1.0f},
        {"hidden object skipped without Allow Skip does not count",
         "CFinishHiddenObjectAchievement",
         {ho, {"Allow Skip", "0"}},
         {},
         {},
         Instance(kHOInstance, "HO", {}, kSkipped, 3, 0),
         0.0f},
        {"hidden object interrupted never counts",
         "CFinishHiddenObjectAchievement",
         {ho},
         {},
         {},
         Instance(kHOInstance, "HO", {}, kInterrupted, 3, 0),
         0.0f},
        {"minigame without retries: a retry cancels",
         "CFinishMiniGameAchievement",
         {{"Category", "9"}, {"Allow Retry", "0"}, count2, {"Unique", "0"}},
         {},
         {},
         Join(Instance(kMinigame, "Minigame", {}, kPlain, 3, 1),
              Instance(kMinigame, "Minigame", {{kMinigame, kRetry, 0, "Minigame", 0.5f, 3, 1}}, kPlain, 3, 1, 1)),
         0.5f},
        {"minigame without retries, continuous: a retry aborts",
         "CFinishMiniGameAchievement",
         {{"Category", "9"}, {"Allow Retry", "0"}, count2, {"Unique", "0"}, {"Continuous", "1"}},
         {},
         {},
         Join(Instance(kMinigame, "Minigame", {}, kPlain, 3, 1),
              Instance(kMinigame, "Minigame", {{kMinigame, kRetry, 0, "Minigame", 0.5f, 3, 0}}, kPlain, 3, 0, 1)),
         0.5f},
        {"minigame without wrong moves: a miss tap aborts",
         "CFinishMiniGameAchievement",
         {{"Category", "9"}, {"Allow Wrong Moves", "0"}, count2, {"Unique", "0"}},
         {},
         {},
         Join(Instance(kMinigame, "Minigame", {}, kPlain, 3, 1),
              Instance(kMinigame, "Minigame", {{kHOTap, kTap, kMiss, "Minigame", 0.5f, 3, 0}}, kPlain, 3, 0, 1)),
         0.5f},
        {"minigame: retries and misses are fine by default",
         "CFinishMiniGameAchievement",
         {{"Category", "9"}},
         {},
         {},
         Instance(kMinigame, "Minigame",
                  {{kMinigame, kRetry, 0, "Minigame", 0.5f, 1, 0}, {kHOTap, kTap, kMiss, "Minigame", 0.5f, 1, 0}},
                  kPlain, 5, 1),
         1.0f},
    };
    int index = 0;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The index gives each case's achievement a name of its own. The cast succeeds for the
        // finish kinds too, as they are basic achievements underneath.
        const auto achievement = DynamicCast<CBasicAchievement>(Make(c.className, "KindCase " + std::to_string(index++)));
        ASSERT_TRUE(achievement);
        for (const KindProperty& property : c.properties)
            Set(achievement, property);
        // The index is the distance of the element from the start of the vector, which works
        // because name is a reference and not a copy. The order matters to "In Order": with A, B,
        // C and a count of 2 the run must be the last two, B then C, and an A sets it back to 0.
        for (const std::string& name : c.eventObjects)
            ASSERT_TRUE(achievement->FindProperty("Objects", "Event")
                            ->InsertElementGuid(&name - c.eventObjects.data(), ObjectOf(name)->GetGuid()));
        for (const std::string& name : c.contextObjects)
            ASSERT_TRUE(achievement->FindProperty("Objects", "Context")->InsertElementGuid(0, ObjectOf(name)->GetGuid()));
        int stepIndex = 0;
        // State carries over from step to step. With two mistakes allowed over two instances, two
        // misses in the first leave it counted; one in the second makes 2 + 1 = 3, which is over
        // the limit and drops the count from 1 to 0.
        for (const KindStep& step : c.steps) {
            SCOPED_TRACE("step " + std::to_string(stepIndex++));
            Feed(step.category, step.type, step.attribute, ObjectOf(step.object), step.time);
            EXPECT_EQ(achievement->GetLastState(), step.state);
            EXPECT_EQ(achievement->GetRepetitionCount(), step.repetitions);
        }
        // Progress keeps the best count reached, not the current one: the continuous window case
        // ends with a count of 1 but had reached 2 of 3, so 2/3 stays.
        EXPECT_NEAR(achievement->GetProgress(), c.progress, 1e-5f);
        // There is one start time slot for each repetition asked for, however far the run got. A
        // "Count" of 0 reads as 1 and so has one slot.
        EXPECT_EQ(achievement->GetStartTimes().size(), static_cast<std::size_t>(achievement->GetCount()));
        // The sequences close each context they open. A leftover one would carry over into the
        // next case.
        EXPECT_TRUE(Container()->GetOpenContexts().empty());
        // Out of the way of the next case.
        hierarchy_->DeleteObject(achievement);
    }
}

TEST_F(AchievementKindsTest, TheHiddenObjectMinigameKindWatchesOnlyFreshGamesWithoutAllowContinue) {
    Start({});
    const auto minigame = DynamicCast<CTestHoMinigame>(ObjectOf("Minigame"));
    ASSERT_TRUE(minigame);
    // The game counts as continued from here on, until the flag is cleared below.
    minigame->foundItems = true;
    for (const bool allowContinue : {false, true}) {
        SCOPED_TRACE(allowContinue ? "Allow Continue" : "fresh only");
        const auto achievement = DynamicCast<CBasicAchievement>(Make("CFinishHOMiniGameAchievement", "HO minigame"));
        ASSERT_TRUE(achievement);
        Set(achievement, {"Allow Continue", allowContinue ? "1" : "0"});
        Feed(kMinigame, kInstanceStarted, 0, minigame);
        // Without "Allow Continue" the start of a continued game is passed over and the state
        // stays 3. The end that follows then has nothing to finish.
        EXPECT_EQ(achievement->GetLastState(), allowContinue ? 1 : 3);
        Feed(kMinigame, kInstanceEnded, 0, minigame);
        EXPECT_EQ(achievement->IsCompleted(), allowContinue);
        hierarchy_->DeleteObject(achievement);
    }
    // A fresh one starts the watch either way.
    minigame->foundItems = false;
    // Uses the stricter setting, so that the watch can only be due to the game being fresh.
    const auto fresh = DynamicCast<CBasicAchievement>(Make("CFinishHOMiniGameAchievement", "Fresh"));
    Set(fresh, {"Allow Continue", "0"});
    Feed(kMinigame, kInstanceStarted, 0, minigame);
    EXPECT_EQ(fresh->GetLastState(), 1);
}

TEST_F(AchievementKindsTest, AnInstanceOverItsTimeLimitDoesNotCount) {
    Start({});
    const auto minigame = DynamicCast<CTestHoMinigame>(ObjectOf("Minigame"));
    const auto achievement = DynamicCast<CBasicAchievement>(Make("CFinishMiniGameAchievement", "Quick"));
    // The limit is in seconds, while the minigame reports milliseconds: 7000 is 7 s against 5 s.
    Set(achievement, {"Instance", "5"});
    // The same minigame is played twice, so the Unique rule is taken out of the picture.
    Set(achievement, {"Unique", "0"});
    minigame->playTime = 7000;
    Feed(kMinigame, kInstanceStarted, 0, minigame);
    // Both events carry time 0, so going by them the instance would have taken no time at all. The
    // verdict comes from the minigame's own play time.
    Feed(kMinigame, kInstanceEnded, 0, minigame);
    EXPECT_FALSE(achievement->IsCompleted()) << "7 s is over the 5 s";
    // No play time to judge: the limit is skipped.
    minigame->playTime = -1;
    Feed(kMinigame, kInstanceStarted, 0, minigame);
    Feed(kMinigame, kInstanceEnded, 0, minigame);
    EXPECT_TRUE(achievement->IsCompleted());
}

TEST_F(AchievementKindsTest, TheFinishKindsKeepTheirCodes) {
    Start({});
    struct Forced {
        const char* className;
        int category;
    };
    // Hidden objects are fixed to category 5 and both minigame kinds to 9; type 4 and attribute 0
    // hold for all three.
    for (const Forced forced : {Forced{"CFinishHiddenObjectAchievement", 5}, Forced{"CFinishMiniGameAchievement", 9},
                                Forced{"CFinishHOMiniGameAchievement", 9}}) {
        SCOPED_TRACE(forced.className);
        const auto achievement = Make(forced.className, forced.className);
        ASSERT_TRUE(achievement);
        // Picks a category the kind does not have: 9 for the kind fixed to 5, and 5 for the
        // others. Set also demands that the write is accepted, so the forced value has to win
        // without the property refusing the text.
        Set(achievement, {"Category", forced.category == 5 ? "9" : "5"});
        Set(achievement, {"Type", "7"});
        Set(achievement, {"Attribute", "512"});
        EXPECT_EQ(Int(achievement, "Category"), forced.category);
        EXPECT_EQ(Int(achievement, "Type"), 4);
        EXPECT_EQ(Int(achievement, "Attribute"), 0);
    }
    // The basic kind takes what it is given, and a count below 1 reads as 1.
    const auto basic = DynamicCast<CBasicAchievement>(Make("CBasicAchievement", "Basic"));
    Set(basic, {"Category", "9"});
    EXPECT_EQ(Int(basic, "Category"), 9);
    Set(basic, {"Count", "-3"});
    EXPECT_EQ(basic->GetCount(), 1);
    // The slots follow the corrected count of 1, not the -3 that was written.
    EXPECT_EQ(basic->GetStartTimes().size(), 1u);
    // Changing the repetition count by hand starts the run over.
    Set(basic, {"Repetition Count", "4"});
    EXPECT_EQ(basic->GetRepetitionCount(), 0);
}

TEST_F(AchievementKindsTest, TheEventAchievementCountsTheCollectsOfTheScriptAction) {
    Start({});
    const auto content = DynamicCast<CProject_GameContent>(mini_.Node("Main game"));
    ASSERT_TRUE(content);
    content->SetPlayTime(12345);
    const auto achievement = DynamicCast<CEventAchievement>(Make("CEventAchievement", "Lamplighter"));
    ASSERT_TRUE(achievement);
    Set(achievement, {"Count", "2"});
    // The same action collects each time, and with "Unique" on it would count just once.
    Set(achievement, {"Unique", "0"});
    const auto action = DynamicCast<CCollectAchievementAction>(hierarchy_->NewObject("Collect", "CCollectAchievementAction", hierarchy_->GetRoot()));
    ASSERT_TRUE(action);
    ASSERT_TRUE(action->FindProperty("Achievement", "")->SetGuid(achievement->GetGuid()));

    // The state before any collect comes first, so three rounds give four entries: 3 at rest, 1
    // after the first of two, then 5 and again 5.
    std::vector<int> states = {achievement->GetLastState()};
    // The count is 2, so the third round meets a completed achievement.
    for (int i = 0; i < 3; ++i) {
        const std::size_t queued = store_->GetQueue().size();
        // The action reports success even when the achievement is complete and nothing is posted.
        EXPECT_TRUE(action->Execute());
        if (i < 2) {
            ASSERT_EQ(store_->GetQueue().size(), queued + 1) << "collect " << i;
            // A reference into the queue, used before the update below dispatches the events.
            const AchievementEvent& event = store_->GetQueue().back();
            EXPECT_EQ(event.sender, achievement);
            EXPECT_EQ(event.eventId, kAchievement);
            EXPECT_EQ(event.eventKind, kCollected);
            // The achievement is the sender and the action is the argument. The check after the
            // loop relies on this split, since the kind goes by the sender.
            EXPECT_EQ(event.argument, action);
            EXPECT_NEAR(event.time, 12.345f, 1e-4f) << "seconds, as every other event";
        } else {
            EXPECT_EQ(store_->GetQueue().size(), queued) << "a completed achievement posts nothing";
        }
        store_->UpdateAchievements();
        states.push_back(achievement->GetLastState());
    }
    EXPECT_EQ(states, (std::vector<int>{3, 1, 5, 5}));
    EXPECT_EQ(achievement->GetRepetitionCount(), 2);
    EXPECT_TRUE(achievement->IsCompleted());
    // Only its own collected events count: another achievement's are not.
    const auto other = DynamicCast<CEventAchievement>(Make("CEventAchievement", "Other"));
    // Sent on behalf of the first achievement. Category and type fit "Other" as well, so the
    // sender alone keeps it from counting.
    AchievementEvent foreign = Event(kAchievement, kCollected, action, achievement);
    Container()->ProcessEvent(foreign);
    EXPECT_EQ(other->GetRepetitionCount(), 0);
}

// The invoker's own events reach the cut-scene kind: one cut scene played to its end (no
// steps left to play), another skipped.
TEST_F(AchievementKindsTest, CutscenesEndedOrSkippedThroughTheInvokerCount) {
    Start({});
    const auto watched = DynamicCast<CBasicAchievement>(Make("CBasicAchievement", "Watcher"));
    ASSERT_TRUE(watched);
    Set(watched, {"Type", "4"});
    Set(watched, {"Category", "11"});
    // "Unique" and "Allow Skip" stay at their defaults, which are on. The two repetitions
    // therefore need two different cut scenes, and the skipped one counts.
    Set(watched, {"Count", "2"});
    std::vector<int> states;
    for (const char* name : {"Intro", "Outro"}) {
        const auto invoker =
            DynamicCast<CCutsceneInvoker>(hierarchy_->NewObject(name, "CCutsceneInvoker", hierarchy_->GetRoot()));
        ASSERT_TRUE(invoker);
        invoker->OnLoaded();
        invoker->Start();
        // The invoker's events arrive through the store's queue, so the achievement sees them at
        // an update and not at the call.
        store_->UpdateAchievements();
        states.push_back(watched->GetLastState());
        // Compared as a std::string, since comparing two char pointers would compare addresses.
        if (std::string(name) == "Intro")
            invoker->Finish();
        else
            invoker->SkipCutscene();
        store_->UpdateAchievements();
        // The list alternates: the state after the start, then the repetition count after the end.
        // That reads 1, 1 for Intro and 1, 2 for Outro.
        states.push_back(watched->GetRepetitionCount());
    }
    EXPECT_EQ(states, (std::vector<int>{1, 1, 1, 2})) << "running, then counted, twice";
    EXPECT_TRUE(watched->IsCompleted());
}

class FinishGameTest : public AchievementKindsTest {
protected:
    // The name is the same each time, so a test that makes several deletes one before the next.
    // Content "4" accepts the main game; "1" takes just the bonus content.
    std::shared_ptr<CFinishGameAchievement> MakeFinish(const std::string& mode, const std::string& content = "4") {
        auto achievement = DynamicCast<CFinishGameAchievement>(Make("CFinishGameAchievement", "Finish"));
        EXPECT_TRUE(achievement);
        Set(achievement, {"Game Mode", mode});
        Set(achievement, {"Content Type", content});
        return achievement;
    }
    // Calls the registered monitors by hand with the active profile, in the place of the manager
    // starting a game.
    void Started(int content) {
        for (const auto& monitor : manager_->GetProfileMonitors())
            monitor->OnGameStarted(manager_->GetActiveProfile(), content);
    }
    void Finished(int content) {
        // Loops over a copy of the list, so a monitor that is added or removed during the calls
        // cannot upset the iteration.
        for (const auto& monitor : std::vector<std::shared_ptr<IProfileMonitor>>(manager_->GetProfileMonitors()))
            monitor->OnGameStartedCleared(manager_->GetActiveProfile(), content);
        // The end of the game content follows as an event after the monitors have been told. The
        // tests look at the completion when both have happened.
        Feed(kGameContent, kInstanceEnded, 0);
    }
};

TEST_F(FinishGameTest, APlayThroughCompletesUnderTheModeRule) {
    Start({});
    struct Run {
        const char* name;
        const char* mode;
        const char* content;
        int difficulty;
        int difficultyChanges;
        int playedContent;
        bool completes;
    };
    // Mode 3 asks for difficulty 2 or 3 with no change on the way: at 3 with one change it fails,
    // and at 0 it fails without any. Mode 0 completes despite a change.
    const Run runs[] = {
        {"mode 3 at Expert", "3", "4", 3, 0, 0, true},
        {"mode 3 at the deprecated expert", "3", "4", 2, 0, 0, true},
        {"mode 3 at Casual", "3", "4", 0, 0, 0, false},
        {"mode 3 with a difficulty change", "3", "4", 3, 1, 0, false},
        {"mode 0 with a difficulty change", "0", "4", 3, 1, 0, true},
        {"content 1 ignores the main game", "0", "1", 3, 0, 0, false},
        {"content 1 takes the bonus content", "0", "1", 3, 0, 1, true},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        // Set before the achievement is made and the game starts, so it does not count as a change
        // during play.
        manager_->GetActiveProfile()->SetDifficulty(run.difficulty);
        const auto achievement = MakeFinish(run.mode, run.content);
        Started(run.playedContent);
        for (int i = 0; i < run.difficultyChanges; ++i)
            Feed(kPlayerProfile, kDifficultyChanged, 0);
        // Changes are counted in mode 0 as well; that mode just does not judge them.
        EXPECT_EQ(achievement->GetDifficultyChangeCount(), run.difficultyChanges);
        Finished(run.playedContent);
        EXPECT_EQ(achievement->IsCompleted(), run.completes);
        // Reads 4 after each run, whether content 0 or 1 was played and whether or not the
        // achievement completed.
        EXPECT_EQ(achievement->GetWatchedContent(), 4);
        hierarchy_->DeleteObject(achievement);
    }
}

TEST_F(FinishGameTest, WithoutAnActiveProfileTheModeIsAdvanced) {
    Start({});
    const auto achievement = MakeFinish("2");
    Started(0);
    // The profile goes away between start and end, so no difficulty can be read when mode 2 is
    // judged, and it still completes.
    manager_->Activate("");
    Finished(0);
    EXPECT_TRUE(achievement->IsCompleted());
}

TEST_F(FinishGameTest, TheMonitorIsRegisteredOnceAndGoesWithTheAchievement) {
    Start({});
    auto achievement = MakeFinish("0");
    // Held apart from the achievement, so it can still be looked for and called after the
    // achievement is gone.
    const std::shared_ptr<IProfileMonitor> monitor = achievement->GetMonitor();
    // Counts by pointer and reads the manager's list again at each call, so it shows the
    // registrations of that moment.
    const auto count = [&] {
        const auto& monitors = manager_->GetProfileMonitors();
        return std::count(monitors.begin(), monitors.end(), monitor);
    };
    EXPECT_EQ(count(), 1);
    achievement->Initialize();
    EXPECT_EQ(count(), 1) << "a second initialisation adds no second registration";
    hierarchy_->DeleteObject(achievement);
    // The test's own pointer has to go as well. While it is held, the achievement lives on after
    // being deleted from the hierarchy.
    achievement.reset();
    EXPECT_EQ(count(), 0);
    // A late notification through a monitor someone still holds touches nothing.
    monitor->OnGameStarted(manager_->GetActiveProfile(), 0);
    monitor->OnGameStartedCleared(manager_->GetActiveProfile(), 0);
    // The manager has to get through a profile switch without the deleted achievement.
    manager_->Activate("Bob");
}

} // namespace
} // namespace Test
} // namespace Velto
