// The small object classes of 2D scenes: zooming rectangles, dock objects,
// tap indicators and links.
#include "scene/scene_fixture.h"

#include "reflection/field_property.h"
#include "scene/dock_object_2d.h"
#include "scene/tap_indicator.h"
#include "scene/timer.h"
#include "scene/wide_scene_2d.h"
#include "scene/zooming_rectangle.h"
#include "support/scene_owner_double.h"

#include <cmath>

namespace Velto::Test {
namespace {

// The tolerance applies to each axis separately and includes its limit; a NaN coordinate never
// counts as near.
bool Near(const vec2& a, const vec2& b, float tolerance = 1e-2f) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// Gives the suite its own name; googletest builds a new fixture for each test, so no objects carry
// over between them.
class SceneObjectsTest : public SceneFixture {};

TEST_F(SceneObjectsTest, AZoomingRectangleFitsTheScenesAspectUnlessDeformed) {
    const auto owner = MakeSceneOwner();
    owner->Own(*hierarchy);
    // The expected height below follows from this size: 400 * 768 / 1366 is about 224.9. The width
    // is kept and the height shrinks, which moves the top from 100 to about 187.6.
    owner->native = vec2{1366.0f, 768.0f};
    owner->screen = vec2{1366.0f, 768.0f};
    const auto scene = Make<CWideScene2D>("CWideScene2D", "Scene");
    scene->SetUseAuthoredOptions(true);
    const auto zoom = Make<CZoomingRectangle>("CZoomingRectangle", "Zoom", scene);
    zoom->SetPosition({100.0f, 100.0f});
    zoom->FindProperty("Width", "")->SetFloat(400.0f);
    zoom->FindProperty("Height", "")->SetFloat(400.0f);
    rect visible = zoom->GetZoomOptions().visible;
    EXPECT_NEAR(RectWidth(visible), 400.0f, 1e-3f);
    EXPECT_NEAR(RectHeight(visible), 224.9f, 0.05f);
    // Shrunk about the centre.
    EXPECT_NEAR(visible.top, 100.0f + (400.0f - RectHeight(visible)) * 0.5f, 1e-3f);
    EXPECT_FALSE(zoom->GetZoomOptions().allowUserDragging);
    EXPECT_FALSE(zoom->GetZoomOptions().allowUserZooming);

    // With deformation allowed the authored 400 by 400 is used as it is, although it does not
    // match the scene's aspect.
    zoom->FindProperty("Allow deformation", "Zooming options")->SetBool(true);
    zoom->FindProperty("Height", "")->SetFloat(400.0f);
    zoom->UpdateVisibleRect();
    visible = zoom->GetZoomOptions().visible;
    EXPECT_NEAR(RectWidth(visible), 400.0f, 1e-3f);
    EXPECT_NEAR(RectHeight(visible), 400.0f, 1e-3f);

    // It follows its own position, in scene units under a zoomed camera too.
    scene->MoveCameraTo({0.0f, 0.0f}, {683.0f, 384.0f}, 0.0f);
    zoom->SetPosition({200.0f, 50.0f});
    // The returned matrix is not needed; asking for it brings the transform up to date after the
    // move, before the rectangle is read. The camera shows half the scene's width and height here,
    // so a position taken in screen units would not come out as 200, 50.
    zoom->GetWorldMatrix();
    EXPECT_TRUE(Near({zoom->GetZoomOptions().visible.left, zoom->GetZoomOptions().visible.top}, {200.0f, 50.0f}));

    // The property has to exist, which is checked apart from its effect: writing 30 to it leaves
    // the rotation at 0.
    ASSERT_TRUE(zoom->FindProperty("Rotation", "Transformation"));
    zoom->FindProperty("Rotation", "Transformation")->SetFloat(30.0f);
    EXPECT_EQ(zoom->GetRotation(), 0.0f);
}

TEST_F(SceneObjectsTest, ASceneTakesTheOptionsOfItsExternalZoomingRectangle) {
    const auto scene = Make<CNonWideScene2D>("CNonWideScene2D", "Scene");
    const auto zoom = Make<CZoomingRectangle>("CZoomingRectangle", "Zoom", scene);
    zoom->SetPosition({0.0f, 0.0f});
    // 512 by 384 has the same 4:3 shape as the full 1024 by 768 view, so fitting the aspect leaves
    // the size unchanged.
    zoom->SetWidth(512.0f);
    zoom->SetHeight(384.0f);
    zoom->UpdateVisibleRect();
    // The zero makes the change take effect at once, so the camera size can be checked without an
    // update in between.
    scene->SetZoomingRectangle(zoom, 0.0f);
    EXPECT_EQ(RectWidth(scene->GetZoomOptions().visible), 512.0f);
    EXPECT_TRUE(Near(scene->GetCameraSize(), {512.0f, 384.0f}));
    // An override wins until cleared; then the rectangle holds again.
    scene->SetVisibleRectOverride({0.0f, 0.0f, 1024.0f, 768.0f}, 0.0f);
    EXPECT_EQ(RectWidth(scene->GetZoomOptions().visible), 1024.0f);
    scene->ClearVisibleRectOverride(0.0f, true);
    EXPECT_TRUE(Near(scene->GetCameraSize(), {512.0f, 384.0f}));
    // With neither an override nor a rectangle left, the camera goes back to the scene's full
    // view.
    scene->SetZoomingRectangle(nullptr, 0.0f);
    EXPECT_TRUE(Near(scene->GetCameraSize(), {1024.0f, 768.0f}));
}

TEST_F(SceneObjectsTest, DockObjectsAlignToTheVisibleRectangle) {
    const auto scene = Make<CNonWideScene2D>("CNonWideScene2D", "Scene");
    struct Case {
        std::int32_t horizontal;
        std::int32_t vertical;
        vec2 expected;
    };
    // The two axes number their sides differently: the far side is 1 horizontally but 3
    // vertically, while 2 is the centre on both. For a 100 by 50 object the far sides give 1024 -
    // 100 = 924 and 768 - 50 = 718, and the centre gives half of those, 462 and 359.
    const Case cases[] = {
        {0, 1, {0.0f, 0.0f}},     {1, 3, {924.0f, 718.0f}}, {2, 2, {462.0f, 359.0f}},
        {3, 0, {0.0f, 0.0f}},     {1, 0, {924.0f, 0.0f}},   {0, 3, {0.0f, 718.0f}},
    };
    for (const Case& c : cases) {
        const auto dock = Make<CDockObject2D>("CDockObject2D", "Dock", scene);
        dock->SetWidth(100.0f);
        dock->SetHeight(50.0f);
        dock->FindProperty("Horizontal Align", "")->SetInt(c.horizontal);
        dock->FindProperty("Vertical Align", "")->SetInt(c.vertical);
        // The absolute position depends on the camera, so it is converted back to scene units
        // before comparing.
        EXPECT_TRUE(Near(scene->ScreenToLocal(dock->GetPositionAbsolute()), c.expected))
            << c.horizontal << ", " << c.vertical;
        // The camera moves; the next transform rebuild docks it again at the same scene point.
        scene->MoveCameraTo({100.0f, 100.0f}, {512.0f, 384.0f}, 0.0f);
        // The scene goes first, so that the camera move is in place when the dock object rebuilds
        // its transform.
        scene->Update(0.0f);
        dock->Update(0.0f);
        EXPECT_TRUE(Near(scene->ScreenToLocal(dock->GetPositionAbsolute()), c.expected))
            << "after the camera moved: " << c.horizontal << ", " << c.vertical;
        // The full view is restored and the object deleted, so the next case starts from the same
        // state.
        scene->MoveCameraTo({0.0f, 0.0f}, {1024.0f, 768.0f}, 0.0f);
        scene->Update(0.0f);
        hierarchy->DeleteObject(dock);
    }
    // Without a scene nothing happens.
    const auto loose = Make<CDockObject2D>("CDockObject2D", "Loose");
    loose->SetPosition({5.0f, 6.0f});
    loose->Dock();
    EXPECT_TRUE(Near(loose->GetPosition(), {5.0f, 6.0f}));
}

TEST_F(SceneObjectsTest, ATapIndicatorWithoutASourceGoesOnItsFirstUpdate) {
    const auto tap = Make<CTapIndicator>("CTapIndicator", "Tap");
    std::weak_ptr<CHierarchyObject> watch = tap;
    // Loading finds no source that could ever end the indicator, so it counts as ended already;
    // leaving the hierarchy waits for the update.
    tap->OnLoaded();
    EXPECT_TRUE(tap->HasEnded());
    const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
    tap->Update(0.0f);
    // The local pointer keeps the object alive after its removal, so it can still be asked for its
    // hierarchy.
    EXPECT_EQ(tap->GetOwningHierarchy(), nullptr);
}

TEST_F(SceneObjectsTest, ATapIndicatorEndsOnItsSourcesStopWhenThereIsNoEnd) {
    const auto timer = Make<CTimer>("CTimer", "Timer");
    const auto tap = Make<CTapIndicator>("CTapIndicator", "Tap");
    // The source has to be set before OnLoaded, which is where the indicator connects to it.
    tap->endEventSource = std::static_pointer_cast<CHierarchyObject>(timer);
    tap->OnLoaded();
    EXPECT_FALSE(tap->HasEnded());
    // While the source has not stopped, an update must leave the indicator in place.
    tap->Update(0.0f);
    EXPECT_NE(tap->GetOwningHierarchy(), nullptr);
    timer->FireTrigger("OnStop");
    EXPECT_TRUE(tap->HasEnded());
    tap->Update(0.0f);
    EXPECT_EQ(tap->GetOwningHierarchy(), nullptr);
}

TEST_F(SceneObjectsTest, ATapIndicatorConnectsNothingInEditMode) {
    // The first argument turns on edit mode, which the fixture's own hierarchy leaves off, so this
    // test needs a second one.
    const std::shared_ptr<CHierarchy> editing = CreateHierarchy(true, false);
    const auto tap = std::static_pointer_cast<CTapIndicator>(editing->NewObject("Tap", "CTapIndicator", nullptr));
    ASSERT_TRUE(tap);
    tap->OnLoaded();
    tap->Update(0.0f);
    // The same indicator without a source ends on loading outside edit mode; here it stays, so an
    // edited scene does not lose it.
    EXPECT_FALSE(tap->HasEnded());
    EXPECT_NE(tap->GetOwningHierarchy(), nullptr);
    // The fixture's teardown clears only its own hierarchy, so this one is cleared here.
    editing->Clear();
}

TEST_F(SceneObjectsTest, ALinkKeepsItsTargetName) {
    const auto link = Make<CLink>("CLink", "Link");
    // No object of this name exists in the hierarchy; the link stores the text as given and does
    // not need to resolve it.
    link->FindProperty("Target", "")->SetString("Scenes.Kitchen");
    link->FindProperty("Shared", "")->SetBool(true);
    EXPECT_EQ(link->target, "Scenes.Kitchen");
    EXPECT_TRUE(link->shared);
}

} // namespace
} // namespace Velto::Test
