// The scene scroller: its glide against numpy's float32 steps, drags and their way back, the
// target and constant centring, borders, the resource scan, the long and zero-size cases, and
// the action that waits for the glide's end.
#include "game/diary/scene_scroller.h"

#include "input/gesture_event_info.h"
#include "input/widgets_input_manager.h"
#include "reflection/function.h"
#include "scene/base_scene_2d.h"
#include "support/fake_input.h"
#include "support/game_kit.h"
#include "support/test_support.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The scene shows 1024 x 768; the scroller is half as wide again, so it may go from 0 to -512.
class SceneScrollerTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // The fake input goes into the core before the scene and the scroller are made. The
        // fixture keeps its own reference, so the object outlives the reset in TearDown.
        core.input = input;
        // The static cast has no check at run time: it holds only while the fake's manager really
        // is a CWidgetsInputManager. The tests read its listener count to see registration from
        // the outside.
        manager = std::static_pointer_cast<CWidgetsInputManager>(input->manager);
        scene = Make<CBaseScene2D>("Workshop");
        scroller = Make<CSceneScroller>("Scroller", scene);
        // A fatal failure here ends SetUp, and the framework then skips the test body, so no test
        // goes on with a null scroller.
        ASSERT_TRUE(scroller);
        scroller->SetWidth(1536.0f);
        scroller->SetHeight(768.0f);
    }
    void TearDown() override {
        core.input.reset();
        GameKit::TearDown();
    }

    // Carries just the kind and the pointer position. The scroller has to work out the movement
    // from successive positions, since no delta is filled in.
    SDragGestureEventInfo Drag(vec2 at) {
        SDragGestureEventInfo drag;
        drag.kind = kGestureDrag;
        drag.position = at;
        return drag;
    }
    // A drag by the gesture calls the input manager makes: began at `from`, changed at each
    // point, ended at the last.
    void DragAlong(vec2 from, const std::vector<vec2>& points) {
        scroller->OnGestureBegan(nullptr, Drag(from));
        for (const vec2& p : points)
            scroller->OnGestureChanged(nullptr, Drag(p));
        // With no points the drag ends where it began, which keeps back() from being called on an
        // empty vector.
        scroller->OnGestureEnded(nullptr, Drag(points.empty() ? from : points.back()));
    }
    float X() const { return scroller->GetPositionAbsolute().x; }
    // An action whose "On Finished Actions" log "finished".
    std::shared_ptr<CSetSceneScrollerAction> MakeAction(const std::shared_ptr<CWidget>& target) {
        // The action is built but not executed, so a test can still set its options or connect it
        // elsewhere. A null target is allowed and makes the glide go to the origin, as the test
        // from -300 to 0 shows.
        auto action = Make<CSetSceneScrollerAction>("Centre");
        action->targetScroller = scroller;
        action->targetWidget = target;
        auto done = LogEvent(action, "On Finished Actions");
        done->label = "finished";
        return action;
    }
    // Frames until the scroller stands still for two frames in a row, at most `limit`.
    int FramesUntilStill(int limit = 400) {
        // Positions are compared exactly, with no tolerance. The result counts the two still
        // frames too: a scroller that last moves in frame 10 gives 12, and one already at rest
        // gives 2. A return of `limit` means it did not settle in that time.
        vec2 last = scroller->GetPositionAbsolute();
        int still = 0;
        for (int i = 0; i < limit; ++i) {
            RunFrames(1);
            const vec2 now = scroller->GetPositionAbsolute();
            still = (now.x == last.x && now.y == last.y) ? still + 1 : 0;
            if (still == 2)
                return i + 1;
            last = now;
        }
        return limit;
    }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<CWidgetsInputManager> manager;
    std::shared_ptr<CBaseScene2D> scene;
    std::shared_ptr<CSceneScroller> scroller;
};

// The glide from x0 to the goal g as numpy steps it in float32 at frame time dt.
std::vector<float> NumpyGlide(float x0, float g, float duration, float dt, int frames) {
    // The script steps in three zones by squared distance. Beyond 10 units it covers (1.3 - c) / 5
    // of the way, where c counts down from the duration and restarts at 0.3. Closer in it covers a
    // fifth, and at a squared distance of 3 or less it lands on the goal. Each operation is
    // wrapped in f() so that it rounds to float32 as the C++ arithmetic does.
    TempDir dir;
    std::ostringstream script;
    // Nine significant digits are enough to bring any float32 back unchanged, so the script starts
    // from the very same values as the scroller.
    script.precision(9);
    script << "import numpy as np, sys\nf = np.float32\n"
           << "p, g, c, dt = f(" << x0 << "), f(" << g << "), f(" << duration << "), f(" << dt << ")\nout = []\n"
           << "for i in range(" << frames << "):\n"
           << "    d = f(g - p)\n"
           << "    d2 = f(d * d)\n"
           << "    if d2 > 100:\n"
           << "        k = f(f(1) / f(f(5) / f(f(1.3) - c)))\n"
           << "        p = f(p + f(d * k))\n"
           << "        c = f(c - dt)\n"
           << "        if not c > 0: c = f(0.3)\n"
           << "    elif d2 > 3:\n"
           << "        p = f(p + f(d * f(0.2)))\n"
           << "    else:\n"
           << "        p = g\n"
           << "    out.append(p)\n"
           << "open(sys.argv[1], 'w').write(' '.join(repr(float(x)) for x in out))\n";
    WriteFileBytes(dir.File("glide.py"), script.str());
    // A fatal assertion can't be used in a function that returns a value. If the tool fails, the
    // caller's check of the vector's size stops the test instead.
    EXPECT_EQ(RunTool("/usr/bin/python3 '" + dir.File("glide.py") + "' '" + dir.File("glide.txt") + "'"), 0);
    std::istringstream in(ReadFileBytes(dir.File("glide.txt")));
    std::vector<float> out;
    // The script prints each float32 widened to double, so reading a double and narrowing it gives
    // back the same float.
    double value = 0.0;
    while (in >> value)
        out.push_back(static_cast<float>(value));
    return out;
}

TEST_F(SceneScrollerTest, TheGlideTakesNumpysFloat32StepsForBothDurations) {
    for (const float duration : {1.0f, 0.5f}) {
        // The duration is set before the glide starts because it decides the first step: (1.3 -
        // 1.0) / 5 is 6% of the way, (1.3 - 0.5) / 5 is 16%.
        scroller->duration = duration;
        scroller->SetPositionAbsolute({0.0f, 0.0f});
        // The point 488 right of the middle comes to the middle: the goal is x = -488.
        scroller->CenterOnPoint(false, 1000.0f, 384.0f);
        ASSERT_FLOAT_EQ(scroller->GetGoal().x, -488.0f);
        constexpr int kFrames = 90;
        const std::vector<float> expected = NumpyGlide(0.0f, -488.0f, duration, kFrameTime, kFrames);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kFrames));
        for (int i = 0; i < kFrames; ++i) {
            RunFrames(1);
            // Compared frame by frame, so a step taken from the wrong zone shows at the frame
            // where it happens and not just in the final position.
            EXPECT_NEAR(X(), expected[i], 1e-3f) << "duration " << duration << ", frame " << i;
            EXPECT_FLOAT_EQ(scroller->GetPositionAbsolute().y, 0.0f);
        }
        EXPECT_FLOAT_EQ(X(), -488.0f) << "snapped onto the goal";
    }
    // The first far step covers 6% of the way with "Duration" 1.0, later ones up to 26%.
    scroller->duration = 1.0f;
    scroller->SetPositionAbsolute({0.0f, 0.0f});
    scroller->CenterOnPoint(false, 1000.0f, 384.0f);
    RunFrames(1);
    // Of the 488 units to go, the first frame covers 29.28. Dividing by the goal turns the
    // position into that share.
    EXPECT_NEAR(X() / -488.0f, 0.06f, 1e-5f);
}

TEST_F(SceneScrollerTest, TwoDragsWithoutATargetBothEndBackAtTheFirstOrigin) {
    scroller->OnEnter();
    ASSERT_TRUE(scroller->IsInputRegistered());
    EXPECT_EQ(manager->GetListenerCount(), 1u);
    scroller->SetPositionAbsolute({-100.0f, 0.0f});
    // Multiplier 2 over a scroller 1.5 screens wide: 100 pointer units move it 133.3.
    DragAlong({500.0f, 300.0f}, {{450.0f, 300.0f}, {400.0f, 300.0f}});
    // Checked before any frame runs: the end of the drag leaves the scroller at -233.3, and the
    // way back starts with the updates.
    EXPECT_NEAR(X(), -100.0f - 1024.0f * 2.0f / 1536.0f * 100.0f, 1e-3f);
    EXPECT_FALSE(scroller->IsDragging());
    FramesUntilStill();
    EXPECT_FLOAT_EQ(X(), -100.0f);
    // 80 pointer units to the right are worth 106.7, which from -100 would give 6.7. The border
    // holds it at 0.
    DragAlong({400.0f, 300.0f}, {{480.0f, 300.0f}});
    EXPECT_FLOAT_EQ(X(), 0.0f) << "held at the left border";
    FramesUntilStill();
    EXPECT_FLOAT_EQ(X(), -100.0f) << "the origin of the first drag, not of the second";
    scroller->OnLeave();
    EXPECT_FALSE(scroller->IsInputRegistered());
    EXPECT_EQ(manager->GetListenerCount(), 0u);
}

TEST_F(SceneScrollerTest, ADragIsIgnoredWithoutInputOrWithAZeroMultiplierAndAScriptStillCentres) {
    // Not entered: no drag input.
    DragAlong({500.0f, 300.0f}, {{300.0f, 300.0f}});
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // The flag governs what entering does: OnEnter then leaves the input unregistered, while an
    // explicit EnableInput still registers it.
    scroller->enableScrolling = false;
    scroller->OnEnter();
    EXPECT_FALSE(scroller->IsInputRegistered());
    scroller->EnableInput();
    EXPECT_TRUE(scroller->IsInputRegistered());
    scroller->scrollRangeMultiplier = 0.0f;
    DragAlong({500.0f, 300.0f}, {{300.0f, 300.0f}});
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // A drag that moves nothing must not start a glide back either, so this tells a true
    // standstill from a glide that happens to have no distance to cover.
    EXPECT_FALSE(scroller->IsCentering());
    // Centring doesn't depend on the drag multiplier: 512 - 812 gives -300 although the multiplier
    // is still 0.
    scroller->CenterOnPoint(false, 812.0f, 384.0f);
    FramesUntilStill();
    EXPECT_FLOAT_EQ(X(), -300.0f);
}

TEST_F(SceneScrollerTest, ATargetIsCentredAfterADragWithoutTheFinishEvent) {
    const auto shelf = Make<CWidget>("Shelf", scroller);
    shelf->SetPosition({1300.0f, 400.0f});
    scroller->autocenterTarget = shelf;
    auto watcher = MakeAction(nullptr);
    // The watcher is never executed. It is wired straight to the scroller's finish trigger, so an
    // event fired by the drag's glide would show up in the log as "finished".
    scroller->ConnectTrigger(CSceneScroller::kOnScrollFinished, watcher, "OnActionEnded", false);
    scroller->OnEnter();
    DragAlong({500.0f, 300.0f}, {{490.0f, 300.0f}});
    FramesUntilStill();
    // The shelf at 1300 comes to 512, as far as the border lets it: -788 clamps to -512.
    EXPECT_FLOAT_EQ(X(), -512.0f);
    EXPECT_TRUE(TakeLog().empty()) << "a drag's glide fires nothing";
}

TEST_F(SceneScrollerTest, TheActionCentresItsWidgetAndRunsItsActionsOnceAtTheStop) {
    const auto chest = Make<CWidget>("Chest", scroller);
    chest->SetPosition({900.0f, 400.0f});
    const auto action = MakeAction(chest);
    action->disableScrolling = true;
    action->autoScrolling = 0;
    scroller->OnEnter();
    ASSERT_TRUE(action->Execute());
    EXPECT_FALSE(scroller->IsInputRegistered()) << "Disable Scrolling";
    // Run again before the end: still one run of the actions.
    ASSERT_TRUE(action->Execute());
    RunFrames(1);
    EXPECT_TRUE(TakeLog().empty()) << "not before it moved";
    FramesUntilStill();
    // The chest at 900 comes to the middle at 512, and 512 - 900 is -388, inside the range.
    EXPECT_FLOAT_EQ(X(), -388.0f);
    EXPECT_EQ(TakeLog(), GameKitLog{"finished"});
    // The connection is gone: another glide's end runs nothing of this action.
    scroller->CenterOnPoint(true, 612.0f, 384.0f);
    FramesUntilStill();
    EXPECT_TRUE(TakeLog().empty());
    action->disableScrolling = false;
    // Here 1 turns the constant centring on and 2, further down, turns it off. Clearing
    // disableScrolling also makes the same run register the input again.
    action->autoScrolling = 1;
    ASSERT_TRUE(action->Execute());
    EXPECT_TRUE(scroller->IsInputRegistered());
    EXPECT_TRUE(scroller->constantAutocenter);
    action->autoScrolling = 2;
    ASSERT_TRUE(action->Execute());
    EXPECT_FALSE(scroller->constantAutocenter);
    action->targetScroller = std::shared_ptr<CSceneScroller>();
    EXPECT_FALSE(action->Execute()) << "without a scroller";
}

TEST_F(SceneScrollerTest, AGlideIntoABorderStopsThereAndCountsAsFinished) {
    const auto far = Make<CWidget>("Far", scroller);
    far->SetPosition({1500.0f, 384.0f});
    // The returned pointer is dropped at once, yet the action has to live until the glide's end to
    // log its entry.
    MakeAction(far)->Execute();
    const int frames = FramesUntilStill();
    // The goal of 512 - 1500 = -988 can't be reached. Ending well below the helper's limit of 400
    // shows that the glide stops at -512 and doesn't keep pressing on.
    EXPECT_LT(frames, 200);
    EXPECT_FLOAT_EQ(X(), -512.0f);
    EXPECT_EQ(TakeLog(), GameKitLog{"finished"});
}

TEST_F(SceneScrollerTest, ANewScrollerGlidesToTheOriginAndConstantCentringFollowsItsTarget) {
    scroller->SetPositionAbsolute({-300.0f, 0.0f});
    MakeAction(nullptr)->Execute();
    FramesUntilStill();
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(TakeLog(), GameKitLog{"finished"});

    const auto cat = Make<CWidget>("Cat", scroller);
    cat->SetPosition({700.0f, 384.0f});
    scroller->autocenterTarget = cat;
    scroller->constantAutocenter = true;
    scroller->OnEnter();
    FramesUntilStill();
    // 512 - 700 is -188. The constant centring is checked within 2 units, not for an exact
    // landing.
    EXPECT_NEAR(X(), -188.0f, 2.0f);
    cat->SetPosition({900.0f, 384.0f});
    FramesUntilStill();
    EXPECT_NEAR(X(), -388.0f, 2.0f) << "followed the cat";
    scroller->OnGestureBegan(nullptr, Drag({500.0f, 300.0f}));
    // 60 units to the right move the scroller by 80, from about -388 to about -308. No end is
    // sent, so the drag stays open over the next ten frames.
    scroller->OnGestureChanged(nullptr, Drag({560.0f, 300.0f}));
    const float dragged = X();
    cat->SetPosition({1100.0f, 384.0f});
    RunFrames(10);
    EXPECT_FLOAT_EQ(X(), dragged) << "a drag suspends the centring";
    scroller->OnGestureEnded(nullptr, Drag({560.0f, 300.0f}));
    FramesUntilStill();
    // The cat at 1100 asks for -588, which the border cuts to -512.
    EXPECT_NEAR(X(), -512.0f, 2.0f) << "and it follows again after";
}

TEST_F(SceneScrollerTest, AResourceScanScrollerNeverMovesOrRegisters) {
    // The flag belongs to the kit's hierarchy and is read while the scroller runs, so it is put
    // back at the end, ahead of the tear-down.
    hierarchy->SetResourceScan(true);
    scroller->SetPositionAbsolute({-200.0f, 0.0f});
    scroller->OnEnter();
    scroller->EnableInput();
    EXPECT_FALSE(scroller->IsInputRegistered());
    EXPECT_EQ(manager->GetListenerCount(), 0u);
    scroller->CenterOnPoint(true, 900.0f, 384.0f);
    scroller->AutocenterScreen();
    scroller->constantAutocenter = true;
    RunFrames(20);
    EXPECT_FLOAT_EQ(X(), -200.0f);
    hierarchy->SetResourceScan(false);
}

TEST_F(SceneScrollerTest, LongDurationsGlideBeforeTheyFinishAndAZeroSizeIgnoresDrags) {
    // By the glide's formula a duration of 1.3 gives a first step of zero and 2.0 one of -14%,
    // away from the goal. Both must still start towards it and must not count as finished in the
    // first frame.
    for (const float duration : {1.3f, 2.0f}) {
        scroller->SetPositionAbsolute({0.0f, 0.0f});
        scroller->duration = duration;
        // The duration in the name keeps the chests of the two rounds apart, as both stay under
        // the same scroller.
        const auto chest = Make<CWidget>("Chest " + std::to_string(duration), scroller);
        chest->SetPosition({900.0f, 384.0f});
        MakeAction(chest)->Execute();
        RunFrames(1);
        EXPECT_TRUE(TakeLog().empty()) << duration;
        EXPECT_LT(X(), 0.0f) << "the first step goes towards the goal, " << duration;
        FramesUntilStill();
        EXPECT_FLOAT_EQ(X(), -388.0f) << duration;
        EXPECT_EQ(TakeLog(), GameKitLog{"finished"}) << duration;
        EXPECT_FLOAT_EQ(scroller->duration, duration) << "the stored value stays";
    }
    scroller->SetPositionAbsolute({0.0f, 0.0f});
    // The drag factor divides by the width, as in 1024 * 2 / 1536, so a width of zero would put
    // infinity or NaN into the position.
    scroller->SetWidth(0.0f);
    scroller->OnEnter();
    DragAlong({500.0f, 300.0f}, {{300.0f, 300.0f}});
    RunFrames(5);
    EXPECT_FALSE(std::isnan(X()));
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

} // namespace
} // namespace Velto::Test
