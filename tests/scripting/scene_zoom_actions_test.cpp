// The zoom actions of 2D scenes: handing a scene a zooming rectangle and
// making sure it is zoomed to a factor.
#include "scripting_test_support.h"

#include "scene/scene_classes.h"
#include "scene/wide_scene_2d.h"
#include "scripting/scene_zoom_actions.h"

#include <cmath>

namespace Velto::Test {
namespace {

// The default of 0.001 absorbs the rounding of the divisions behind positions and sizes.
bool Near(float a, float b, float tolerance = 1e-3f) { return std::abs(a - b) <= tolerance; }

class SceneZoomActionsTest : public ScriptingFixture {
protected:
    // The maximum factor of 3 leaves headroom: the largest zoom these tests set or ask for is 2,
    // so the limit does not distort a result.
    void SetUp() override {
        RegisterSceneClasses();
        ScriptingFixture::SetUp();
        scene = DynamicCast<CNonWideScene2D>(Make("Scene", nullptr, "CNonWideScene2D"));
        ASSERT_TRUE(scene);
        scene->ZoomOptions().maxZoom = 1;
        scene->ZoomOptions().maxZoomFactor = 3.0f;
    }
    // Gives up the pointer first, so the fixture does not hold a scene while the base class takes
    // everything down.
    void TearDown() override {
        scene.reset();
        ScriptingFixture::TearDown();
    }
    // Measured by height against the scene's visible rectangle, as the action's decision is: 768
    // visible over a camera 384 high gives 2.
    float VerticalZoom() const { return RectHeight(scene->GetZoomOptions().visible) / scene->GetCameraSize().y; }
    // Moves with a time of 0, so the view is in place at once. A zoom of 1.5 gives a camera of
    // about 682.67 by 512.
    void SetZoom(float zoom) {
        scene->MoveCameraTo({0.0f, 0.0f}, {1024.0f / zoom, 768.0f / zoom}, 0.0f);
    }

    std::shared_ptr<CNonWideScene2D> scene;
};

TEST_F(SceneZoomActionsTest, EnsureZoomZoomsInOverItsTimeAroundTheVisibleCentre) {
    // No field is set, so this also pins the defaults: a factor of 1.1 reached in 0.25 seconds.
    // There is no target scene either; the action works on the scene it was made under.
    const auto action = MakeOf<CEnsureSceneZoomAction>("Ensure", scene);
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(scene->IsCameraAnimating());
    // Half of the time: the zoom must have left 1 without having reached 1.1.
    scene->Update(0.125f);
    EXPECT_GT(VerticalZoom(), 1.0f);
    EXPECT_LT(VerticalZoom(), 1.1f);
    scene->Update(0.125f);
    EXPECT_FALSE(scene->IsCameraAnimating());
    EXPECT_TRUE(Near(VerticalZoom(), 1.1f));
    const vec2 centre{scene->GetCameraPosition().x + scene->GetCameraSize().x * 0.5f,
                      scene->GetCameraPosition().y + scene->GetCameraSize().y * 0.5f};
    EXPECT_TRUE(Near(centre.x, 512.0f) && Near(centre.y, 384.0f));
}

TEST_F(SceneZoomActionsTest, EnsureZoomDecidesOnTheVerticalFactor) {
    struct Case {
        const char* name;
        float current;
        float factor;
        bool greater;
        bool zooms;
    };
    // The camera moves when "current is above factor" and the greater flag disagree. For 1.5
    // against 1.1 with the flag set they agree and nothing happens; 2.0 against 1.5 with the flag
    // clear zooms out. Equal factors count as not above, so they move the camera just when the
    // flag is set.
    const Case cases[] = {
        {"already zoomed in beyond", 1.5f, 1.1f, true, false},
        {"equal factors, greater set: recentres", 1.5f, 1.5f, true, true},
        {"equal factors, greater clear: nothing", 1.5f, 1.5f, false, false},
        {"zoomed in beyond, greater clear: zooms out", 2.0f, 1.5f, false, true},
        {"not beyond, greater clear: nothing", 1.2f, 1.5f, false, false},
    };
    for (const Case& c : cases) {
        // The rows with equal factors rely on exact arithmetic: 768 / 1.5 is 512, and 768 / 512 is
        // 1.5 again.
        SetZoom(c.current);
        // Off centre, so that a recentring shows.
        scene->MoveCameraTo({10.0f, 10.0f}, scene->GetCameraSize(), 0.0f);
        const auto action = MakeOf<CEnsureSceneZoomAction>("Ensure", scene);
        action->zoomFactor = c.factor;
        action->zoomShouldBeGreater = c.greater;
        action->time = 0.0f;
        // True in the rows where nothing moves as well, so the result cannot tell whether a zoom
        // took place; the camera position has to.
        EXPECT_TRUE(action->Run()) << c.name;
        // A zoom to 1.5 centred on 512 puts the left edge at about 170.67, well away from 10. An
        // exact comparison will do, since an untouched camera keeps the 10 it was given.
        const bool moved = scene->GetCameraPosition().x != 10.0f;
        EXPECT_EQ(moved, c.zooms) << c.name;
        if (c.zooms) {
            EXPECT_TRUE(Near(VerticalZoom(), c.factor)) << c.name;
        }
        hierarchy->DeleteObject(action);
    }
}

TEST_F(SceneZoomActionsTest, SetZoomingRectangleHandsTheSceneItsRectangle) {
    const auto zoom = DynamicCast<CZoomingRectangle>(Make("Zoom", scene, "CZoomingRectangle"));
    zoom->SetWidth(512.0f);
    zoom->SetHeight(384.0f);
    zoom->SetPosition({256.0f, 192.0f});
    // Called after the size and position are set, so that the rectangle is worked out from their
    // final values: 512 by 384 at {256, 192}, the middle of the scene.
    zoom->UpdateVisibleRect();
    const auto action = MakeOf<CSetZoomingRectangleAction>("Set", scene);
    action->zoomingRectangle = zoom;
    action->timeOfAction = 0.5f;
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(scene->IsCameraAnimating());
    // A single step as long as the action's time completes the movement.
    scene->Update(0.5f);
    EXPECT_TRUE(Near(scene->GetCameraPosition().x, 256.0f));
    EXPECT_TRUE(Near(scene->GetCameraSize().x, 512.0f));

    // An empty rectangle returns the camera to the scene's own visible rectangle.
    const auto clear = MakeOf<CSetZoomingRectangleAction>("Clear", scene);
    EXPECT_TRUE(clear->Run());
    // Checked before the update on purpose: the scene has its own visible rectangle back as soon
    // as Run returns, while the camera still has to travel there.
    EXPECT_EQ(RectWidth(scene->GetZoomOptions().visible), 1024.0f);
    scene->Update(1.0f);
    EXPECT_TRUE(Near(scene->GetCameraPosition().x, 0.0f));
    EXPECT_TRUE(Near(scene->GetCameraSize().x, 1024.0f));
}

TEST_F(SceneZoomActionsTest, TargetSceneWinsAndNoSceneAnswersFalse) {
    const auto other = DynamicCast<CNonWideScene2D>(Make("Other", nullptr, "CNonWideScene2D"));
    other->ZoomOptions().maxZoom = 1;
    other->ZoomOptions().maxZoomFactor = 3.0f;
    // Made under one scene and aimed at another: the target is zoomed to the default 1.1 while the
    // parent scene stays at 1.
    const auto action = MakeOf<CEnsureSceneZoomAction>("Ensure", scene);
    action->targetScene = other;
    action->time = 0.0f;
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(Near(RectHeight(other->GetZoomOptions().visible) / other->GetCameraSize().y, 1.1f));
    EXPECT_TRUE(Near(VerticalZoom(), 1.0f));

    // With neither a target nor a scene above it, there is nothing to act on.
    const auto loose = MakeOf<CEnsureSceneZoomAction>("Loose");
    EXPECT_FALSE(loose->Run());
    const auto looseSet = MakeOf<CSetZoomingRectangleAction>("LooseSet");
    EXPECT_FALSE(looseSet->Run());
}

} // namespace
} // namespace Velto::Test
