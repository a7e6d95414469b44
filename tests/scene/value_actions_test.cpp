// Value actions: the window of a float action step by step, jumps and seeks
// past its end, relative and eased moves, the bool action's half-way write,
// kept start values, zero durations, and the cases that write nothing yet
// still finish.
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "scene/action.h"
#include "scene_fixture.h"

#include <algorithm>

namespace Velto::Test {
namespace {

// Counts the "OnFinished" it hears.
class CFinishListener : public CHierarchyObject {
public:
    // These three members are what VELTO_RTTI_CLASS and RegisterMembers below need to describe the
    // class to the reflection system, so it can be created and called by name.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    void Heard() { ++finished; }
    // Adds up over every action connected to this listener, so a test that plays several actions
    // sets it back to 0 in between.
    int finished = 0;
};

} // namespace

VELTO_RTTI_CLASS(CFinishListener, CHierarchyObject, "CTestFinishListener", 0);

bool CFinishListener::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // MakeAction connects to this function by the string "Heard", so the two spellings must stay
    // equal. A null result from AddFunction makes the registration report failure.
    return classInfo->AddFunction(MakeFunctionDef("Heard", &CFinishListener::Heard)) != nullptr;
}

namespace {

// Lies outside every value the tested actions write to Alpha (3 to 20), so reading it back shows
// that no write took place.
constexpr float kUnwritten = -100.0f;

class ValueActionTest : public SceneFixture {
protected:
    void SetUp() override {
        // Called for its effect, with the result dropped: the class info has to exist before Make
        // asks for "CTestFinishListener" by name.
        CFinishListener::StaticClassInfo();
        SceneFixture::SetUp();
        target = MakeTarget();
        listener = Make<CFinishListener>("CTestFinishListener", "Listener");
    }

    // An action of the class on a track of the target's property, heard by the listener.
    template <class T>
    std::shared_ptr<T> MakeAction(const std::string& className, const std::string& property, float offset,
                                  float duration, const std::shared_ptr<CHierarchy>& in = nullptr) {
        const auto& into = in ? in : hierarchy;
        // Each call builds its own track, so two actions of one test on the same property stay
        // independent.
        auto track = std::static_pointer_cast<CTrack>(into->NewObject("Track", "CTrack", nullptr));
        track->SetTargetObject(target);
        track->FindProperty("Property", "")->SetString(property);
        // The cast is unchecked: className must name T or a class derived from it.
        auto action = std::static_pointer_cast<T>(into->NewObject("Action", className, track));
        action->SetTimeOffset(offset);
        action->SetDuration(duration);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(action->ConnectTrigger("OnFinished", listener, "Heard", false));
        return action;
    }

    std::shared_ptr<CAnimatedTarget> target;
    std::shared_ptr<CFinishListener> listener;
};

TEST_F(ValueActionTest, FloatActionWritesItsWindowAndFinishesOnce) {
    const auto action = MakeAction<CActionFloat>("CActionFloat", "Alpha", 1.0f, 2.0f);
    action->SetTargetValue(10.0f);
    target->alpha = 4.0f;
    ASSERT_TRUE(action->Start());
    EXPECT_EQ(action->GetTargetPropertyName(), "Alpha");
    struct Step {
        float playingTime;
        // Before the capture the property keeps 4 (a write before the window
        // would give 2.5); after it, each step starts from kUnwritten.
        float expected;
        bool playing;
    };
    // Inside the window the value is 4 + (time - 1) / 2 * 6, so 1.5 gives 4 + 0.25 * 6 = 5.5.
    // Times and results are exact in binary, which allows EXPECT_EQ on floats.
    const Step steps[] = {
        {0.5f, 4.0f, true},  {1.0f, 4.0f, true},   {1.5f, 5.5f, true},       {2.0f, 7.0f, true},
        {2.5f, 8.5f, true},  {3.0f, 10.0f, false}, {3.5f, kUnwritten, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.playingTime);
        // The update that reaches 1.0 captures the start, so the property must still hold 4 then.
        // Overwriting begins with the 1.5 row and shows that later steps blend from the kept
        // start, not from the current value.
        if (step.playingTime > 1.0f)
            target->alpha = kUnwritten;
        action->Update(0.5f);
        // The clock stops at the window's end, 1 + 2 = 3, and the extra update of the 3.5 row
        // leaves it there.
        EXPECT_EQ(action->GetPlayingTime(), std::min(step.playingTime, 3.0f));
        EXPECT_EQ(target->alpha, step.expected);
        EXPECT_EQ(action->IsPlaying(), step.playing);
        EXPECT_EQ(action->initialized, step.playingTime >= 1.0f);
    }
    EXPECT_EQ(action->startPosition, 4.0f);
    EXPECT_EQ(listener->finished, 1);
}

TEST_F(ValueActionTest, JumpsAndSeeksPastTheEnd) {
    // One update beyond the whole window writes the target once and finishes.
    const auto jumped = MakeAction<CActionFloat>("CActionFloat", "Alpha", 1.0f, 2.0f);
    jumped->SetTargetValue(10.0f);
    target->alpha = 4.0f;
    jumped->Start();
    // The clock goes from 0 to beyond 3 without ever stopping inside the window.
    jumped->Update(10.0f);
    EXPECT_EQ(target->alpha, 10.0f);
    EXPECT_FALSE(jumped->IsPlaying());
    EXPECT_EQ(listener->finished, 1);

    // A seek past the end writes but keeps playing; the next update finishes.
    listener->finished = 0;
    const auto seeked = MakeAction<CActionFloat>("CActionFloat", "Alpha", 1.0f, 2.0f);
    seeked->SetTargetValue(20.0f);
    seeked->Start();
    seeked->SetPlayingTime(5.0f);
    EXPECT_EQ(target->alpha, 20.0f);
    EXPECT_TRUE(seeked->IsPlaying());
    EXPECT_EQ(listener->finished, 0);
    // A tiny step is enough, since the seek already left the clock behind the end.
    seeked->Update(0.1f);
    EXPECT_FALSE(seeked->IsPlaying());
    EXPECT_EQ(listener->finished, 1);
    // A stopped action takes the time but writes nothing.
    target->alpha = kUnwritten;
    // 2.0 is the middle of the window, where a playing action would write.
    seeked->SetPlayingTime(2.0f);
    EXPECT_EQ(seeked->GetPlayingTime(), 2.0f);
    EXPECT_EQ(target->alpha, kUnwritten);
}

TEST_F(ValueActionTest, RelativeMoveAddsTheStartAndAgainAfterAReset) {
    const auto action = MakeAction<CActionVec2>("CActionVec2", "Offset", 0.0f, 1.0f);
    action->FindProperty("Relative Move", "")->SetBool(true);
    action->SetTargetValue({10.0f, 0.0f});
    target->offset = {5.0f, 5.0f};
    action->Start();
    action->Update(2.0f);
    // The target value counts as a distance here: start (5, 5) plus (10, 0) gives (15, 5).
    EXPECT_EQ(target->offset.x, 15.0f);
    EXPECT_EQ(target->offset.y, 5.0f);
    vec2 position;
    // Capturing the start also turns the position into the absolute end, (15, 5). The replays
    // below depend on this stored sum.
    ASSERT_TRUE(action->FindProperty("Position", "")->GetVec2(position));
    EXPECT_EQ(position.x, 15.0f);
    EXPECT_EQ(position.y, 5.0f);

    // Replayed without a reset it starts from its first start: no further
    // move. Its end now calls the script function that clears that start.
    ASSERT_TRUE(action->ConnectTrigger("OnFinished", action, "ResetInitState", false));
    action->Start();
    action->Update(2.0f);
    EXPECT_EQ(target->offset.x, 15.0f);
    EXPECT_FALSE(action->initialized);
    // With the start cleared, this run captures (15, 5) and adds it to the position, which is also
    // (15, 5) by now. That gives (30, 10), not the first distance added once more.
    action->Start();
    action->Update(2.0f);
    EXPECT_EQ(target->offset.x, 30.0f);
    EXPECT_EQ(target->offset.y, 10.0f);
}

TEST_F(ValueActionTest, BlendsOfTheTypedActions) {
    const auto eased = MakeAction<CActionVec2Sin>("CActionVec2Sin", "Offset", 0.0f, 1.0f);
    eased->SetTargetValue({100.0f, 0.0f});
    // Start and Update are bypassed: once the target is resolved, Apply takes the place in the
    // window directly, from 0 to 1.
    eased->ResolveTarget();
    eased->Apply(0.5);
    // The sine easing gives 100 * sin(45 degrees) = 70.71 at half way, where a linear blend would
    // give 50.
    EXPECT_NEAR(target->offset.x, 70.71f, 0.01f);
    EXPECT_EQ(target->offset.y, 0.0f);
    eased->Apply(1.0);
    EXPECT_NEAR(target->offset.x, 100.0f, 1e-4f);

    const auto vec3Action = MakeAction<CActionVec3>("CActionVec3", "Spot", 0.0f, 1.0f);
    vec3Action->position = {2.0f, 4.0f, 8.0f};
    vec3Action->ResolveTarget();
    vec3Action->Apply(0.25);
    EXPECT_EQ(target->spot.x, 0.5f);
    EXPECT_EQ(target->spot.z, 2.0f);

    const auto turn = MakeAction<CActionQuaternion>("CActionQuaternion", "Turn", 0.0f, 1.0f);
    target->turn = {0.0f, 0.0f, 0.0f, 1.0f};
    // A half turn about z, in x, y, z, w order, starting from the identity set above.
    turn->rotation = {0.0f, 0.0f, 1.0f, 0.0f};
    turn->ResolveTarget();
    turn->Apply(1.0);
    EXPECT_NEAR(target->turn.z, 1.0f, 1e-5f);

    // The bool action writes from half the window on and never writes back.
    const auto flag = MakeAction<CActionBool>("CActionBool", "Flag", 0.0f, 1.0f);
    flag->state = true;
    target->flag = false;
    flag->ResolveTarget();
    // Below one half nothing is written, yet the start is captured, as the initialized flag shows.
    flag->Apply(0.4);
    EXPECT_FALSE(target->flag);
    EXPECT_TRUE(flag->initialized);
    flag->Apply(0.5);
    EXPECT_TRUE(target->flag);
    flag->Apply(0.2);
    EXPECT_TRUE(target->flag);
}

TEST_F(ValueActionTest, ColourReplayKeepsItsFirstStart) {
    const auto action = MakeAction<CActionColor>("CActionColor", "Tint", 0.0f, 1.0f);
    action->targetColor = {1.0f, 1.0f, 1.0f, 1.0f};
    target->tint = {0.0f, 0.0f, 0.0f, 0.0f};
    action->Start();
    action->Update(2.0f);
    EXPECT_EQ(target->tint.r, 1.0f);
    // Changed by other means; neither a restart nor a reset takes the new start.
    target->tint = {0.5f, 0.5f, 0.5f, 0.5f};
    action->ResetInitState();
    action->Start();
    // Half way from the kept start 0 to 1 is 0.5; a start newly taken from the tint would give
    // 0.75. Unlike the vec2 action, ResetInitState does not make this one capture again.
    action->Update(0.5f);
    EXPECT_EQ(target->tint.r, 0.5f);
    EXPECT_EQ(action->startColor.g, 0.0f);
}

TEST_F(ValueActionTest, ZeroDurationFinishesAtItsOffset) {
    const auto action = MakeAction<CActionFloat>("CActionFloat", "Alpha", 1.0f, 0.0f);
    action->SetTargetValue(3.0f);
    target->alpha = kUnwritten;
    action->Start();
    action->Update(0.5f);
    EXPECT_EQ(target->alpha, kUnwritten);
    EXPECT_TRUE(action->IsPlaying());
    // The clock reaches 1.0, where the window both begins and ends. Elapsed time over duration
    // would be 0 / 0 here, so the result has to be the plain target value.
    action->Update(0.5f);
    EXPECT_EQ(target->alpha, 3.0f);
    EXPECT_FALSE(action->IsPlaying());
    EXPECT_EQ(listener->finished, 1);
}

TEST_F(ValueActionTest, UnwritableTargetsStillFinish) {
    const auto editing = CreateHierarchy(true, false);
    struct Case {
        const char* label;
        const char* className;
        std::shared_ptr<CHierarchy> in;
    };
    // A null hierarchy makes MakeAction use the fixture's own. In the last case the types match,
    // so only the editing hierarchy holds the write back.
    const Case cases[] = {
        {"a vec2 action on a float property", "CActionVec2", nullptr},
        {"a bool action on a float property", "CActionBool", nullptr},
        {"in a hierarchy open for editing", "CActionFloat", editing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        listener->finished = 0;
        target->alpha = kUnwritten;
        const auto action = MakeAction<CAction>(c.className, "Alpha", 0.0f, 1.0f, c.in);
        // Only the float case gets a target value; the cast yields null for the other two classes.
        if (auto* typed = dynamic_cast<CActionFloat*>(action.get()))
            typed->SetTargetValue(5.0f);
        ASSERT_TRUE(action->Start());
        action->Update(0.5f);
        // The two updates cover a step inside the window (0.5) and one past its end (1.5), so
        // neither kind of write may show up.
        action->Update(1.0f);
        EXPECT_EQ(target->alpha, kUnwritten);
        EXPECT_FALSE(action->IsPlaying());
        EXPECT_EQ(listener->finished, 1);
    }
    editing->Clear();
}

TEST_F(ValueActionTest, WithoutATrackTheActionStaysIdle) {
    const auto loose = Make<CActionFloat>("CActionFloat", "Loose");
    EXPECT_FALSE(loose->Start());
    EXPECT_FALSE(loose->IsPlaying());
    EXPECT_EQ(loose->GetTargetPropertyName(), "");
    EXPECT_FALSE(loose->GetTrack());
    // Loaded as playing without a target, it stops.
    loose->FindProperty("Playing", "")->SetBool(true);
    ASSERT_TRUE(loose->IsPlaying());
    loose->OnLoaded();
    EXPECT_FALSE(loose->IsPlaying());
    // With a track it keeps playing.
    const auto held = MakeAction<CActionFloat>("CActionFloat", "Alpha", 0.0f, 1.0f);
    held->FindProperty("Playing", "")->SetBool(true);
    held->OnLoaded();
    EXPECT_TRUE(held->IsPlaying());
    EXPECT_EQ(held->GetTargetPropertyName(), "Alpha");
}

TEST_F(ValueActionTest, ANewTimeOffsetResortsTheTrack) {
    const auto first = MakeAction<CActionFloat>("CActionFloat", "Alpha", 0.0f, 1.0f);
    const auto track = first->GetTrack();
    // Created directly, because MakeAction would put it on a track of its own.
    const auto second = std::static_pointer_cast<CActionFloat>(hierarchy->NewObject("Second", "CActionFloat", track));
    second->SetTimeOffset(2.0f);
    second->SetDuration(1.0f);
    ASSERT_EQ(track->GetAction(1), second);
    // The track lasts until its latest action ends: 2 + 1 = 3 here, and 5 + 1 = 6 after the move
    // below.
    EXPECT_EQ(track->GetDuration(), 3.0f);
    // Moving the first action from 0 to 5 puts it behind the second, so index 1 changes hands.
    first->SetTimeOffset(5.0f);
    EXPECT_EQ(track->GetAction(1), first);
    EXPECT_EQ(track->GetDuration(), 6.0f);
}

} // namespace
} // namespace Velto::Test
