// The camera, background and render-texture actions on real 2D scenes: zooming onto a point
// and back out over a time with and without blocking, block and unblock, the render-texture
// request of the first scene of a name, background swaps; and the saved form of each class.
#include "scripting_test_support.h"

#include "reflection/field_property.h"
#include "scene/scene_classes.h"
#include "scene/wide_scene_2d.h"
#include "scripting/scene_camera_actions.h"
#include "support/action_surface.h"

#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace scene_camera_actions {
namespace {

// Camera values come out of float arithmetic, so they are compared with a tolerance of 0.001 by
// default and not for equality.
bool Near(float a, float b, float tolerance = 1e-3f) { return std::abs(a - b) <= tolerance; }

class SceneCameraActionsTest : public ScriptingFixture {
protected:
    void SetUp() override {
        RegisterSceneClasses();
        ScriptingFixture::SetUp();
        scene = MakeScene("Scene");
        ASSERT_TRUE(scene);
    }
    // The scene is released before the base fixture takes itself down; otherwise this pointer
    // would keep it alive beyond that.
    void TearDown() override {
        scene.reset();
        ScriptingFixture::TearDown();
    }
    // Answers null when the object could not be made as this class, so callers check the result.
    // The factor of 2 set here is what a zoom to a point ends at in the first test.
    std::shared_ptr<CNonWideScene2D> MakeScene(const std::string& name) {
        auto made = DynamicCast<CNonWideScene2D>(Make(name, nullptr, "CNonWideScene2D"));
        if (made) {
            made->ZoomOptions().maxZoom = 1;
            made->ZoomOptions().maxZoomFactor = 2.0f;
        }
        return made;
    }
    // The zoom is judged by the width of the view against a full width of 1024: a camera 512 wide
    // gives 2, one 1024 wide gives 1.
    float Zoom() const { return 1024.0f / scene->GetCameraSize().x; }
    // The camera position is its top left corner, so half the size is added: {0, 0} with 1024 by
    // 768 gives {512, 384}.
    vec2 Centre() const {
        return {scene->GetCameraPosition().x + scene->GetCameraSize().x * 0.5f,
                scene->GetCameraPosition().y + scene->GetCameraSize().y * 0.5f};
    }

    std::shared_ptr<CNonWideScene2D> scene;
};

TEST_F(SceneCameraActionsTest, ZoomToPointAndUnzoomRunOverTheirTimeAndBlockFromTheSameRun) {
    struct Case {
        const char* label;
        bool unzoom;
        bool block;
    };
    const Case cases[] = {
        {"zoom to point", false, false},
        {"zoom to point, blocking", false, true},
        {"unzoom", true, false},
        {"unzoom, blocking", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share the fixture's scene. Without this, the block set by "zoom to point,
        // blocking" would still stand when the next case expects none.
        scene->SetZoomBlocked(false);
        // An unzoom starts from a view zoomed in by 2 in the top left quarter.
        scene->MoveCameraTo({0.0f, 0.0f}, c.unzoom ? vec2{512.0f, 384.0f} : vec2{1024.0f, 768.0f}, 0.0f);
        // Each branch fills in the fields of its own class and then hands the action over as the
        // base type, so the rest of the loop serves both.
        std::shared_ptr<CActionLogic> action;
        if (c.unzoom) {
            const auto unzoom = MakeOf<CUnzoomAction>("Unzoom");
            unzoom->target = scene;
            unzoom->time = 0.5f;
            unzoom->blockZooming = c.block;
            action = unzoom;
        } else {
            const auto zoom = MakeOf<CZoomToPointAction>("Zoom");
            zoom->target = scene;
            zoom->position = {600.0f, 400.0f};
            zoom->time = 0.5f;
            zoom->blockZooming = c.block;
            action = zoom;
        }
        // Run starts the camera movement and returns at once; it does not wait for the half second
        // to pass. The zoom block is in force from this call on, and it does not hold up the
        // animation that the same call began.
        EXPECT_TRUE(action->Run());
        EXPECT_EQ(scene->IsZoomBlocked(), c.block) << "blocked at once, before the animation ends";
        EXPECT_TRUE(scene->IsCameraAnimating());
        // Two quarter seconds make up the 0.5 of the action. The value half way is checked just to
        // lie strictly between 1 and 2, which proves a gradual change in either direction without
        // fixing its curve.
        scene->Update(0.25f);
        EXPECT_TRUE(scene->IsCameraAnimating()) << "half way";
        const float halfWay = Zoom();
        EXPECT_GT(halfWay, 1.0f);
        EXPECT_LT(halfWay, 2.0f);
        scene->Update(0.25f);
        EXPECT_FALSE(scene->IsCameraAnimating());
        EXPECT_EQ(scene->IsZoomBlocked(), c.block);
        if (c.unzoom) {
            EXPECT_TRUE(Near(Zoom(), 1.0f));
        } else {
            EXPECT_TRUE(Near(Zoom(), 2.0f));
            // At factor 2 the view is 512 by 384. Centred on {600, 400} it spans 344 to 856 across
            // and 208 to 592 down, which lies inside the 1024 by 768 scene, so the edges do not
            // push the centre away.
            EXPECT_TRUE(Near(Centre().x, 600.0f) && Near(Centre().y, 400.0f));
        }
        hierarchy->DeleteObject(action);
    }
}

TEST_F(SceneCameraActionsTest, BlockAndUnblockZoomingAndAnUnresolvedSceneAnswersFalse) {
    const auto block = MakeOf<CBlockZoomingAction>("Block");
    block->target = scene;
    const auto unblock = MakeOf<CUnblockZoomingAction>("Unblock");
    unblock->target = scene;
    EXPECT_TRUE(block->Run());
    EXPECT_TRUE(scene->IsZoomBlocked());
    // Blocking is a state and not a count: after two blocks, the one unblock below is enough to
    // free the zoom.
    EXPECT_TRUE(block->Run());
    EXPECT_TRUE(scene->IsZoomBlocked());
    EXPECT_TRUE(unblock->Run());
    EXPECT_FALSE(scene->IsZoomBlocked());

    // No scene, a gone scene or an object that is no scene: false, and the camera stays.
    const auto gone = MakeScene("Gone");
    // An object that exists but has the wrong class for a target.
    const auto panel = Make("Not a scene", nullptr, "CPanel");
    const KYVE_GUID goneGuid = gone->GetGuid();
    hierarchy->DeleteObject(gone);
    // One guid for each way to have no scene: the null guid, the guid of a deleted object, and
    // that of the panel. The local `gone` still holds its object, so what counts is that the
    // hierarchy no longer has it.
    for (const KYVE_GUID& guid : {KYVE_GUID{}, goneGuid, panel->GetGuid()}) {
        std::vector<std::shared_ptr<CActionLogic>> actions{MakeOf<CZoomToPointAction>("Zoom"),
                                                           MakeOf<CUnzoomAction>("Unzoom"),
                                                           MakeOf<CBlockZoomingAction>("Block"),
                                                           MakeOf<CUnblockZoomingAction>("Unblock")};
        for (const auto& action : actions) {
            SCOPED_TRACE(action->GetClassName());
            // Written through the property because that takes a bare guid, even one that leads to
            // no scene. The write succeeds in the three cases; the failure shows when the action
            // runs.
            ASSERT_TRUE(action->FindProperty("Target", "")->SetGuid(guid));
            EXPECT_FALSE(action->Run());
        }
    }
    // Checked once after the whole loop, since none of the refused runs may have left a trace on
    // the fixture's scene.
    EXPECT_FALSE(scene->IsCameraAnimating());
    EXPECT_FALSE(scene->IsZoomBlocked());
}

TEST_F(SceneCameraActionsTest, RenderToTextureAsksTheFirstSceneOfTheNameWithTheClampedDownscale) {
    struct Case {
        const char* label;
        const char* textureName;
        std::int32_t downscale;
        // Which of the scenes "", "Glass", "Glass", "" is asked, -1 none.
        int asked;
        // The downscale the asked scene ends up with. The 0 in the rows with no match is not
        // compared with anything.
        std::int32_t requested;
    };
    // The requested value is held between 1 and 16: 0 and -3 become 1, 40 becomes 16, and 4 passes
    // unchanged.
    const Case cases[] = {
        {"downscale 0", "Glass", 0, 1, 1},
        {"downscale -3", "Glass", -3, 1, 1},
        {"downscale 40", "Glass", 40, 1, 16},
        {"downscale 4", "Glass", 4, 1, 4},
        {"an empty name matches the first scene without one", "", 2, 0, 2},
        {"case matters", "glass", 2, -1, 0},
        {"no match", "Mirror", 2, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The fixture's scene goes first so that the four made below are the ones the name is
        // looked for in, and their order decides which is the first match.
        hierarchy->DeleteObject(scene);
        scene.reset();
        std::vector<std::shared_ptr<CNonWideScene2D>> scenes;
        const char* names[] = {"", "Glass", "Glass", ""};
        for (const char* name : names) {
            scenes.push_back(MakeScene(std::string("Scene ") + name));
            ASSERT_TRUE(scenes.back()->FindProperty("Render Texture Name", "")->SetText(name));
        }
        // The action sits under the second "Glass" scene, index 2, yet index 1 is the one expected
        // to be asked: the search goes by name and order and gives the action's own scene no
        // preference.
        const auto action = MakeOf<CRenderToTextureAction>("Render", scenes[2]);
        action->textureName = c.textureName;
        action->downscale = c.downscale;
        // True even where no scene has the name; a missing match is not reported as a failure.
        EXPECT_TRUE(action->Run());
        for (int index = 0; index < 4; ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(scenes[index]->IsRenderTextureRequested(), index == c.asked);
            // Scenes that were not asked keep a downscale of 1. Where the clamped value is 1 as
            // well, it is the request flag above that tells the asked scene from the others.
            EXPECT_EQ(scenes[index]->GetRenderTextureDownscale(), index == c.asked ? c.requested : 1);
        }
        // Removed so that the next case does not find these scenes ahead of its own.
        for (const auto& each : scenes)
            hierarchy->DeleteObject(each);
    }
}

TEST_F(SceneCameraActionsTest, TwoBackgroundSwapsReturnToTheFirstBackground) {
    const auto wide = DynamicCast<CWideScene2D>(Make("Wide", nullptr, "CWideScene2D"));
    ASSERT_TRUE(wide);
    const auto action = MakeOf<CSwapBackgroundAction>("Swap");
    action->target = wide;
    // The background is an index that the action flips between 0 and 1, so an even number of runs
    // ends where it began.
    EXPECT_EQ(wide->GetCurrentBackground(), 0);
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(wide->GetCurrentBackground(), 1);
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(wide->GetCurrentBackground(), 0);

    // A scene that is not wide is no target.
    const auto narrow = MakeOf<CSwapBackgroundAction>("Narrow");
    // The guid is that of a real scene, but of the wrong class, so the write is accepted and the
    // run is refused.
    ASSERT_TRUE(narrow->FindProperty("Target", "")->SetGuid(scene->GetGuid()));
    EXPECT_FALSE(narrow->Run());
    const auto empty = MakeOf<CSwapBackgroundAction>("Empty");
    EXPECT_FALSE(empty->Run());
}

// One entry for each action class this fixture runs, naming the class, its base and its fields.
// "Target" is the same name the tests above hand to FindProperty, so renaming that field affects
// both.
const ActionSurface kSurfaces[] = {
    {"CZoomToPointAction", "CActionLogic",
     {{"Target", "The scene to apply the zoom to.", 0, 0, "", ""},
      {"Position", "Select a position on the screen that should be in the center after zooming.", 0, 0, "0:0",
       "12:-3.5"},
      {"Time", "Duration of the zooming effect.", 0, 0, "1", "0.25"},
      {"Block zooming", "When selected, zooming will be disabled after the animation ends.", 0, 0, "0", "1"}}},
    {"CUnzoomAction", "CActionLogic",
     {{"Target", "The scene to apply the zoom to.", 0, 0, "", ""},
      {"Time", "Duration of the zooming effect.", 0, 0, "1", "2.5"},
      {"Block zooming", "When selected, zooming will be disabled after the animation ends.", 0, 0, "0", "1"}}},
    {"CBlockZoomingAction", "CActionLogic", {{"Target", "The scene to apply the zoom to.", 0, 0, "", ""}}},
    {"CUnblockZoomingAction", "CActionLogic", {{"Target", "The scene to apply the zoom to.", 0, 0, "", ""}}},
    {"CSwapBackgroundAction", "CActionLogic", {{"Target", "", 0, 0, "", ""}}},
    {"CRenderToTextureAction", "CActionLogic",
     {{"Texture Name", "", 0, 0, "", "Glass"}, {"Render Texture Downscale", "", kFieldFlag40, 0, "1", "4"}}},
};

// The check is given a function that makes a hierarchy and not the fixture's own one, so it can
// ask for new ones as it needs them.
TEST_F(SceneCameraActionsTest, EachClassRoundTripsThroughBothObjectForms) {
    for (const ActionSurface& surface : kSurfaces)
        ExpectActionSurface(surface, [this] { return MakeHierarchy(); });
}

} // namespace
} // namespace scene_camera_actions
} // namespace Velto::Test
