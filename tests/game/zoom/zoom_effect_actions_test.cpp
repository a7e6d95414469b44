// The zoom-effect and zoom-counter actions: the sudden zoom's scale animation over its time,
// the start of the sudden-zoom effect, the count-down of the zoom content or full-screen zoom
// an action belongs to or names, its probe; and the saved form of each class.
#include "game/zoom/fullscreen_zoom_logic.h"
#include "game/zoom/sudden_zoom.h"
#include "game/zoom/zoom_content.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scripting/cutscene_actions.h"
#include "scripting/zoom_effect_actions.h"
#include "support/action_surface.h"
#include "support/game_kit.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Adds two object builders to the game kit. The tests step time with RunFrames in frames of 1/64
// s, a power of two, so fractions such as 16/32 come out exact and scales can be compared with
// EXPECT_EQ.
class ZoomEffectActionsTest : public GameKit {
protected:
    // The forced time makes the length the caller's choice, so a test can tell how many frames the
    // scenario lasts; 4/64 s is four frames. A null parent leaves the scenario outside any scene.
    std::shared_ptr<CScenario> MakeScenario(const std::string& name, float seconds,
                                            const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto scenario = Make<CScenario>(name, parent);
        scenario->SetBit(CScenario::kForceTime, true);
        scenario->SetForcedTime(seconds);
        return scenario;
    }
    // An action in the object's "OnExpired" that a probe counts as progress.
    void AddProgressOnExpired(const std::shared_ptr<CHierarchyObject>& object) {
        // No trigger is connected here: the name's "OnExpired" prefix and the parent are what
        // place the action in that event, so renaming it would break the probe test.
        auto progress = Make<CInvokeCutsceneAction>("OnExpired_progress", object);
        progress->target = object;
    }
};

TEST_F(ZoomEffectActionsTest, SuddenZoomScalesOverItsTimeAndEndsOnTheEndScale) {
    // storedTime is what zoomTime reads after the run, which differs from the time set when that
    // was below 0.01 s. The scales differ in x and y, so a mix-up of the axes shows.
    struct Case {
        const char* label;
        float zoomTime;
        int frames;
        float storedTime;
        vec2 scale;
        bool running;
    };
    // Frames of 1/64 s from scale (1, 1) to (3, 5).
    const Case cases[] = {
        {"time 0 runs 0.01 s, within one frame", 0.0f, 1, 0.01f, {3.0f, 5.0f}, false},
        {"a frame longer than the time ends on the end scale", 0.005f, 1, 0.01f, {3.0f, 5.0f}, false},
        {"half way", 0.5f, 16, 0.5f, {2.0f, 3.0f}, true},
        {"the last frame", 0.5f, 32, 0.5f, {3.0f, 5.0f}, false},
        {"frames after the end change nothing", 0.5f, 40, 0.5f, {3.0f, 5.0f}, false},
    };
    // At 0.5 s the zoom lasts 32 frames. After 16 the scale is 1 + (3 - 1) * 0.5 = 2 in x and 1 +
    // (5 - 1) * 0.5 = 3 in y. One frame is about 0.0156 s, longer than the 0.01 s minimum, so the
    // shortest zooms finish in it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto target = Make<CPanel>("Target");
        const auto action = Make<CSuddenZoomAction>("Zoom");
        action->zoomTarget = target;
        action->startScale = {1.0f, 1.0f};
        action->endScale = {3.0f, 5.0f};
        action->zoomTime = c.zoomTime;
        // Run starts the zoom without touching the target, so the scale assigned by the first
        // frame is the first change.
        EXPECT_TRUE(action->Run());
        EXPECT_EQ(target->GetScale().x, 1.0f) << "nothing scaled before the first frame";
        RunFrames(c.frames);
        EXPECT_FLOAT_EQ(action->zoomTime, c.storedTime);
        EXPECT_EQ(target->GetScale().x, c.scale.x);
        EXPECT_EQ(target->GetScale().y, c.scale.y);
        EXPECT_EQ(action->IsRunning(), c.running);
        hierarchy->DeleteObject(action);
        hierarchy->DeleteObject(target);
    }
}

// The start scale is left at its default of 1:1, on which the expected values below depend.
TEST_F(ZoomEffectActionsTest, SuddenZoomRestartsOnASecondRunAndOutlivesItsTarget) {
    const auto target = Make<CPanel>("Target");
    const auto action = Make<CSuddenZoomAction>("Zoom");
    action->zoomTarget = target;
    action->endScale = {3.0f, 3.0f};
    action->zoomTime = 0.5f;
    EXPECT_TRUE(action->Run());
    RunFrames(16);
    EXPECT_EQ(target->GetScale().x, 2.0f);
    EXPECT_TRUE(action->Run());
    // The second run starts the time again: 8 of 32 frames give 1 + 2 * 0.25 = 1.5. Had the first
    // run gone on, 24 of 32 frames would give 2.5.
    RunFrames(8);
    EXPECT_EQ(target->GetScale().x, 1.5f) << "a quarter of the way from the start scale again";

    // The target goes while the zoom runs: the frames scale nothing and the zoom runs out.
    hierarchy->DeleteObject(target);
    // 24 frames of the restarted zoom remain, so 32 are enough to run it out. The time must go on
    // counting without a target, or the action would stay running.
    RunFrames(32);
    EXPECT_FALSE(action->IsRunning());

    // Without a target there is nothing to start.
    const auto loose = Make<CSuddenZoomAction>("Loose");
    // The refused start also leaves zoomTime at its default of 0.3.
    EXPECT_FALSE(loose->Run());
    EXPECT_FALSE(loose->IsRunning());
    EXPECT_FLOAT_EQ(loose->zoomTime, 0.3f);
}

TEST_F(ZoomEffectActionsTest, StartSuddenZoomAnswersTheEffectsStart) {
    const auto scene = Make<CBaseScene2D>("Scene");
    const auto effect = Make<CSuddenZoom>("Effect", scene);
    // The effect takes its length from this scenario, here four frames, and the scenario lies in
    // the same scene as the effect.
    effect->scenario = MakeScenario("Timing", 4.0f / 64.0f, scene);
    const auto action = Make<CStartSuddenZoomAction>("Start");
    action->target = effect;
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(effect->IsActive());
    EXPECT_FALSE(action->Run()) << "the effect runs";
    // Two frames more than the scenario's four, so the check doesn't hang on the exact frame in
    // which the end is noticed.
    RunFrames(6);
    EXPECT_FALSE(effect->IsActive()) << "the scenario's end ends the effect";
    // Once ended, the effect can be started again by the same action.
    EXPECT_TRUE(action->Run());

    // No scene around the effect, no scenario, no effect, or no sudden zoom: false.
    const auto outside = Make<CSuddenZoom>("Outside");
    outside->scenario = MakeScenario("Outside timing", 1.0f);
    const auto noScenario = Make<CSuddenZoom>("No scenario", scene);
    const auto panel = Make<CPanel>("Panel");
    for (const std::shared_ptr<CHierarchyObject>& named :
         std::vector<std::shared_ptr<CHierarchyObject>>{outside, noScenario, nullptr, panel}) {
        SCOPED_TRACE(NameOf(named));
        const auto other = Make<CStartSuddenZoomAction>("Other");
        other->target = named;
        EXPECT_FALSE(other->Run());
    }
    // The refused start must leave the scenario untouched too, not play it and then answer false.
    EXPECT_FALSE(outside->scenario.Lock()->IsPlaying());
}

// The objects nest as logic, content, holder, action, so an action in the holder has both a zoom
// content and a full-screen logic above it. The two counters start at different values, 2 and 3,
// to show which one was counted.
TEST_F(ZoomEffectActionsTest, ZoomCounterCountsItsZoomContentElseTheFullscreenLogic) {
    const auto logic = Make<CFullscreenZoomLogic>("Uses");
    logic->SetExpiredCounter(3);
    const auto content = Make<CZoomContent>("Content", logic);
    ASSERT_TRUE(content->FindProperty("Expired Counter", "")->SetInt(2));
    const auto holder = Make<CPanel>("Holder", content);

    // An empty "Target" counts the content the action lies in.
    const auto inside = Make<CDecZoomCounterAction>("Inside", holder);
    EXPECT_TRUE(inside->Run());
    EXPECT_EQ(content->GetExpiredCounter(), 1);
    EXPECT_EQ(logic->GetExpiredCounter(), 3);

    // A "Target" naming an object that is gone falls back to the full-screen logic.
    const auto gone = Make<CZoomContent>("Gone");
    const auto named = Make<CDecZoomCounterAction>("Named", holder);
    named->target = gone;
    // The target is set first and the object deleted after, so the action keeps a reference that
    // no longer resolves. That is not the same as an empty target: the content around the action
    // is passed over and stays at 1, while the logic goes from 3 to 2.
    hierarchy->DeleteObject(gone);
    EXPECT_TRUE(named->Run());
    EXPECT_EQ(content->GetExpiredCounter(), 1);
    EXPECT_EQ(logic->GetExpiredCounter(), 2);

    // A "Target" naming another content counts that one.
    const auto other = Make<CZoomContent>("Other");
    ASSERT_TRUE(other->FindProperty("Expired Counter", "")->SetInt(5));
    const auto aimed = Make<CDecZoomCounterAction>("Aimed", holder);
    aimed->target = other;
    EXPECT_TRUE(aimed->Run());
    EXPECT_EQ(other->GetExpiredCounter(), 4);
    EXPECT_EQ(content->GetExpiredCounter(), 1);

    // Neither around: false.
    const auto loose = Make<CDecZoomCounterAction>("Loose");
    // The logic made above still exists with uses left, but this action has no parent: the search
    // goes by where the action lies, not by what exists.
    EXPECT_FALSE(loose->Run());
}

// A count from 1 would reach 0 and expire, so there the probe has to look into "OnExpired" as
// well. From 2 it would leave 1, and -1 stands for no expiry, so in those cases the progress
// action must not be found.
TEST_F(ZoomEffectActionsTest, ZoomCounterProbeCountsNothingAndProbesTheExpiryAtOne) {
    struct Case {
        const char* label;
        bool inContent;
        std::int32_t counter;
        bool probed;
    };
    const Case cases[] = {
        {"zoom content at 2", true, 2, false},
        {"zoom content at 1", true, 1, true},
        {"full-screen logic at 2", false, 2, false},
        {"full-screen logic at 1", false, 1, true},
        {"full-screen logic that never expires", false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Holds either kind of object through the common base, which is why the counter is read
        // back through a cast.
        std::shared_ptr<CHierarchyObject> closeUp;
        if (c.inContent) {
            closeUp = Make<CZoomContent>("Content");
            ASSERT_TRUE(closeUp->FindProperty("Expired Counter", "")->SetInt(c.counter));
        } else {
            const auto logic = Make<CFullscreenZoomLogic>("Uses");
            logic->SetExpiredCounter(c.counter);
            closeUp = logic;
        }
        AddProgressOnExpired(closeUp);
        // The target stays empty, so the action finds its counter through its parent.
        const auto action = Make<CDecZoomCounterAction>("Count", closeUp);
        bool answer = false;
        bool found = false;
        {
            // Run acts as a probe while this scope object lives. The answers are copied out inside
            // the block because ProgressFound needs the object, and the block ends before the
            // counter is read.
            ActionProbeScope probe;
            answer = action->Run();
            found = probe.ProgressFound();
        }
        // True in all five cases, including the logic that never expires: the answer says the
        // action found something to count, not that progress lies behind it.
        EXPECT_TRUE(answer);
        EXPECT_EQ(found, c.probed);
        std::int32_t counter = 0;
        if (c.inContent)
            counter = DynamicCast<CZoomContent>(closeUp)->GetExpiredCounter();
        else
            counter = DynamicCast<CFullscreenZoomLogic>(closeUp)->GetExpiredCounter();
        EXPECT_EQ(counter, c.counter) << "a probe counts nothing";
        hierarchy->DeleteObject(closeUp);
    }
}

// Each row names a class, its base and its properties. Scales are written as "x:y", and the
// defaults listed agree with the tests above, such as 0.3 for the zoom time. A property added to
// one of these actions needs an entry here.
const ActionSurface kSurfaces[] = {
    {"CSuddenZoomAction", "CActionLogic",
     {{"Zoom target", "", 0, 0, "", ""},
      {"Start scale", "", 0, 0, "1:1", "0.5:0.25"},
      {"End scale", "", 0, 0, "2:2", "4:3"},
      {"Zoom time", "", 0, 0, "0.3", "1.5"}}},
    {"CStartSuddenZoomAction", "CActionLogic", {{"Target", "", 0, 0, "", ""}}},
    {"CDecZoomCounterAction", "CActionLogic", {{"Target", "", 0, 0, "", ""}}},
};

TEST_F(ZoomEffectActionsTest, EachClassRoundTripsThroughBothObjectForms) {
    for (const ActionSurface& surface : kSurfaces)
        ExpectActionSurface(surface);
}

} // namespace
} // namespace Velto::Test
