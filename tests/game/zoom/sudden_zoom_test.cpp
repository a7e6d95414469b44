// The sudden zoom's camera drive and its restore, the cursor layer and input filter entry it
// holds meanwhile, and the eye whose pupil follows the pointer.
#include "game/objects/eye_object.h"
#include "game/zoom/sudden_zoom.h"
#include "input/active_widgets_filter.h"
#include "input/widgets_input_manager.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scene/wide_scene_2d.h"
#include "support/fake_input.h"
#include "support/game_kit.h"
#include "widgets/panel.h"

#include <memory>
#include <string>

namespace Velto::Test {
namespace {

class SuddenZoomTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // The fake goes in after the kit's own set-up and comes out before the kit's teardown, so
        // core no longer refers to it when GameKit takes the rest apart.
        core.input = input;
    }
    void TearDown() override {
        core.input.reset();
        GameKit::TearDown();
    }
    // The forced time gives the scenario a length without any content in it, so a test can tell in
    // frames when the zoom must end.
    std::shared_ptr<CScenario> MakeScenario(const std::string& name, float seconds,
                                            const std::shared_ptr<CHierarchyObject>& parent) {
        auto scenario = Make<CScenario>(name, parent);
        scenario->SetBit(CScenario::kForceTime, true);
        scenario->SetForcedTime(seconds);
        return scenario;
    }
    std::string FilterName() { return input->manager->GetFilter().GetActiveFilterName(); }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
};

TEST_F(SuddenZoomTest, TheCameraFollowsTheZoomAndComesBackExactly) {
    const auto scene = Make<CBaseScene2D>("Scene");
    scene->SetCameraPosition({10.0f, 20.0f});
    const vec2 size = scene->GetCameraSize();
    const auto zoom = Make<CSuddenZoom>("Zoom", scene);
    // 8/64 s is eight frames of 1/64 s. The test runs 2, then 1, then 8 frames, eleven in all, so
    // the zoom has ended by the last of them.
    zoom->scenario = MakeScenario("Timing", 8.0f / 64.0f, scene);
    zoom->zoomingPoint = {400.0f, 300.0f};
    zoom->magnification = 2.0f;
    LogEvent(zoom, "OnEnd");
    ASSERT_TRUE(zoom->Start());
    EXPECT_FALSE(zoom->Start()) << "running";
    EXPECT_EQ(cursor->layers.count(CSuddenZoom::kCursorLayer), 1u);
    EXPECT_EQ(FilterName(), "8");
    RunFrames(2);
    EXPECT_FLOAT_EQ(scene->GetCameraSize().x, size.x / 2.0f);
    // A change during the zoom is followed the next frame.
    zoom->magnification = 4.0f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(scene->GetCameraSize().x, size.x / 4.0f);
    RunFrames(8);
    EXPECT_FALSE(zoom->IsActive());
    EXPECT_EQ(TakeLog(), GameKitLog{"OnEnd"});
    // These compare with EXPECT_EQ and not EXPECT_FLOAT_EQ: the restore has to give back the very
    // values held before the start, without the rounding of a computed way back.
    EXPECT_EQ(scene->GetCameraPosition().x, 10.0f);
    EXPECT_EQ(scene->GetCameraPosition().y, 20.0f);
    EXPECT_EQ(scene->GetCameraSize().x, size.x);
    EXPECT_EQ(scene->GetCameraSize().y, size.y);
    EXPECT_EQ(cursor->layers.count(CSuddenZoom::kCursorLayer), 0u);
    EXPECT_EQ(FilterName(), "NO FILTER");
    // The camera stays put once idle.
    RunFrames(2);
    EXPECT_EQ(scene->GetCameraPosition().x, 10.0f);
}

TEST_F(SuddenZoomTest, OutsideASceneNothingStartsAndAnEarlyEndStillFiresOnEnd) {
    const auto outside = Make<CSuddenZoom>("Outside");
    const auto holder = Make<CPanel>("Holder");
    outside->scenario = MakeScenario("Timing", 1.0f, holder);
    EXPECT_FALSE(outside->Start());
    // A refused start must leave nothing half done: the scenario stays stopped and no cursor layer
    // is added.
    EXPECT_FALSE(outside->scenario.Lock()->IsPlaying());
    EXPECT_TRUE(cursor->layers.empty());

    const auto scene = Make<CBaseScene2D>("Scene");
    scene->SetCameraPosition({5.0f, 5.0f});
    const auto early = Make<CSuddenZoom>("Early", scene);
    LogEvent(early, "OnEnd");
    // The end arrives without a start, so there is no earlier camera to go back to. OnEnd still
    // fires, but a restore here could move the camera away from (5, 5).
    early->OnScenarioEnd();
    EXPECT_EQ(TakeLog(), GameKitLog{"OnEnd"});
    EXPECT_EQ(scene->GetCameraPosition().x, 5.0f);
}

TEST_F(SuddenZoomTest, AWideSceneInItsNarrowFormZoomsLeftOfThePoint) {
    // The kit's project is no wide-screen project: a wide scene is shown in its 4:3 form.
    const auto narrow = Make<CBaseScene2D>("Narrow");
    const auto wide = Make<CWideScene2D>("Wide");
    for (const auto& scene : {narrow, std::static_pointer_cast<CBaseScene2D>(wide)}) {
        SCOPED_TRACE(scene->GetName());
        const float shift = scene == narrow ? 0.0f : -128.0f;
        rect expected;
        // The scene's own rectangle is the yardstick, taken while the camera is at rest. For the
        // wide scene the point is 300 - 128 = 172, for the narrow one it stays 300.
        scene->ComputeZoomRect({300.0f + shift, 200.0f}, {2.0f, 2.0f}, false, expected);
        rect unshifted;
        scene->ComputeZoomRect({300.0f, 200.0f}, {2.0f, 2.0f}, false, unshifted);
        const auto zoom = Make<CSuddenZoom>("Zoom", scene);
        zoom->scenario = MakeScenario("Timing", 1.0f, scene);
        zoom->zoomingPoint = {300.0f, 200.0f};
        zoom->magnification = 2.0f;
        ASSERT_TRUE(zoom->Start());
        RunFrames(1);
        EXPECT_FLOAT_EQ(scene->GetCameraPosition().x, expected.left);
        EXPECT_FLOAT_EQ(scene->GetCameraPosition().y, expected.top);
        // The left edge must match the unshifted rectangle for the narrow scene and differ for the
        // wide one, which shows that the shift really reaches the camera.
        EXPECT_EQ(scene->GetCameraPosition().x == unshifted.left, scene == narrow);
    }
}

TEST_F(SuddenZoomTest, TheEyePanelFollowsThePointerWithinTheRadius) {
    const auto eye = Make<CEyeObject>("Eye");
    eye->SetPosition({100.0f, 100.0f});
    const auto pupil = Make<CPanel>("Pupil");
    eye->eyePanel = pupil;
    struct Case {
        vec2 pointer;
        float radius;
        vec2 expected;
    };
    const Case cases[] = {
        {{130.0f, 100.0f}, 50.0f, {130.0f, 100.0f}},
        {{200.0f, 100.0f}, 50.0f, {150.0f, 100.0f}},
        // 3-4-5: 50 along (60, 80) is (30, 40).
        {{160.0f, 180.0f}, 50.0f, {130.0f, 140.0f}},
        {{200.0f, 100.0f}, 0.0f, {100.0f, 100.0f}},
        {{100.0f, 100.0f}, 0.0f, {100.0f, 100.0f}},
    };
    // One eye and one pupil serve every case, so the expected places are measured from the eye at
    // (100, 100) and not from where the pupil was last. An offset of 30 with radius 50 is kept
    // whole; one of 100 is cut to 50. With radius 0 and the pointer on the eye the offset has no
    // length, and the pupil must still get a plain position.
    for (const Case& c : cases) {
        input->pointer = c.pointer;
        eye->moveRadius = c.radius;
        RunFrames(1);
        EXPECT_FLOAT_EQ(pupil->GetPositionAbsolute().x, c.expected.x);
        EXPECT_FLOAT_EQ(pupil->GetPositionAbsolute().y, c.expected.y);
    }
}

} // namespace
} // namespace Velto::Test
