// The fly actions: straight and sine flights to another object's place, in
// absolute terms or in the target's parent space, their failures, a flight
// replaced by a second run, and a timer whose "OnTimer" group flies an object.
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "scene/object_2d_flights.h"
#include "scene/scene_classes.h"
#include "scene/timer.h"
#include "scripting/fly_actions.h"
#include "scripting_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

class CFlightListener : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        // The registration hook answers with a bool, so the result of adding the function is
        // turned into one: a null result reports failure.
        return classInfo->AddFunction(MakeFunctionDef("Landed", &CFlightListener::Landed)) != nullptr;
    }
    // Writes to the log shared with the scripting actions, so a test can see whether and how often
    // the event arrived.
    void Landed() { ScriptCallLog().push_back("landed"); }
};

} // namespace

// The anonymous namespace is closed for this macro and opened again after it, so that it expands
// directly in Velto::Test. The class stays visible there because both blocks are in the same
// source file.
VELTO_RTTI_CLASS(CFlightListener, CHierarchyObject, "CTestFlightListener", 0);

namespace {

class FlyActionsTest : public ScriptingFixture {
protected:
    void SetUp() override {
        // The scene classes are registered before the base fixture sets up and before any test
        // asks for one by name, as Make2D does with "CHierarchyObject2D". The listener's class
        // info is fetched only for the effect of the call.
        RegisterSceneClasses();
        CFlightListener::StaticClassInfo();
        ScriptingFixture::SetUp();
    }
    std::shared_ptr<CHierarchyObject2D> Make2D(const std::string& name, const vec2& position,
                                               const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        // Make returns the general hierarchy type, so the object is cast back to 2D. The position
        // is set after the parent is known and counts in that parent's space.
        auto object = DynamicCast<CHierarchyObject2D>(Make(name, parent, "CHierarchyObject2D"));
        object->SetPosition(position);
        return object;
    }
    // What value means depends on the action's type. By default it is the duration, so 2 gives a
    // flight of 2 seconds, and with kFixedSpeed it is a speed.
    template <class Action = CFlyToAction>
    std::shared_ptr<Action> MakeFly(const std::shared_ptr<CHierarchyObject2D>& target,
                                    const std::shared_ptr<CHierarchyObject2D>& end, float value = 2.0f,
                                    const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto action = MakeOf<Action>("Fly", parent);
        action->target = target;
        action->endPosition = end;
        action->typeValue = value;
        return action;
    }
    // Compares each axis on its own with a tolerance of 0.001, not the distance between the
    // points.
    static bool Near(const vec2& a, const vec2& b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }
};

TEST_F(FlyActionsTest, FliesTheTargetToTheEndObjectsPlace) {
    const auto bird = Make2D("Bird", {0, 0});
    const auto nest = Make2D("Nest", {100, 0});
    const auto fly = MakeFly(bird, nest);
    ASSERT_TRUE(fly->Run());
    ASSERT_TRUE(bird->GetFlight());
    EXPECT_FLOAT_EQ(bird->GetFlight()->GetTotalDuration(), 2.0f);
    hierarchy->Update(1.0f);
    EXPECT_TRUE(Near(bird->GetPosition(), {50, 0}));
    hierarchy->Update(1.0f);
    // Compared exactly, unlike the halfway point: the end of a flight must put the object on the
    // end position itself, without a rounding rest.
    EXPECT_EQ(bird->GetPosition().x, 100.0f);
    EXPECT_EQ(bird->GetPosition().y, 0.0f);
    EXPECT_EQ(bird->GetFlight(), nullptr);
}

TEST_F(FlyActionsTest, RelativeFlightAimsAtTheEndInTheTargetsParentSpace) {
    // The cage's offset and scale make the two spaces differ. The nest at (110, 50) is ((110 - 10)
    // / 2, (50 - 10) / 2) = (50, 20) in the cage's space, which is where the bird must end.
    const auto cage = Make2D("Cage", {10, 10});
    cage->SetScale({2, 2});
    const auto bird = Make2D("Bird", {0, 0}, cage);
    const auto nest = Make2D("Nest", {110, 50});
    const vec2 start = bird->GetPositionAbsolute();
    const auto fly = MakeFly(bird, nest);
    fly->absoluteFlight = false;
    ASSERT_TRUE(fly->Run());
    hierarchy->Update(1.0f);
    // Halfway in the parent's space is halfway on screen too.
    EXPECT_TRUE(Near(bird->GetPositionAbsolute(), {(start.x + 110) / 2, (start.y + 50) / 2}));
    hierarchy->Update(1.0f);
    EXPECT_TRUE(Near(bird->GetPositionAbsolute(), {110, 50}));
    EXPECT_TRUE(Near(bird->GetPosition(), {50, 20})) << "the parent's scale divides the way";
}

TEST_F(FlyActionsTest, MissingTargetOrEndAnswersFalse) {
    const auto bird = Make2D("Bird", {5, 5});
    const auto nest = Make2D("Nest", {100, 0});
    const auto plain = Make("Plain");
    struct Case {
        const char* label;
        std::shared_ptr<CHierarchyObject2D> target;
        std::shared_ptr<CHierarchyObject2D> end;
    };
    for (const Case& c : {Case{"no target", nullptr, nest}, Case{"no end", bird, nullptr}}) {
        const auto fly = MakeFly(c.target, c.end);
        EXPECT_FALSE(fly->Run()) << c.label;
    }
    const auto fly = MakeFly(bird, nullptr);
    // The end field is typed for 2D objects, so a plain object can only get in through its GUID.
    // The mismatch then shows when the action runs.
    fly->endPosition = reference_ptr<CHierarchyObject2D>(plain->GetGuid());
    EXPECT_FALSE(fly->Run()) << "an end that is no 2D object";
    EXPECT_EQ(bird->GetFlight(), nullptr);
    EXPECT_TRUE(Near(bird->GetPosition(), {5, 5}));

    // A flight that cannot start still answers true, and nothing moves.
    const auto still = MakeFly(bird, nest, 0.0f);
    EXPECT_TRUE(still->Run());
    EXPECT_EQ(bird->GetFlight(), nullptr);
}

TEST_F(FlyActionsTest, SineActionHandsItsWaveToItsFlight) {
    const auto bird = Make2D("Bird", {10, 20});
    const auto nest = Make2D("Nest", {110, 60});
    const auto fly = MakeFly<CFlyToSinAction>(bird, nest, 10.0f);
    EXPECT_EQ(fly->amplitude, 10.0f) << "default";
    EXPECT_EQ(fly->repetitions, 1) << "default";
    fly->amplitude = 15.0f;
    fly->repetitions = 3;
    fly->type = CObject2DFlight::kFixedSpeed;
    ASSERT_TRUE(fly->Run());
    const auto flight = std::dynamic_pointer_cast<CObject2DSinFlight>(bird->GetFlight());
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->GetAmplitude(), 15.0f);
    EXPECT_EQ(flight->GetRepetitions(), 3);
    EXPECT_NEAR(flight->GetTotalDuration(), 17.134f, 1e-3);
    hierarchy->Update(flight->GetTotalDuration() * 0.25f);
    // The straight way is about 107.7 long, and a quarter of it leads to (35, 30). Three half
    // waves are at 135 degrees there, so the bird is 15 sin 135 = 10.607 off the line, which gives
    // (38.939, 20.152).
    EXPECT_NEAR(bird->GetPosition().x, 38.939f, 1e-2);
    EXPECT_NEAR(bird->GetPosition().y, 20.152f, 1e-2);
}

TEST_F(FlyActionsTest, ASecondRunReplacesTheFlightWithoutItsEvents) {
    const auto bird = Make2D("Bird", {0, 0});
    const auto listener = MakeOf<CFlightListener>("Listener");
    ASSERT_TRUE(bird->ConnectTrigger("OnFlightFinished", listener, "Landed", false));
    const auto first = MakeFly(bird, Make2D("Far", {100, 0}));
    const auto second = MakeFly(bird, Make2D("Up", {0, 100}));
    ASSERT_TRUE(first->Run());
    hierarchy->Update(1.0f);
    ASSERT_TRUE(second->Run());
    // The replaced flight must not report that it finished, so the log is still empty after the
    // second run starts.
    EXPECT_TRUE(ScriptCallLog().empty());
    EXPECT_TRUE(Near(bird->GetPosition(), {50, 0})) << "left where it was";
    // The second flight starts at (50, 0), where the first was cut off, and has its own full 2
    // seconds.
    hierarchy->Update(2.0f);
    EXPECT_TRUE(Near(bird->GetPosition(), {0, 100}));
    // Exactly one entry, from the second flight. An event of the replaced one would add another.
    EXPECT_EQ(ScriptCallLog(), std::vector<std::string>{"landed"});
}

// An ended flight is flown again by the next run, with the wave the action has then; a run
// while its flight still flies starts a flight of its own, the first replaced.
TEST_F(FlyActionsTest, ARunAfterTheFlightEndedFliesTheSameFlightAgain) {
    const auto bird = Make2D("Bird", {0, 0});
    const auto nest = Make2D("Nest", {100, 0});
    const auto home = Make2D("Home", {0, 0});
    const auto out = MakeFly<CFlyToSinAction>(bird, nest, 2.0f);
    ASSERT_TRUE(out->Run());
    // Not held here: a flight someone else still holds is not flown again.
    const CObject2DFlight* first = bird->GetFlight().get();
    ASSERT_TRUE(first);
    hierarchy->Update(2.0f);
    ASSERT_EQ(bird->GetFlight(), nullptr);
    ASSERT_EQ(bird->GetPosition().x, 100.0f);

    // The wave and the end are changed between the runs, so the checks below show that the reused
    // flight takes the action's present values and not those of its first run.
    out->amplitude = -5.0f;
    out->repetitions = 2;
    out->endPosition = home;
    ASSERT_TRUE(out->Run());
    const auto again = std::dynamic_pointer_cast<CObject2DSinFlight>(bird->GetFlight());
    ASSERT_TRUE(again);
    // The raw pointer is only compared, never followed, so it does not matter to this check
    // whether the first flight was kept.
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again->GetAmplitude(), -5.0f);
    EXPECT_EQ(again->GetRepetitions(), 2);
    EXPECT_EQ(again->GetElapsed(), 0.0f);
    hierarchy->Update(0.5f);
    // A quarter of two half waves is the crest of the first: the full amplitude off the line
    // (one half wave would be 5 sin 45 degrees there).
    EXPECT_NEAR(bird->GetPosition().x, 75.0f, 1e-3f);
    // Only the distance from the line counts here. The side depends on the amplitude's sign and
    // the direction of flight.
    EXPECT_NEAR(std::abs(bird->GetPosition().y), 5.0f, 1e-3f);

    ASSERT_TRUE(out->Run());
    EXPECT_NE(bird->GetFlight(), again) << "the running flight is not taken over";
    // The new flight starts from the crest near x = 75 and still needs its full 2 seconds to reach
    // home.
    hierarchy->Update(2.0f);
    EXPECT_TRUE(Near(bird->GetPosition(), {0, 0}));
}

TEST_F(FlyActionsTest, ATimersActionFliesItsTarget) {
    const auto bird = Make2D("Bird", {0, 0});
    const auto nest = Make2D("Nest", {100, 0});
    const auto timer = MakeOf<CTimer>("Clock");
    timer->timer = 0.5f;
    // The returned action is not kept. It sits in the timer's "OnTimer" group, and nothing in the
    // test runs it directly, so a flight can only come from the timer.
    MakeFly(bird, nest, 1.0f, Make("OnTimer", timer));
    ASSERT_TRUE(timer->StartTimer(true));
    // Half of the 0.5 second period has passed, so no flight may exist yet. The second quarter
    // completes the period.
    hierarchy->Update(0.25f);
    EXPECT_EQ(bird->GetFlight(), nullptr);
    hierarchy->Update(0.25f);
    ASSERT_TRUE(bird->GetFlight()) << "the timer ran its action";
    hierarchy->Update(1.0f);
    // No time passes in this update, so it adds nothing to the 1 second the flight has been given.
    hierarchy->Update(0.0f);
    EXPECT_EQ(bird->GetPosition().x, 100.0f);
}

} // namespace
} // namespace Velto::Test
