// Progress controllers: the colour blend clamps to its ends, the scene-switch controller
// switches only at the ends, the scenario controller scrubs by the current duration and
// recomputes a duration of 0 only when asked for the duration.
#include "game/project/progress_controller.h"
#include "game/zoom/hierarchy_switcher.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_system.h"
#include "scene/scenario.h"
#include "support/game_kit.h"
#include "widgets/panel.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

// Replaces the real switch with a log line, so a test sees which switcher was asked without any
// map changing. Without an active log the call does nothing.
class CLoggedSwitcher : public CHierarchySwitcher {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void SwitchToTarget() override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("switch " + GetName());
    }
};

// A scenario whose duration a test sets; its recomputation yields 2 s and is counted.
class CCountingScenario : public CScenario {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Returns the stored value and does not compute it, so a controller that needs a real duration
    // has to call ComputeDuration itself.
    float GetDuration() const override { return duration; }
    float ComputeDuration() const override {
        ++computes;
        duration = 2.0f;
        return duration;
    }
    // Mutable because ComputeDuration is const and still stores its result and counts the call.
    mutable float duration = 0.0f;
    mutable int computes = 0;
};

// The classes above declare their class info functions without bodies; these macros supply them
// and give the names the types are registered under.
VELTO_RTTI_CLASS(CLoggedSwitcher, CHierarchySwitcher, "CTestLoggedSwitcher", 0);
VELTO_RTTI_CLASS(CCountingScenario, CScenario, "CTestCountingScenario", 0);

class ProgressControllerTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // Both test classes are asked for their class info before InitAllTypes, so that their
        // types exist when it runs.
        CLoggedSwitcher::StaticClassInfo();
        CCountingScenario::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
    }
};

TEST_F(ProgressControllerTest, TheColourBlendsBetweenItsEndsAndClamps) {
    const auto controller = Make<CColorProgressControler>("Colour");
    // The duration is the time field, which starts at 1 second.
    EXPECT_EQ(controller->GetDuration(), 1.0f);
    controller->time = 0.4f;
    EXPECT_EQ(controller->GetDuration(), 0.4f);
    controller->start = color{0.1f, 0.2f, 0.3f, 0.4f};
    controller->end = color{0.9f, 0.7f, 0.5f, 1.0f};
    const auto panel = Make<CPanel>("Map");
    struct Case {
        float progress;
        color expected;
    };
    // Worked for progress 0.5: red is 0.1 + (0.9 - 0.1) * 0.5 = 0.5, and alpha is 0.4 + (1.0 -
    // 0.4) * 0.5 = 0.7. Progress 1.5 and -1.0 give the plain end and start colours, not values
    // beyond them.
    const Case cases[] = {
        {1.5f, {0.9f, 0.7f, 0.5f, 1.0f}},
        {1.0f, {0.9f, 0.7f, 0.5f, 1.0f}},
        {-1.0f, {0.1f, 0.2f, 0.3f, 0.4f}},
        {0.0f, {0.1f, 0.2f, 0.3f, 0.4f}},
        {0.5f, {0.5f, 0.45f, 0.4f, 0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        controller->ApplyProgress(c.progress, panel);
        const color& shown = panel->GetColor();
        // At the ends the colour must be exactly the start or end value, so it is compared bit for
        // bit. Between them the blend rounds, and a small float tolerance is allowed.
        if (c.progress <= 0.0f || c.progress >= 1.0f) {
            EXPECT_EQ(shown.r, c.expected.r);
            EXPECT_EQ(shown.g, c.expected.g);
            EXPECT_EQ(shown.b, c.expected.b);
            EXPECT_EQ(shown.a, c.expected.a);
        } else {
            EXPECT_FLOAT_EQ(shown.r, c.expected.r);
            EXPECT_FLOAT_EQ(shown.g, c.expected.g);
            EXPECT_FLOAT_EQ(shown.b, c.expected.b);
            EXPECT_FLOAT_EQ(shown.a, c.expected.a);
        }
    }
    // A target that is no 2D object, or none: nothing.
    controller->ApplyProgress(0.5f, Make<CHierarchyObject>("Plain"));
    // A null target must be accepted without effect.
    controller->ApplyProgress(0.5f, nullptr);
    // "Active" is only saved.
    controller->active = false;
    // The loop left the panel at progress 0.5 with alpha 0.7, so reading 1.0 afterwards shows that
    // a controller with active off still applies its colour.
    controller->ApplyProgress(1.0f, panel);
    EXPECT_EQ(panel->GetColor().a, 1.0f);
}

TEST_F(ProgressControllerTest, TheSwitchControllerSwitchesOnlyAtTheEnds) {
    const auto controller = Make<CHierarchySwitchController>("Switch");
    EXPECT_EQ(controller->GetDuration(), 0.0f);
    const auto back = Make<CLoggedSwitcher>("Back");
    const auto map = Make<CLoggedSwitcher>("Map");
    // Progress 0 would switch back, but neither switcher is set yet, so the call must pass over
    // the empty reference.
    controller->ApplyProgress(0.0f, nullptr);
    EXPECT_EQ(TakeLog(), Names{}) << "unresolved";
    controller->backSwitcher = back;
    controller->mapSwitcher = map;
    // Progress at or below 0 asks the back switcher, at or above 1 the map switcher, and anything
    // between asks neither.
    const struct {
        float progress;
        Names log;
    } cases[] = {
        {0.0f, {"switch Back"}}, {-0.5f, {"switch Back"}}, {0.5f, {}}, {1.0f, {"switch Map"}}, {2.0f, {"switch Map"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        // The target is the back switcher in every row, also where the map switcher is expected,
        // so the target plays no part in the choice.
        controller->ApplyProgress(c.progress, back);
        EXPECT_EQ(TakeLog(), c.log);
    }
}

TEST_F(ProgressControllerTest, TheScenarioIsScrubbedAndAZeroDurationRecomputedOnlyWhenAsked) {
    const auto controller = Make<CScenarioProgressControler>("Scrub");
    EXPECT_EQ(controller->GetDuration(), 0.0f) << "no scenario";
    controller->ApplyProgress(0.5f, nullptr);
    const auto scenario = Make<CCountingScenario>("Show");
    controller->scenario = scenario;

    // The duration is still 0, so the time becomes 0.5 * 0 = 0. Scrubbing must not start the
    // computation, which is left to GetDuration.
    controller->ApplyProgress(0.5f, nullptr);
    EXPECT_EQ(scenario->computes, 0) << "the current duration, 0";
    EXPECT_EQ(scenario->GetTime(), 0.0f);
    // The controller finds 0 and asks for a computation, which stores 2. The second call finds
    // that 2 and computes nothing, so the count stays at 1.
    EXPECT_EQ(controller->GetDuration(), 2.0f);
    EXPECT_EQ(scenario->computes, 1);
    EXPECT_EQ(controller->GetDuration(), 2.0f);
    EXPECT_EQ(scenario->computes, 1) << "no longer 0";
    // With a duration of 2 the time is the clamped progress times 2: 0.25 gives 0.5, while 1.5
    // counts as 1 and gives 2.0. All of these values are exact in binary, so a plain comparison is
    // enough.
    const struct {
        float progress;
        float time;
    } cases[] = {{0.5f, 1.0f}, {1.5f, 2.0f}, {-1.0f, 0.0f}, {0.25f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        controller->ApplyProgress(c.progress, nullptr);
        EXPECT_EQ(scenario->GetTime(), c.time);
        EXPECT_FALSE(scenario->IsPlaying()) << "scrubbed, not played";
    }
    EXPECT_EQ(scenario->computes, 1);
    // Changed behind the controller's back: it must read the scenario again and not keep the
    // earlier 2.
    scenario->duration = 4.0f;
    EXPECT_EQ(controller->GetDuration(), 4.0f);
    EXPECT_EQ(scenario->computes, 1);
}

} // namespace
} // namespace Velto::Test
