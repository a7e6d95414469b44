// The 2D scenes' camera: conversions, moves and their animation, the clamp,
// edge scrolling, the player's drags and pinches and what guards them, and
// the settings the texture system reads.
#include "scene/scene_fixture.h"

#include "core/device_type_info_interface.h"
#include "input/gesture_event_info.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scene/pointer_follower.h"
#include "scene/wide_scene_2d.h"
#include "support/scene_owner_double.h"

#include <cmath>
#include <cstring>
#include <map>
#include <random>

namespace Velto::Test {
namespace scene_camera {
namespace {

// A device description that counts its look-ups.
class CountingDevice final : public IDeviceTypeInfo {
public:
    std::int32_t GetId() const override { return 1; }
    const char* GetName() const override { return "windows"; }
    const char* GetDisplayName() const override { return "Windows"; }
    std::int32_t GetPlatform() const override { return 0; }
    const std::vector<SDeviceResolution>& GetResolutions() const override { return resolutions; }
    // A null value is stored as an empty string, because a std::string can't be assigned from
    // null. The key then exists, unlike one that was never set.
    void SetValue(const char* key, const char* value) override { values[key] = value ? value : ""; }
    // Misses are counted as well as hits, so a test can tell whether a failed look-up is repeated.
    // An unknown key gives null; a found value points into the map and holds until that entry is
    // changed.
    const char* GetValue(const char* key) const override {
        ++lookups;
        const auto found = values.find(key);
        return found == values.end() ? nullptr : found->second.c_str();
    }

    std::vector<SDeviceResolution> resolutions;
    std::map<std::string, std::string> values;
    // Mutable because GetValue is const and still has to count.
    mutable int lookups = 0;
};

// Counts its transform updates: a class with a hook of its own.
class CCameraCounting2D : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Counts the calls and does nothing else, so differences in the count show how often the scene
    // announced a transform.
    void OnTransformUpdated() override { ++updates; }

    int updates = 0;
};

VELTO_RTTI_CLASS(CCameraCounting2D, CHierarchyObject2D, "CCameraCounting2D", 4);

// The bound is inclusive and absolute, so callers comparing large values pass a wider one. A NaN
// on either side compares as false and fails the check.
bool Near(float a, float b, float tolerance = 1e-3f) { return std::abs(a - b) <= tolerance; }
bool Near(const vec2& a, const vec2& b, float tolerance = 1e-3f) {
    return Near(a.x, b.x, tolerance) && Near(a.y, b.y, tolerance);
}

// Cameras here work on a reference size of 1024 by 768 unless an owner says otherwise; the
// expected numbers follow from that.
class SceneCameraTest : public SceneFixture {
protected:
    // The template type and the class name are given separately and must match, since the object
    // is created by name.
    template <class Scene = CNonWideScene2D>
    std::shared_ptr<Scene> MakeScene(const char* className = "CNonWideScene2D") {
        return Make<Scene>(className, "Scene");
    }

    // A camera the player may move: half the visible size, the maximum zoom 4.
    std::shared_ptr<CNonWideScene2D> MakeMovableScene() {
        auto scene = MakeScene();
        // The value 1 makes the scene use the factor set below instead of the one from the device
        // description.
        scene->ZoomOptions().maxZoom = 1;
        scene->ZoomOptions().maxZoomFactor = 4.0f;
        // Time 0 applies the move at once. The camera is centred, with 256 units of room to the
        // left and right and 192 above and below; at zoom 4 it can shrink to 256 by 192.
        scene->MoveCameraTo({256.0f, 192.0f}, {512.0f, 384.0f}, 0.0f);
        return scene;
    }

    // Fills in a drag without a position, which is enough for panning. Tests of edge scrolling set
    // the position themselves.
    static SDragGestureEventInfo Drag(std::int32_t state, const vec2& translation) {
        SDragGestureEventInfo drag;
        drag.kind = kGestureDrag;
        drag.state = state;
        drag.translation = translation;
        return drag;
    }
    // The scale is relative to the start of the pinch, so 1 means unchanged.
    static SPinchGestureEventInfo Pinch(std::int32_t state, const vec2& position, float scale) {
        SPinchGestureEventInfo pinch;
        pinch.kind = kGesturePinch;
        pinch.state = state;
        pinch.position = position;
        pinch.scale = scale;
        return pinch;
    }
};

TEST_F(SceneCameraTest, ConversionsRoundTripAndAreTheIdentityForTheDefaultCamera) {
    const auto scene = MakeScene<CBaseScene2D>("CBaseScene2D");
    // The default camera covers exactly the reference size, so both conversions return the point
    // as it is, also outside the screen.
    for (const vec2 p : {vec2{0, 0}, vec2{512, 384}, vec2{1023, 7}, vec2{-40, 900}}) {
        EXPECT_TRUE(Near(scene->ScreenToLocal(p), p));
        EXPECT_TRUE(Near(scene->LocalToScreen(p), p));
    }
    scene->SetCameraPosition({100.0f, 50.0f});
    // The size is not 4:3, so the two axes scale differently: 1024 / 300 across and 768 / 200
    // down.
    scene->SetCameraSize({300.0f, 200.0f});
    for (const vec2 p : {vec2{0, 0}, vec2{512, 384}, vec2{1023, 7}})
        EXPECT_TRUE(Near(scene->LocalToScreen(scene->ScreenToLocal(p)), p));
    // A vector is scaled but not moved, so the camera's position must not enter the result.
    EXPECT_TRUE(Near(scene->LocalToScreenVector(scene->ScreenToLocalVector({10, -20})), {10, -20}));

    scene->SetCameraSize({512.0f, 384.0f});
    // Zoom is the reference size divided by the camera's: 1024 / 512 and 768 / 384. Setting a zoom
    // of 4 runs the same relation backwards and gives 256 by 192.
    EXPECT_TRUE(Near(scene->GetZoom(), {2.0f, 2.0f}));
    scene->SetZoom({4.0f, 4.0f});
    EXPECT_TRUE(Near(scene->GetCameraSize(), {256.0f, 192.0f}));

    // The world matrix maps scene units onto the reference size.
    const Matrix4 world = scene->GetWorldMatrix();
    // The camera still starts at (100, 50), and the point lies (128, 96) from there, half the
    // camera's size. Times 4 that is (512, 384), the middle of the screen.
    const vec3 mapped = TransformPoint({100.0f + 128.0f, 50.0f + 96.0f, 0.0f}, world);
    EXPECT_TRUE(Near(vec2{mapped.x, mapped.y}, {512.0f, 384.0f}));
}

TEST_F(SceneCameraTest, ObjectsFollowACameraMoveAtOnceAndHooksHearOfItInTheNextUpdate) {
    const auto scene = MakeScene();
    const auto plain = Make<CHierarchyObject2D>("CHierarchyObject2D", "Plain", scene);
    plain->SetPosition({100.0f, 50.0f});
    const auto child = Make<CHierarchyObject2D>("CHierarchyObject2D", "Child", plain);
    child->SetPosition({10.0f, 20.0f});
    const auto counting = Make<CCameraCounting2D>("CCameraCounting2D", "Counting", scene);
    counting->SetPosition({300.0f, 200.0f});
    // Settles the matrices, so that later counts start from a known state.
    scene->Update(0.0f);
    EXPECT_TRUE(Near(child->GetPositionAbsolute(), {110.0f, 70.0f}));
    EXPECT_TRUE(Near(child->WorldToLocal({120.0f, 80.0f}, true), {10.0f, 10.0f}));
    // The calls made during set-up are not predicted; the counts below are taken relative to this
    // one.
    const int settled = counting->updates;

    // Twice the zoom from (100, 50): screen = (scene - camera) * 2, read back at once.
    scene->MoveCameraTo({100.0f, 50.0f}, {512.0f, 384.0f}, 0.0f);
    // In the scene the child is at (110, 70), so on screen it is at (10 * 2, 20 * 2). No update
    // has run since the move.
    EXPECT_TRUE(Near(child->GetPositionAbsolute(), {20.0f, 40.0f}));
    EXPECT_TRUE(Near(child->LocalToWorld({0.0f, 0.0f}, true), {20.0f, 40.0f}));
    // The way back: (40 - 20) / 2 and (60 - 40) / 2.
    EXPECT_TRUE(Near(child->WorldToLocal({40.0f, 60.0f}, true), {10.0f, 10.0f}));
    // The child's corner is now at (20, 40), so x = 21 lies just inside and x = 19 just outside.
    // The hit test must use the new camera too.
    EXPECT_TRUE(child->ContainsPoint({21.0f, 41.0f}));
    EXPECT_FALSE(child->ContainsPoint({19.0f, 41.0f}));
    EXPECT_TRUE(Near(counting->GetPositionAbsolute(), {400.0f, 300.0f}));
    scene->Update(0.0f);
    // One camera move gives one call, and the next update without a move adds none.
    EXPECT_EQ(counting->updates, settled + 1);
    scene->Update(0.0f);
    EXPECT_EQ(counting->updates, settled + 1);

    // Another scene's camera leaves this one's matrices as they were: the hook hears nothing.
    const auto other = Make<CNonWideScene2D>("CNonWideScene2D", "Other");
    // The other scene's matrix is computed before its camera moves, so the move really changes
    // something that was in use.
    other->GetWorldMatrix();
    other->MoveCameraTo({5.0f, 5.0f}, {512.0f, 384.0f}, 0.0f);
    scene->Update(0.0f);
    EXPECT_EQ(counting->updates, settled + 1);
    EXPECT_TRUE(Near(child->GetPositionAbsolute(), {20.0f, 40.0f}));

    // An animated move: the scene's children update before its camera steps, so the hook
    // hears each step in the update after it.
    scene->MoveCameraTo({0.0f, 0.0f}, {1024.0f, 768.0f}, 0.5f);
    scene->Update(0.25f);
    // The child updates first and still sees the old camera; the step follows within the same
    // update. The count therefore rises one update late.
    EXPECT_EQ(counting->updates, settled + 1);
    scene->Update(0.25f);
    EXPECT_EQ(counting->updates, settled + 2);
    // An update of no time lets the hook hear the last step, which the camera made at the end of
    // the update before.
    scene->Update(0.0f);
    EXPECT_EQ(counting->updates, settled + 3);
    EXPECT_TRUE(Near(child->GetPositionAbsolute(), {110.0f, 70.0f}));
    EXPECT_TRUE(Near(counting->LocalToWorld({0.0f, 0.0f}, true), {300.0f, 200.0f}));
}

TEST_F(SceneCameraTest, TheOwnersScreenResolutionIsTheReferenceSize) {
    const auto owner = MakeSceneOwner();
    // The owner is attached before the scene is made, so the wide scene finds the project's sizes
    // from the start.
    owner->Own(*hierarchy);
    // The two sizes differ so that a mix-up would show: the screen size sets the reference size,
    // the native one the wide scene's extent and its visible rectangle.
    owner->screen = vec2{512.0f, 384.0f};
    owner->native = vec2{1366.0f, 768.0f};
    const auto wide = MakeScene<CWideScene2D>("CWideScene2D");
    EXPECT_TRUE(Near(wide->GetReferenceSize(), {512.0f, 384.0f}));
    EXPECT_TRUE(Near(wide->GetSceneSize(), {1366.0f, 768.0f}));
    EXPECT_TRUE(Near(wide->GetAuthoredZoomOptions().visible.right, 1366.0f));
    // The fixed-size scene keeps its size whatever the project says.
    const auto fixed = MakeScene();
    EXPECT_TRUE(Near(fixed->GetSceneSize(), {1024.0f, 768.0f}));
}

TEST_F(SceneCameraTest, MoveCameraToEasesInAndOutAndLandsExactly) {
    const auto scene = MakeScene();
    scene->MoveCameraTo({100.0f, 200.0f}, {512.0f, 384.0f}, 1.0f);
    EXPECT_TRUE(scene->IsCameraAnimating());
    scene->Update(0.5f);
    // The curve 3t^2 - 2t^3 gives 0.5 at half time, so position and size are both halfway: 1024 -
    // 512 / 2 = 768.
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {50.0f, 100.0f}));
    EXPECT_TRUE(Near(scene->GetCameraSize(), {768.0f, 576.0f}));
    scene->Update(0.25f);
    // 3t^2 - 2t^3 at 0.75.
    EXPECT_TRUE(Near(scene->GetCameraPosition().x, 100.0f * 0.84375f));
    scene->Update(0.25f);
    EXPECT_FALSE(scene->IsCameraAnimating());
    // Compared exactly, because the end of a move must give the target values themselves and not
    // an interpolated result close to them.
    EXPECT_EQ(scene->GetCameraPosition().x, 100.0f);
    EXPECT_EQ(scene->GetCameraPosition().y, 200.0f);
    EXPECT_EQ(scene->GetCameraSize().x, 512.0f);

    // Time 0 or less applies at once and stops a running animation.
    scene->MoveCameraTo({0.0f, 0.0f}, {1024.0f, 768.0f}, 2.0f);
    scene->Update(0.1f);
    scene->MoveCameraTo({10.0f, 10.0f}, {100.0f, 100.0f}, -1.0f);
    EXPECT_FALSE(scene->IsCameraAnimating());
    // Time passes after the immediate move to show that the two-second animation does not take the
    // camera back.
    scene->Update(1.0f);
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {10.0f, 10.0f}));
}

TEST_F(SceneCameraTest, EdgeScrollMovesAtTheScrollSpeedTimesTheStrengthUntilTheEdge) {
    const auto scene = MakeMovableScene();
    scene->SetEdgeScroll(kEdgeScrollRight, 0.5f);
    scene->Update(1.0f);
    // The fallback speed is 300 units a second, so strength 0.5 moves the camera 150 in one
    // second. The next second would lead to 556, but 1024 - 512 = 512 is as far as the left edge
    // may go.
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {256.0f + 150.0f, 192.0f}));
    scene->Update(1.0f);
    // Clamped: the camera's right edge stays on the visible rectangle's.
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {512.0f, 192.0f}));
    scene->SetEdgeScroll(kEdgeScrollUp, 1.0f);
    // A new direction moves nothing by itself; distance comes from elapsed time. Half a second at
    // full strength then goes up by 150, from 192 to 42.
    scene->Update(0.0f);
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {512.0f, 192.0f}));
    scene->Update(0.5f);
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {512.0f, 42.0f}));

    // The project's speed replaces the fallback.
    const auto owner = MakeSceneOwner();
    owner->Own(*hierarchy);
    // The owner arrives when the scene already exists and its speed still applies: 42 + 100 = 142.
    owner->scrollSpeed = 100.0f;
    scene->SetEdgeScroll(kEdgeScrollDown, 1.0f);
    scene->Update(1.0f);
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {512.0f, 142.0f}));
}

TEST_F(SceneCameraTest, EdgeScrollBandsOfAScreenPoint) {
    const auto scene = MakeMovableScene();
    struct Case {
        const char* name;
        vec2 point;
        EdgeScrollDirection direction;
        float strength;
    };
    // Strength is 1 at the screen's edge and falls towards the inside. At 38.4 from the top it is
    // 0.5, and 729.6 is the same distance from the bottom. In a corner one direction has to win,
    // and the top comes before the left.
    const Case cases[] = {
        {"top band", {500, 38.4f}, kEdgeScrollUp, 0.5f},     {"bottom band", {500, 729.6f}, kEdgeScrollDown, 0.5f},
        {"left band", {0, 400}, kEdgeScrollLeft, 1.0f},      {"right band", {1024, 400}, kEdgeScrollRight, 1.0f},
        {"top wins over left", {0, 0}, kEdgeScrollUp, 1.0f}, {"inside", {512, 384}, kEdgeScrollNone, 0.0f},
    };
    for (const Case& c : cases) {
        scene->SetEdgeScrollFromPoint(c.point);
        EXPECT_EQ(scene->GetEdgeScrollDirection(), c.direction) << c.name;
        EXPECT_TRUE(Near(scene->GetEdgeScrollStrength(), c.strength)) << c.name;
    }
}

TEST_F(SceneCameraTest, SettingsClampAndFallBack) {
    const auto scene = MakeScene();
    // The downscale stays between 1 and 16, so 0 becomes 1 and 17 becomes 16, while 3 is kept.
    scene->SetRenderTextureDownscale(0);
    EXPECT_EQ(scene->GetRenderTextureDownscale(), 1);
    scene->SetRenderTextureDownscale(17);
    EXPECT_EQ(scene->GetRenderTextureDownscale(), 16);
    scene->SetRenderTextureDownscale(3);
    EXPECT_EQ(scene->GetRenderTextureDownscale(), 3);

    auto device = std::make_shared<CountingDevice>();
    // The key contains the scene type; this one belongs to the type a new scene starts with.
    device->SetValue("AtlasDownscaleFactor.SceneType(Location)", "0.375");
    core.deviceInfo = device;
    ASSERT_TRUE(scene->FindProperty("Texture Downscale Policy", "Atlas"));
    scene->FindProperty("Texture Downscale Policy", "Atlas")->SetInt(2);
    EXPECT_EQ(scene->GetAtlasDownscaleFactor(), 0.5f);
    scene->FindProperty("Texture Downscale Policy", "Atlas")->SetInt(1);
    EXPECT_EQ(scene->GetAtlasDownscaleFactor(), 1.0f);
    // Policies 2 and 1 give the fixed factors 0.5 and 1 and must not ask the device. With policy 0
    // the device's 0.375 is used.
    EXPECT_EQ(device->lookups, 0);
    scene->FindProperty("Texture Downscale Policy", "Atlas")->SetInt(0);
    EXPECT_EQ(scene->GetAtlasDownscaleFactor(), 0.375f);
    core.deviceInfo.reset();
}

TEST_F(SceneCameraTest, DeviceKeysAreReadOncePerDescription) {
    const auto scene = MakeScene();
    auto first = std::make_shared<CountingDevice>();
    first->SetValue("AtlasDownscaleFactor.SceneType(HO)", "0.5");
    first->SetValue("MaxZoomFactor.SceneType(HO)", "2.5");
    // The type is part of both keys, so it is set before the first read.
    scene->FindProperty("Scene Type", "Atlas")->SetInt(kSceneHO);
    core.deviceInfo = first;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(scene->GetAtlasDownscaleFactor(), 0.5f);
        EXPECT_EQ(scene->GetMaxZoomFactor(), 2.5f);
    }
    // Six reads cost two look-ups, one for each key: after the first round the values come from
    // memory.
    EXPECT_EQ(first->lookups, 2);

    // Another description makes the remembered values invalid, so both keys have to be read again.
    auto second = std::make_shared<CountingDevice>();
    // Text that isn't a number gives 1, as does the zoom key, which this device lacks.
    second->SetValue("AtlasDownscaleFactor.SceneType(HO)", "not a number");
    core.deviceInfo = second;
    EXPECT_EQ(scene->GetAtlasDownscaleFactor(), 1.0f);
    EXPECT_EQ(scene->GetMaxZoomFactor(), 1.0f);
    EXPECT_EQ(scene->GetAtlasDownscaleFactor(), 1.0f);
    // The atlas factor was read twice but looked up once, so a failed result is remembered like a
    // good one.
    EXPECT_EQ(second->lookups, 2);

    // Without a description both are 1.
    core.deviceInfo.reset();
    EXPECT_EQ(scene->GetAtlasDownscaleFactor(), 1.0f);
    EXPECT_EQ(scene->GetMaxZoomFactor(), 1.0f);
    // "Max zoom" 1 takes the authored factor instead.
    scene->ZoomOptions().maxZoom = 1;
    scene->ZoomOptions().maxZoomFactor = 3.0f;
    EXPECT_EQ(scene->GetMaxZoomFactor(), 3.0f);
}

TEST_F(SceneCameraTest, CurrentBackgroundIsClampedAndToggles) {
    const auto scene = MakeScene<CWideScene2D>("CWideScene2D");
    const std::shared_ptr<IProperty> current = scene->FindProperty("Current Background", "");
    ASSERT_TRUE(current);
    // There are two backgrounds, 0 and 1. Values beyond them go to the nearer end, so 5 gives 1
    // and -2 gives 0, and toggling switches between the two.
    current->SetInt(5);
    EXPECT_EQ(scene->GetCurrentBackground(), 1);
    current->SetInt(-2);
    EXPECT_EQ(scene->GetCurrentBackground(), 0);
    scene->ToggleBackground();
    EXPECT_EQ(scene->GetCurrentBackground(), 1);
    scene->ToggleBackground();
    EXPECT_EQ(scene->GetCurrentBackground(), 0);
}

TEST_F(SceneCameraTest, ClampKeepsRandomRectanglesInsideTheZoomLimits) {
    const auto scene = MakeScene();
    SceneZoomOptions& options = scene->ZoomOptions();
    options.maxZoom = 1;
    options.maxZoomFactor = 2.5f;
    // The fixed seed repeats the same sequence, so a failing index can be run again.
    std::mt19937 random(20261217u);
    // Positions and extents reach well past the visible rectangle, so the cases include areas that
    // are too large, too small, partly outside or wholly outside.
    std::uniform_real_distribution<float> coordinate(-500.0f, 1500.0f);
    std::uniform_real_distribution<float> extent(1.0f, 2000.0f);
    std::uniform_real_distribution<float> anchor(0.0f, 1.0f);
    // With these sizes the result is 4:3. The outer maximum keeps the aspect from going below
    // that.
    const float expectedAspect = std::max(std::min(1024.0f / 768.0f, 1024.0f / 768.0f), 4.0f / 3.0f);
    for (const bool deformation : {false, true}) {
        options.allowDeformation = deformation;
        // The deformation case uses an offset rectangle of 800 by 600, so a clamp that assumed an
        // origin at zero would fail.
        options.visible = deformation ? rect{100.0f, 50.0f, 900.0f, 650.0f} : rect{0.0f, 0.0f, 1024.0f, 768.0f};
        const rect& v = options.visible;
        const float w = RectWidth(v);
        const float h = RectHeight(v);
        for (int index = 0; index < 10000; ++index) {
            const float left = coordinate(random);
            const float top = coordinate(random);
            float width = extent(random);
            // With deformation the rectangles keep the visible aspect, as the player's moves do.
            const float height = deformation ? width * h / w : extent(random);
            rect area{left, top, left + width, top + height};
            // The area is changed in place. The anchor runs from 0 to 1 on both axes, which covers
            // both ends as well as the middle.
            scene->ClampCameraRect(area, {anchor(random), anchor(random)});
            width = RectWidth(area);
            const float tolerance = 0.02f;
            // At the maximum zoom of 2.5 the area is no smaller than the visible size divided by
            // 2.5: 409.6 wide for 1024 and 320 for 800. The tolerance allows for float rounding at
            // this scale.
            ASSERT_GE(width, w / 2.5f - tolerance) << index;
            ASSERT_LE(width, w + tolerance) << index;
            ASSERT_GE(RectHeight(area), h / 2.5f - tolerance) << index;
            ASSERT_LE(RectHeight(area), h + tolerance) << index;
            ASSERT_GE(area.left, v.left - tolerance) << index;
            ASSERT_LE(area.right, v.right + tolerance) << index;
            ASSERT_GE(area.top, v.top - tolerance) << index;
            ASSERT_LE(area.bottom, v.bottom + tolerance) << index;
            // With deformation allowed the clamp need not produce the 4:3 aspect, so it is checked
            // for the other case alone.
            if (!deformation) {
                ASSERT_NEAR(width / RectHeight(area), expectedAspect, 0.01f) << index;
            }
        }
    }
}

TEST_F(SceneCameraTest, FitRectToAspectShrinksOrGrowsAboutTheAnchor) {
    struct Case {
        const char* name;
        rect input;
        float aspect;
        bool grow;
        vec2 anchor;
        rect expected;
    };
    // The anchor tells which part stays put. Shrinking 400 by 400 to 2:1 takes 200 off the height,
    // and anchor 0.5 splits that into 100 above and below. Growing 400 by 100 adds 100 to the
    // height, and anchor 1 keeps the bottom, so the top goes to -100. The sides of 400 by 200 are
    // close enough to 2.005 to be left alone.
    const Case cases[] = {
        {"shrink height", {0, 0, 400, 400}, 2.0f, false, {0.5f, 0.5f}, {0, 100, 400, 300}},
        {"shrink width", {0, 0, 400, 100}, 2.0f, false, {0.0f, 0.0f}, {0, 0, 200, 100}},
        {"grow width", {0, 0, 400, 400}, 2.0f, true, {0.5f, 0.5f}, {-200, 0, 600, 400}},
        {"grow height", {0, 0, 400, 100}, 2.0f, true, {0.0f, 1.0f}, {0, -100, 400, 100}},
        {"within tolerance", {0, 0, 400, 200}, 2.005f, false, {0.5f, 0.5f}, {0, 0, 400, 200}},
    };
    for (const Case& c : cases) {
        // Works on a copy, because the function changes its argument.
        rect r = c.input;
        FitRectToAspect(r, c.aspect, c.grow, c.anchor);
        EXPECT_TRUE(Near(r.left, c.expected.left) && Near(r.top, c.expected.top) && Near(r.right, c.expected.right) &&
                    Near(r.bottom, c.expected.bottom))
            << c.name;
    }
}

TEST_F(SceneCameraTest, ADragRecordPansTheCamera) {
    const auto scene = MakeMovableScene();
    // A null object means the gesture started on the scene itself, which is what allows it to pan.
    scene->OnGestureBegan(nullptr, Drag(kGestureBegan, {}));
    ASSERT_TRUE(scene->IsDragActive());
    // The finger moves right and down: the camera moves left and up, in scene units (half the screen's).
    scene->OnGestureChanged(nullptr, Drag(kGestureChanged, {100.0f, 50.0f}));
    // At zoom 2 the 100 by 50 pixels are 50 by 25 units: 256 - 50 and 192 - 25.
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {206.0f, 167.0f}));
    // The translation is the distance since the last change, not since the start. The y of 0
    // therefore leaves 167 as it is, and 206 - 500 is clamped to 0.
    scene->OnGestureChanged(nullptr, Drag(kGestureChanged, {1000.0f, 0.0f}));
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {0.0f, 167.0f}));
    scene->OnGestureEnded(nullptr, Drag(kGestureEnded, {}));
    EXPECT_FALSE(scene->IsDragActive());
    // A change after the end must not pan, even though its translation would have room to move the
    // camera.
    scene->OnGestureChanged(nullptr, Drag(kGestureChanged, {-100.0f, 0.0f}));
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {0.0f, 167.0f}));

    // A visible rectangle equal to the camera refuses dragging, even when it is allowed.
    scene->MoveCameraTo({0.0f, 0.0f}, {1024.0f, 768.0f}, 0.0f);
    // The camera covers the whole visible rectangle, so there is nowhere to drag it and a new drag
    // does not start.
    EXPECT_FALSE(scene->CanUserDrag());
    scene->OnGestureBegan(nullptr, Drag(kGestureBegan, {}));
    EXPECT_FALSE(scene->IsDragActive());
}

TEST_F(SceneCameraTest, APinchScalesTheStartRectangleAboutItsAnchor) {
    const auto scene = MakeMovableScene();
    // The point is a quarter across and three quarters down the screen, away from the centre, so a
    // zoom about the centre would fail the check below.
    const vec2 screenPoint{256.0f, 576.0f};
    // This is (256 + 128, 192 + 288) = (384, 480), the scene point that has to stay under the
    // fingers.
    const vec2 scenePoint = scene->ScreenToLocal(screenPoint);
    scene->OnGestureBegan(nullptr, Pinch(kGestureBegan, screenPoint, 1.0f));
    ASSERT_TRUE(scene->IsPinchActive());
    scene->OnGestureChanged(nullptr, Pinch(kGestureChanged, screenPoint, 2.0f));
    EXPECT_TRUE(Near(scene->GetCameraSize(), {256.0f, 192.0f}));
    EXPECT_TRUE(Near(scene->ScreenToLocal(screenPoint), scenePoint));
    // Each change scales the start rectangle, not the current one.
    scene->OnGestureChanged(nullptr, Pinch(kGestureChanged, screenPoint, 0.5f));
    // Half of the start's scale doubles 512 by 384 to the full size. Taken from the current 256 by
    // 192 it would have given 512 by 384.
    EXPECT_TRUE(Near(scene->GetCameraSize(), {1024.0f, 768.0f}));
    // Clamped at the maximum zoom.
    scene->OnGestureChanged(nullptr, Pinch(kGestureChanged, screenPoint, 100.0f));
    // A scale of 100 stops at zoom 4, where 1024 / 4 = 256.
    EXPECT_TRUE(Near(scene->GetCameraSize(), {256.0f, 192.0f}));
    scene->OnGestureCancelled(nullptr, Pinch(kGestureCancelled, screenPoint, 1.0f));
    EXPECT_FALSE(scene->IsPinchActive());

    // A pinch on an object, or without room to zoom, does not begin.
    const auto widget = Make<CHierarchyObject>("CHierarchyObject", "Widget");
    scene->OnGestureBegan(widget, Pinch(kGestureBegan, screenPoint, 1.0f));
    EXPECT_FALSE(scene->IsPinchActive());
    // With a maximum factor of 1 the smallest camera is the full view, so there is nothing to
    // zoom.
    scene->ZoomOptions().maxZoomFactor = 1.0f;
    scene->OnGestureBegan(nullptr, Pinch(kGestureBegan, screenPoint, 1.0f));
    EXPECT_FALSE(scene->IsPinchActive());
}

TEST_F(SceneCameraTest, EachGuardBlocksDraggingAndZoomingInTurn) {
    const auto scene = MakeMovableScene();
    // The scene asks this double without being handed it, so the double has to live as long as the
    // checks that use it.
    SceneGuardDouble guard;
    const auto owner = MakeSceneOwner();
    owner->Own(*hierarchy);
    // Both must be allowed before a guard is set; otherwise a refusal in the table would prove
    // nothing.
    ASSERT_TRUE(scene->CanUserDrag());
    ASSERT_TRUE(scene->CanUserZoom());
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"zoom scene open", [&](bool on) { guard.zoomSceneOpen = on; }},
        {"zoom blocked", [&](bool on) { scene->SetZoomBlocked(on); }},
        {"camera animating",
         [&](bool on) {
             // The move leads to where the camera already is, so what blocks is the running
             // animation and not a changed view. Time 0 ends it at once.
             if (on)
                 scene->MoveCameraTo({256.0f, 192.0f}, {512.0f, 384.0f}, 5.0f);
             else
                 scene->MoveCameraTo({256.0f, 192.0f}, {512.0f, 384.0f}, 0.0f);
         }},
        {"project dialog", [&](bool on) { owner->dialogOpen = on; }},
        {"hidden-object instance", [&](bool on) { guard.hiddenObjectBlocking = on; }},
        {"diary shown", [&](bool on) { guard.diaryShown = on; }},
    };
    for (const Case& c : cases) {
        c.set(true);
        EXPECT_FALSE(scene->CanUserDrag()) << c.name;
        EXPECT_FALSE(scene->CanUserZoom()) << c.name;
        // The guard is released before the next case, and the checks after it show that no other
        // guard is still set.
        c.set(false);
        EXPECT_TRUE(scene->CanUserDrag()) << c.name;
        EXPECT_TRUE(scene->CanUserZoom()) << c.name;
    }
    // The two permissions are separate: turning dragging off leaves zooming allowed.
    scene->ZoomOptions().allowUserDragging = false;
    EXPECT_FALSE(scene->CanUserDrag());
    EXPECT_TRUE(scene->CanUserZoom());
    scene->ZoomOptions().allowUserZooming = false;
    EXPECT_FALSE(scene->CanUserZoom());
    // Dragging is allowed again for the gestures below, so that the blocker is what stops them.
    scene->ZoomOptions().allowUserDragging = true;

    // A live zoom blocker that blocks stops the pan; a drag widget never scrolls the edges.
    const auto highlight = Make<CHierarchyObject>("CHierarchyObject", "Highlight");
    scene->AddZoomBlocker(highlight);
    // Adding the same blocker again is accepted.
    scene->AddZoomBlocker(highlight);
    guard.blockersBlock = true;
    scene->OnGestureBegan(nullptr, Drag(kGestureBegan, {}));
    scene->OnGestureChanged(nullptr, Drag(kGestureChanged, {100.0f, 0.0f}));
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {256.0f, 192.0f}));
    guard.blockersBlock = false;
    const auto item = Make<CHierarchyObject>("CHierarchyObject", "Item");
    SDragGestureEventInfo nearEdge = Drag(kGestureChanged, {});
    // Four units from the right edge of 1024, well within the right band.
    nearEdge.position = {1020.0f, 400.0f};
    scene->OnGestureChanged(item, nearEdge);
    EXPECT_EQ(scene->GetEdgeScrollDirection(), kEdgeScrollRight);
    // The widget is recognised by name, so this has to be the name given to the item above. The
    // right scroll set before is then taken back.
    guard.dragWidgetName = "Item";
    scene->OnGestureChanged(item, nearEdge);
    EXPECT_EQ(scene->GetEdgeScrollDirection(), kEdgeScrollNone);
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {256.0f, 192.0f}));
    guard.dragWidgetName.clear();

    // While a registered follower follows the pointer, the drag leaves the edge scrolling it
    // feeds alone, also at the drag's end; once it stops following, the drag scrolls again.
    struct Follower : CHierarchyObject, IPointerFollower {
        // Can be switched while the follower stays registered, because the scene asks for the
        // present state.
        bool following = true;
        bool IsFollowingCursor() const override { return following; }
    };
    const auto follower = std::make_shared<Follower>();
    scene->AddPointerFollower(follower);
    scene->AddPointerFollower(follower);
    // Up is not what the item's position would give, so a drag that interfered would turn it to
    // right, or to none at its end.
    scene->SetEdgeScroll(kEdgeScrollUp, 0.5f);
    scene->OnGestureChanged(item, nearEdge);
    EXPECT_EQ(scene->GetEdgeScrollDirection(), kEdgeScrollUp);
    scene->OnGestureBegan(item, Drag(kGestureBegan, {}));
    scene->OnGestureEnded(item, Drag(kGestureEnded, {}));
    EXPECT_EQ(scene->GetEdgeScrollDirection(), kEdgeScrollUp);
    follower->following = false;
    scene->OnGestureBegan(item, Drag(kGestureBegan, {}));
    scene->OnGestureChanged(item, nearEdge);
    // The follower is still registered but no longer follows, which is enough for the drag to set
    // the direction again.
    EXPECT_EQ(scene->GetEdgeScrollDirection(), kEdgeScrollRight);
    // Removed (or gone), it is asked no more.
    follower->following = true;
    // One removal is enough although the follower was added twice, so the second registration left
    // no second entry.
    scene->RemovePointerFollower(follower);
    EXPECT_FALSE(scene->IsPointerFollowed());
    scene->AddPointerFollower(follower);
    // The follower was still set to following, so the earlier false answer came from the removal
    // and not from its state.
    EXPECT_TRUE(scene->IsPointerFollowed());
}

TEST_F(SceneCameraTest, AGrabPansOnlyWhileTheHeldItemDrags) {
    const auto scene = MakeMovableScene();
    SceneGuardDouble guard;
    const auto item = Make<CHierarchyObject>("CHierarchyObject", "Item");
    SGrabGestureEventInfo grab;
    grab.kind = kGestureGrab;
    grab.state = kGestureBegan;
    scene->OnGestureBegan(item, grab);
    // A grab starts the same drag state as a drag gesture, even when it begins on an object.
    ASSERT_TRUE(scene->IsDragActive());
    grab.state = kGestureChanged;
    // Far enough to pan by 50 units, so an unmoved camera shows that the translation was not used.
    grab.translation = {100.0f, 0.0f};
    grab.position = {512.0f, 384.0f};
    // Grabbing an object in the middle of the screen scrolls nothing and keeps the camera.
    scene->OnGestureChanged(item, grab);
    EXPECT_EQ(scene->GetEdgeScrollDirection(), kEdgeScrollNone);
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {256.0f, 192.0f}));
    // While the held item drags, the grab carries no object and pans.
    guard.itemDragged = true;
    // The same event is sent again, and the guard alone has changed. The camera now moves by 100 /
    // 2, from 256 to 206.
    scene->OnGestureChanged(item, grab);
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {206.0f, 192.0f}));
    grab.state = kGestureEnded;
    scene->OnGestureEnded(item, grab);
    EXPECT_FALSE(scene->IsDragActive());
}

TEST_F(SceneCameraTest, AWideSceneFitsItsRuntimeRectangleToTheGameAspect) {
    const auto owner = MakeSceneOwner();
    owner->Own(*hierarchy);
    owner->native = vec2{1366.0f, 768.0f};
    owner->game = vec2{1024.0f, 768.0f};
    const auto scene = MakeScene<CWideScene2D>("CWideScene2D");
    // Called after the owner's sizes are set, as the fitted rectangle is worked out from them at
    // this point.
    scene->FitRuntimeZoomOptions();
    // At run time the fitted rectangle is the default: 4:3 out of the middle, whole pixels.
    const rect fitted = scene->GetDefaultZoomOptions().visible;
    // At 768 high a 4:3 rectangle is 1024 wide. Of the 1366 available 342 are left over, half on
    // each side, so it runs from 171 to 1195.
    EXPECT_EQ(fitted.left, 171.0f);
    EXPECT_EQ(fitted.right, 1195.0f);
    EXPECT_EQ(fitted.top, 0.0f);
    EXPECT_EQ(fitted.bottom, 768.0f);
    scene->Unzoom(0.0f);
    // Unzoom goes to the fitted rectangle, so the camera starts at 171 and not at the scene's left
    // edge.
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {171.0f, 0.0f}));
    // An aspect narrower than 4:3 still gives 4:3; the authored rectangle serves in the editor.
    owner->game = vec2{800.0f, 800.0f};
    // The rectangle does not follow the owner by itself and has to be fitted again. The aspect of
    // 1 is raised to 4:3, which gives 1024 again.
    scene->FitRuntimeZoomOptions();
    EXPECT_EQ(RectWidth(scene->GetDefaultZoomOptions().visible), 1024.0f);
    scene->SetUseAuthoredOptions(true);
    // The authored rectangle is kept beside the fitted one, so switching back gives the full 1366.
    EXPECT_EQ(RectWidth(scene->GetDefaultZoomOptions().visible), 1366.0f);
}

TEST_F(SceneCameraTest, ShowPointsWidensTheCameraToTakeThemInWithAMargin) {
    const auto scene = MakeMovableScene();
    // The camera (256, 192)-(768, 576) joins the point's box grown by 128, (772, 172)-(1028, 428),
    // grows to 4:3 about its centre and is kept inside the visible rectangle.
    scene->ShowPoint({900.0f, 300.0f}, 0.0f);
    // The union runs from (256, 172) to (1028, 576), 772 by 404. Its right side is 4 past the
    // edge, so the camera moves left by 4, to 252.
    const rect area = scene->GetCameraRect();
    EXPECT_TRUE(Near(area.left, 252.0f) && Near(area.right, 1024.0f)) << area.left << ", " << area.right;
    // At 4:3 a width of 772 needs a height of 579. The missing 175 are split evenly, which puts
    // the top at 172 - 87.5 = 84.5.
    EXPECT_TRUE(Near(RectHeight(area), 772.0f * 0.75f, 0.01f));
    EXPECT_TRUE(Near(area.top, 172.0f - (579.0f - 404.0f) * 0.5f, 0.01f));
    // Two points, over a second: the union reaches past the left edge, so the camera stops at it.
    scene->MoveCameraTo({256.0f, 192.0f}, {512.0f, 384.0f}, 0.0f);
    scene->ShowPoints({100.0f, 100.0f}, {200.0f, 150.0f}, 1.0f);
    EXPECT_TRUE(scene->IsCameraAnimating());
    // One update covers the whole second, so the move is complete when the values are read.
    scene->Update(1.0f);
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {0.0f, 0.0f}));
    // The points' box with its margin starts at (-28, -28), and joined with the camera it ends at
    // (768, 576): 796 by 604. That is slightly narrower than 4:3, so the height stays and the
    // width grows to about 805.
    EXPECT_TRUE(Near(scene->GetCameraSize().y, 604.0f, 0.01f));
    EXPECT_TRUE(Near(scene->GetCameraSize().x, 604.0f * 4.0f / 3.0f, 0.01f));
}

TEST_F(SceneCameraTest, ZoomingMovesKeepThePointAndUnzoomCentres) {
    const auto scene = MakeMovableScene();
    rect area;
    // The result goes into the last argument, and the camera is not needed to move for it. At zoom
    // 2 the area is 512 wide, and about x = 512 that starts at 256.
    scene->ComputeZoomRect({512.0f, 384.0f}, {2.0f, 2.0f}, true, area);
    EXPECT_TRUE(Near(area.left, 512.0f - 0.5f * 512.0f) && Near(RectWidth(area), 512.0f));
    scene->ZoomAtPoint({400.0f, 300.0f}, 0.0f, {4.0f, 4.0f}, true);
    EXPECT_TRUE(Near(scene->GetCameraSize(), {256.0f, 192.0f}));
    scene->Unzoom(0.0f);
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {0.0f, 0.0f}));
    // Unzoom goes back to the whole visible rectangle from any zoom, so the next step starts from
    // a known view.
    EXPECT_TRUE(Near(scene->GetCameraSize(), {1024.0f, 768.0f}));
    scene->ZoomToMaxAt({1000.0f, 10.0f}, 0.0f);
    EXPECT_TRUE(Near(scene->GetCameraSize(), {256.0f, 192.0f}));
    // The point is near the top right corner, so a camera of 256 by 192 around it would leave the
    // scene. It stops at 1024 - 256 = 768 and at 0.
    EXPECT_TRUE(Near(scene->GetCameraPosition(), {768.0f, 0.0f}));

    // The override replaces the visible rectangle until cleared.
    scene->SetVisibleRectOverride({100.0f, 100.0f, 500.0f, 400.0f}, 0.0f);
    EXPECT_TRUE(Near(scene->GetZoomOptions().visible.left, 100.0f));
    // While the override is in force the options refuse deformation, along with using the other
    // rectangle.
    EXPECT_FALSE(scene->GetZoomOptions().allowDeformation);
    scene->ClearVisibleRectOverride(0.0f, true);
    // Clearing brings the authored rectangle back, and the camera returns to the full view with
    // it.
    EXPECT_TRUE(Near(scene->GetCameraSize(), {1024.0f, 768.0f}));
}

} // namespace
} // namespace scene_camera
} // namespace Velto::Test
