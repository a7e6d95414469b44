/*
 * Keeps a camera rectangle in scene units, cameraPosition_ as its top left corner and cameraSize_
 * as its extent, and maps it onto the reference size of the screen. Zooms, drags, pinches and edge
 * scrolling compute a wanted rectangle, mostly pass it through ClampCameraRect, and hand it to
 * MoveCameraTo, which jumps or starts an animation. Update advances the animation and the edge
 * scroll and then rebuilds the dirty matrix; Render queues the graphics scene for its targets. The
 * limits come from GetZoomOptions, so an override or zooming rectangle must be in place before the
 * camera is moved by it.
 */
#include "scene/base_scene_2d.h"

#include "core/device_type_info_interface.h"
#include "core/kyve_interface.h"
#include "core/value_text.h"
#include "gfx/render_targets.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_owner.h"
#include "hierarchy/render_window.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "io/load_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/pointer_follower.h"
#include "scene/scene_guard_hook.h"
#include "scene/scene_math.h"
#include "scene/zooming_rectangle.h"

#include <algorithm>
#include <cstring>

namespace Velto {

VELTO_RTTI_CLASS(CBaseScene2D, CHierarchyObject, "CBaseScene2D", 0);

namespace {

// Lower bound of the width to height ratio that ClampCameraRect imposes while deformation is off:
// a portrait reference of 768 x 1024 has 0.75, but the camera still gets 4:3.
constexpr float kMinimumAspect = 1.3333334f;

// The one render texture every scene shares; dropped with the engine core,
// whose device made it.
std::shared_ptr<IGfxRenderTexture>& RenderTextureSlot() {
    static std::shared_ptr<IGfxRenderTexture> texture;
    return texture;
}

// The returned pointer is borrowed from the object in outHolder, so the caller keeps the holder in
// scope for as long as it uses the owner. Null when there is no owner or it lacks the interface.
IHierarchyOwner* OwnerOf(const CHierarchyObject& object, std::shared_ptr<CHierarchyObject>& outHolder) {
    outHolder = object.GetHierarchyOwner();
    return AsHierarchyOwner(outHolder.get());
}

// A missing or unparsable value gives 1.0.
float DeviceFactor(const IDeviceTypeInfo& device, const char* prefix, std::int32_t sceneType) {
    const std::string key = std::string(prefix) + SceneTypeText(sceneType) + ")";
    const char* text = device.GetValue(key.c_str());
    // strchr also finds the terminating zero of the set, so an empty text would pass the first
    // character test; the last condition turns it away.
    if (text == nullptr || std::strchr("+-.0123456789", text[0]) == nullptr || text[0] == '\0')
        return 1.0f;
    float value = 1.0f;
    return TryParseFloat(text, std::strlen(text), value) ? value : 1.0f;
}

// Null when the core, its input or the input manager is absent; callers test the result before
// they register or unregister.
std::shared_ptr<IWidgetsInputManager> GestureDispatcher() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

} // namespace

CBaseScene2D::CBaseScene2D() = default;

CBaseScene2D::~CBaseScene2D() = default;

bool CBaseScene2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBaseScene2D;
    bool ok = true;
    // Flags are applied to the field that AddField returns, not to the one passed in, which has
    // been moved away.
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags) {
        std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
        if (flags != 0)
            added = ApplyFieldFlags(added, flags);
        // One failure keeps the result false to the end, yet the remaining fields are still added.
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("Atlas");
    add(CreateIntField("Atlas", "Scene Type", VELTO_FIELD_OFFSET(C, sceneType_)), kFieldFlag40);
    add(CreateIntField("Atlas", "Texture Downscale Policy", VELTO_FIELD_OFFSET(C, textureDownscalePolicy_)),
        kFieldFlag40);
    CClassTypeInfo::BeginGroup("");
    add(CreateStringField("", "Render Texture Name", VELTO_FIELD_OFFSET(C, renderTextureName_)), 0);
    add(CreateIntField("", "Render Texture Downscale", VELTO_FIELD_OFFSET(C, renderTextureDownscale_)),
        kFieldFlagReported);
    add(CreateReferenceField<CZoomingRectangle>("", "ExternalZoomingRectangle",
                                                VELTO_FIELD_OFFSET(C, externalZoomingRectangle_)),
        kFieldFlagReported);
    return ok;
}

// The project's values.

vec2 CBaseScene2D::GetNativeResolution() const {
    std::shared_ptr<CHierarchyObject> holder;
    // This default stands when the scene has no owner; otherwise the owner is handed the variable
    // to fill in.
    vec2 size{1024.0f, 768.0f};
    if (IHierarchyOwner* owner = OwnerOf(*this, holder))
        owner->GetSceneNativeResolution(size);
    return size;
}

vec2 CBaseScene2D::GetGameResolution() const {
    std::shared_ptr<CHierarchyObject> holder;
    // Starts from the reference size, so without an owner the edge scroll bands are measured on
    // the same size as the screen conversions.
    vec2 size = GetReferenceSize();
    if (IHierarchyOwner* owner = OwnerOf(*this, holder))
        owner->GetSceneGameResolution(size);
    return size;
}

float CBaseScene2D::GetScrollSpeed() const {
    std::shared_ptr<CHierarchyObject> holder;
    float speed = 300.0f;
    if (IHierarchyOwner* owner = OwnerOf(*this, holder))
        owner->GetSceneScrollSpeed(speed);
    return speed;
}

bool CBaseScene2D::IsOwnerDialogOpen() const {
    std::shared_ptr<CHierarchyObject> holder;
    IHierarchyOwner* owner = OwnerOf(*this, holder);
    return owner != nullptr && owner->IsOwnerDialogOpen();
}

bool CBaseScene2D::IsEditHierarchy() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// Sizes and conversions.

vec2 CBaseScene2D::GetSceneSize() const { return GetNativeResolution(); }

rect CBaseScene2D::GetSceneRect() const { return MakeRect({0.0f, 0.0f}, GetSceneSize()); }

// The screen size by which the conversions between screen and scene divide. An owner's resolution
// counts only when both sides are positive, which keeps zero out of those divisions; otherwise the
// scene's own size stands in.
vec2 CBaseScene2D::GetReferenceSize() const {
    std::shared_ptr<CHierarchyObject> holder;
    if (IHierarchyOwner* owner = OwnerOf(*this, holder)) {
        vec2 size;
        if (owner->GetSceneScreenResolution(size) && size.x > 0.0f && size.y > 0.0f)
            return size;
    }
    return GetSceneSize();
}

vec2 CBaseScene2D::ScreenToLocal(const vec2& p) const { return GetScreenMapping().ToLocal(p); }

vec2 CBaseScene2D::LocalToScreen(const vec2& p) const { return GetScreenMapping().ToScreen(p); }

// For distances, not points: the camera position plays no part. With a reference of 1024 x 768 and
// a camera of 512 x 384, a move of 100 screen units is 50 scene units.
vec2 CBaseScene2D::ScreenToLocalVector(const vec2& v) const {
    const vec2 reference = GetReferenceSize();
    return {v.x / reference.x * cameraSize_.x, v.y / reference.y * cameraSize_.y};
}

vec2 CBaseScene2D::LocalToScreenVector(const vec2& v) const {
    const vec2 reference = GetReferenceSize();
    return {v.x / cameraSize_.x * reference.x, v.y / cameraSize_.y * reference.y};
}

// Measured against the reference size, whereas the zoom methods below measure theirs against the
// visible rectangle. A 512 wide camera on a 1024 wide reference gives 2.
vec2 CBaseScene2D::GetZoom() const {
    const vec2 reference = GetReferenceSize();
    return {reference.x / cameraSize_.x, reference.y / cameraSize_.y};
}

// Changes the size only, so the top left corner stays in place and the view grows or shrinks to
// the right and downwards. It applies no limits, and both factors must be nonzero.
void CBaseScene2D::SetZoom(const vec2& zoom) {
    const vec2 reference = GetReferenceSize();
    SetCameraSize({reference.x / zoom.x, reference.y / zoom.y});
}

bool CBaseScene2D::ContainsScreenPoint(const vec2& point) const {
    return GetCameraRect().Contains(ScreenToLocal(point));
}

// How many times the camera fits into the visible rectangle on either axis; 1 means that the whole
// side is shown.
vec2 CBaseScene2D::GetVisibleRectScale() const {
    const rect visible = GetZoomOptions().visible;
    return {RectWidth(visible) / cameraSize_.x, RectHeight(visible) / cameraSize_.y};
}

// The camera.

void CBaseScene2D::MarkCameraChanged() {
    // One note per rebuild, however often the camera moves meanwhile: no object can have
    // read the camera since the first. The objects are not marked; they compare notes.
    if (transformDirty_)
        return;
    // UpdateTransform clears this flag, and only then can the next camera change send a new note.
    transformDirty_ = true;
    CHierarchyObject2D::NoteCameraMoved();
}

void CBaseScene2D::SetCameraPosition(const vec2& position) {
    // An unchanged value leaves the matrix valid and sends no note to the objects.
    if (Vec2Equals(position, cameraPosition_))
        return;
    cameraPosition_ = position;
    MarkCameraChanged();
}

void CBaseScene2D::SetCameraSize(const vec2& size) {
    if (Vec2Equals(size, cameraSize_))
        return;
    cameraSize_ = size;
    MarkCameraChanged();
}

// Zero or negative seconds jump at once and cancel a running animation. Otherwise the move starts
// from where the camera is now, so a call in the middle of an animation redirects it without a
// jump. While it runs, PassesUserGuards refuses the player's drags and zooms.
bool CBaseScene2D::MoveCameraTo(const vec2& position, const vec2& size, float seconds) {
    if (seconds <= 0.0f) {
        cameraAnimating_ = false;
        SetCameraPosition(position);
        SetCameraSize(size);
        return true;
    }
    cameraAnimating_ = true;
    animationDuration_ = seconds;
    animationElapsed_ = 0.0f;
    startPosition_ = cameraPosition_;
    startSize_ = cameraSize_;
    targetPosition_ = position;
    targetSize_ = size;
    return true;
}

void CBaseScene2D::UpdateCameraAnimation(float seconds) {
    if (!cameraAnimating_)
        return;
    animationElapsed_ += seconds;
    // The guard avoids a division by zero and makes a move without duration end in this step.
    float t = animationDuration_ > 0.0f ? animationElapsed_ / animationDuration_ : 1.0f;
    if (t >= 1.0f) {
        t = 1.0f;
        cameraAnimating_ = false;
    }
    // The control points make Catmull-Rom the smooth step 3t^2 - 2t^3.
    vec2 position = CatmullRomVec2(targetPosition_, startPosition_, targetPosition_, startPosition_, t);
    // Position and size share one weight. A quarter of the way through, t = 0.25 gives 3 * 0.0625
    // - 2 * 0.015625 = 0.15625, so the move starts slowly.
    vec2 size = CatmullRomVec2(targetSize_, startSize_, targetSize_, startSize_, t);
    // The exact comparison works because t was set to 1 above. Writing the targets themselves
    // keeps rounding in the curve from leaving the camera slightly off.
    if (t == 1.0f) {
        position = targetPosition_;
        size = targetSize_;
    }
    cameraPosition_ = position;
    cameraSize_ = size;
    MarkCameraChanged();
}

// Const because GetWorldMatrix rebuilds on demand. The translation removes the camera corner and
// the scale is reference over camera size, the same factor that GetZoom returns: 2 for a camera of
// 512 x 384 on 1024 x 768.
void CBaseScene2D::UpdateTransform() const {
    const vec2 reference = GetReferenceSize();
    transform_ = Matrix4::Multiply(Matrix4::MakeTranslation({-cameraPosition_.x, -cameraPosition_.y, 0.0f}),
                                   Matrix4::MakeScale(reference.x / cameraSize_.x, reference.y / cameraSize_.y, 1.0f));
    transformDirty_ = false;
}

Matrix4 CBaseScene2D::GetWorldMatrix() const {
    // A caller that asks between a camera change and the next Update still gets the current
    // matrix.
    if (transformDirty_)
        UpdateTransform();
    return transform_;
}

// The anchor of one half makes the clamp take or add size equally on both sides, so the centre
// holds unless the rectangle then has to be pushed back inside.
void CBaseScene2D::ZoomToRect(const rect& area, float seconds, bool clamp) {
    rect target = area;
    if (clamp)
        ClampCameraRect(target, {0.5f, 0.5f});
    MoveCameraTo({target.left, target.top}, {RectWidth(target), RectHeight(target)}, seconds);
}

// Puts the given scene point in the middle of the view. The zoom divides the visible rectangle:
// with 2048 x 1536 visible, a zoom of 2 and a centre of (1000, 800), the camera becomes 1024 x 768
// with its corner at (488, 416). Both zoom factors must be nonzero.
void CBaseScene2D::ZoomAroundPoint(const vec2& centre, float seconds, const vec2& zoom, bool clamp) {
    const rect visible = GetZoomOptions().visible;
    const vec2 size{RectWidth(visible) / zoom.x, RectHeight(visible) / zoom.y};
    rect target = NormalizeRect(
        {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, centre.x + size.x * 0.5f, centre.y + size.y * 0.5f});
    ZoomToRect(target, seconds, clamp);
}

void CBaseScene2D::ZoomToMaxAt(const vec2& centre, float seconds) {
    ZoomAroundPoint(centre, seconds, GetMaxZoomFactor(), true);
}

// Keeps the point at the same relative place in the view instead of centring it. With a camera of
// 1000 x 500 at the origin and the same area visible, the point (250, 100) lies at (0.25, 0.2); a
// zoom of 2 gives 500 x 250 with the corner at (125, 50), where the point again lies at (0.25,
// 0.2).
void CBaseScene2D::ComputeZoomRect(const vec2& p, const vec2& zoom, bool clamp, rect& outRect) const {
    const rect visible = GetZoomOptions().visible;
    const vec2 size{RectWidth(visible) / zoom.x, RectHeight(visible) / zoom.y};
    const vec2 relative{(p.x - cameraPosition_.x) / cameraSize_.x, (p.y - cameraPosition_.y) / cameraSize_.y};
    const float left = p.x - relative.x * size.x;
    const float top = p.y - relative.y * size.y;
    outRect = NormalizeRect({left, top, left + size.x, top + size.y});
    // The same relative place serves as the anchor, so a size correction also turns about the
    // point.
    if (clamp)
        ClampCameraRect(outRect, relative);
}

void CBaseScene2D::ZoomAtPoint(const vec2& point, float seconds, const vec2& zoom, bool clamp) {
    rect target;
    ComputeZoomRect(point, zoom, clamp, target);
    MoveCameraTo({target.left, target.top}, {RectWidth(target), RectHeight(target)}, seconds);
}

// Zoom 1 asks for the whole visible rectangle, centred at the start alignment; the clamp then
// brings it back inside. An alignment of (0, 0.5) on a rectangle of 2000 x 768 at the origin
// centres on (0, 384), which the clamp moves to the left end.
void CBaseScene2D::Unzoom(float seconds) {
    const SceneZoomOptions options = GetZoomOptions();
    const rect& v = options.visible;
    const vec2 centre{v.left + options.startPositionAlign.x * RectWidth(v),
                      v.top + options.startPositionAlign.y * RectHeight(v)};
    ZoomAroundPoint(centre, seconds, vec2{1.0f, 1.0f}, true);
}

// Takes scene coordinates, unlike EnsureVisibleBoth. The margin is a sixth of the native height,
// 128 for 768, so one point passed twice still yields a box of 256 x 256.
void CBaseScene2D::ShowPoints(const vec2& first, const vec2& second, float seconds) {
    const float margin = GetNativeResolution().y / 6.0f;
    const rect box = NormalizeRect({first.x, first.y, second.x, second.y});
    const rect target{box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
    // The union with the present view widens it to take in the points rather than moving away from
    // what is shown.
    rect area = RectUnion(GetCameraRect(), target);
    // The box is fitted to the camera's present ratio, so both axes keep the same relative scale.
    FitRectToAspect(area, cameraSize_.x / cameraSize_.y, true);
    ClampCameraRect(area, {0.5f, 0.5f});
    MoveCameraTo({area.left, area.top}, {RectWidth(area), RectHeight(area)}, seconds);
}

void CBaseScene2D::ShowPoint(const vec2& point, float seconds) { ShowPoints(point, point, seconds); }

// Takes screen coordinates and moves the camera only as far as needed, or not at all when both
// points and their margin are already in view.
void CBaseScene2D::EnsureVisibleBoth(const vec2& first, const vec2& second, float seconds) {
    const vec2 a = ScreenToLocal(first);
    const vec2 b = ScreenToLocal(second);
    // The reference height cancels out in the conversion, which leaves a sixth of the camera
    // height: 64 for a camera 384 high, whatever the screen size.
    const float margin = ScreenToLocalVector({0.0f, GetReferenceSize().y / 6.0f}).y;
    const rect box = NormalizeRect({a.x, a.y, b.x, b.y});
    // The margin reaches no further than the scene: beyond its edges there is nothing to show,
    // and a point by the edge would otherwise pull the camera off the scene.
    const rect scene = GetZoomOptions().visible;
    // With a margin of 64 and the scene starting at 0, a box at 20 would reach to -44 and is cut
    // to 0. A box at -10, already outside, gets no margin on that side but is kept whole.
    const rect wanted{std::max(box.left - margin, std::min(scene.left, box.left)),
                      std::max(box.top - margin, std::min(scene.top, box.top)),
                      std::min(box.right + margin, std::max(scene.right, box.right)),
                      std::min(box.bottom + margin, std::max(scene.bottom, box.bottom))};
    const rect camera = GetCameraRect();
    // Nothing is touched here, so an animation that is under way goes on.
    if (wanted.left >= camera.left && wanted.top >= camera.top && wanted.right <= camera.right &&
        wanted.bottom <= camera.bottom)
        return;
    rect area = camera;
    // The view grows only when the wanted box cannot fit into it; otherwise the camera keeps its
    // size and just pans.
    if (RectWidth(wanted) > RectWidth(camera) || RectHeight(wanted) > RectHeight(camera)) {
        area = RectUnion(camera, wanted);
        FitRectToAspect(area, cameraSize_.x / cameraSize_.y, true);
    }
    // The least pan that brings the wanted box inside.
    float dx = 0.0f;
    float dy = 0.0f;
    // If the wanted box ends at 1100 and the view at 1024, dx becomes 76. The left and top sides
    // are tested first and win should both sides stick out.
    if (wanted.left < area.left)
        dx = wanted.left - area.left;
    else if (wanted.right > area.right)
        dx = wanted.right - area.right;
    if (wanted.top < area.top)
        dy = wanted.top - area.top;
    else if (wanted.bottom > area.bottom)
        dy = wanted.bottom - area.bottom;
    area = {area.left + dx, area.top + dy, area.right + dx, area.bottom + dy};
    // Not clamped: ClampCameraRect could resize or shift the view and push the wanted box out of
    // it again.
    ZoomToRect(area, seconds, false);
}

std::shared_ptr<CZoomingRectangle> CBaseScene2D::GetZoomingRectangle() const {
    return externalZoomingRectangle_.Lock();
}

void CBaseScene2D::SetZoomingRectangle(const std::shared_ptr<CZoomingRectangle>& rectangle, float seconds) {
    externalZoomingRectangle_ = rectangle;
    if (!rectangle)
        externalZoomingRectangle_ = reference_ptr<CZoomingRectangle>();
    // During an override the rectangle is only stored. It takes effect once
    // ClearVisibleRectOverride lets GetZoomOptions reach it.
    if (overrideActive_)
        return;
    ZoomToRect(GetZoomOptions().visible, seconds, true);
}

// Starts from the default options, so the zoom limits and permissions of a zooming rectangle do
// not carry over. The flag and the options are set before the zoom because the clamp reads them
// through GetZoomOptions. A second call replaces the area.
void CBaseScene2D::SetVisibleRectOverride(const rect& area, float seconds) {
    overrideActive_ = true;
    overrideZoomOptions_ = GetDefaultZoomOptions();
    overrideZoomOptions_.visible = area;
    overrideZoomOptions_.allowDeformation = false;
    ZoomToRect(area, seconds, true);
}

// Without the move the camera stays where it is, and the restored limits first show at the next
// clamped move.
void CBaseScene2D::ClearVisibleRectOverride(float seconds, bool move) {
    overrideActive_ = false;
    if (move)
        ZoomToRect(GetZoomOptions().visible, seconds, true);
}

// Entries are weak, so a follower's lifetime is not extended. Dead entries are dropped here, and
// adding the same object twice keeps one entry.
void CBaseScene2D::AddPointerFollower(const std::shared_ptr<CHierarchyObject>& follower) {
    if (!follower)
        return;
    std::erase_if(pointerFollowers_, [](const std::weak_ptr<CHierarchyObject>& entry) { return entry.expired(); });
    for (const auto& entry : pointerFollowers_)
        if (entry.lock() == follower)
            return;
    pointerFollowers_.push_back(follower);
}

void CBaseScene2D::RemovePointerFollower(const std::shared_ptr<CHierarchyObject>& follower) {
    std::erase_if(pointerFollowers_, [&](const std::weak_ptr<CHierarchyObject>& entry) {
        const std::shared_ptr<CHierarchyObject> held = entry.lock();
        return !held || held == follower;
    });
}

// Being listed is not enough: the object must be alive, implement IPointerFollower and be
// following the cursor at this moment.
bool CBaseScene2D::IsPointerFollowed() const {
    for (const auto& entry : pointerFollowers_)
        if (const std::shared_ptr<CHierarchyObject> held = entry.lock())
            if (const auto* follower = dynamic_cast<const IPointerFollower*>(held.get());
                follower != nullptr && follower->IsFollowingCursor())
                return true;
    return false;
}

void CBaseScene2D::AddZoomBlocker(const std::shared_ptr<CHierarchyObject>& blocker) {
    // An expired entry locks to null and would compare equal to a null blocker, so null is turned
    // away first.
    if (!blocker)
        return;
    for (const auto& entry : zoomBlockers_)
        if (entry.lock() == blocker)
            return;
    zoomBlockers_.push_back(blocker);
}

// The override wins over the zooming rectangle, and that over the defaults. A rectangle that has
// been destroyed fails to lock and falls through to the defaults.
SceneZoomOptions CBaseScene2D::GetZoomOptions() const {
    if (overrideActive_)
        return overrideZoomOptions_;
    if (const std::shared_ptr<CZoomingRectangle> rectangle = externalZoomingRectangle_.Lock())
        return rectangle->GetZoomOptions();
    return GetDefaultZoomOptions();
}

SceneZoomOptions CBaseScene2D::GetDefaultZoomOptions() const {
    static const SceneZoomOptions defaults;
    return defaults;
}

bool CBaseScene2D::IsDeformationAllowed() const { return GetZoomOptions().allowDeformation; }

// Only a maxZoom of 1 selects the factor in the options; any other value defers to the device or
// the load information.
float CBaseScene2D::GetMaxZoomFactor() const {
    const SceneZoomOptions options = GetZoomOptions();
    return options.maxZoom == 1 ? options.maxZoomFactor : GetDeviceMaxZoomFactor();
}

// Brings a wanted camera rectangle within the limits: first its ratio, then its size, then its
// place. The anchor is the fraction of the rectangle that should hold still while the size
// changes, (0.5, 0.5) for the centre.
void CBaseScene2D::ClampCameraRect(rect& area, const vec2& anchor) const {
    const float m = GetMaxZoomFactor();
    const rect v = GetZoomOptions().visible;
    const float w = RectWidth(v);
    const float h = RectHeight(v);
    if (!IsDeformationAllowed()) {
        const vec2 scene = GetSceneSize();
        const vec2 reference = GetReferenceSize();
        // The narrower of scene and reference sets the ratio, with 4:3 as the floor. A scene of
        // 2048 x 768 on a reference of 1920 x 1080 gives the smaller 1.78 rather than 2.67.
        const float a = std::max(std::min(scene.x / scene.y, reference.x / reference.y), kMinimumAspect);
        FitRectToAspect(area, a, false, anchor);
    }
    // Remembered because the two axes are fitted separately below and may come out with another
    // ratio, which the last FitRectToAspect restores.
    const float ratio = RectWidth(area) / RectHeight(area);
    // Keeps an extent between size / m and size. A positive d shrinks and a negative one grows.
    // For size 1000, m 2 and the span 100 to 400, d is 300 - 500 = -200, and the anchor 0.5 gives
    // 0 to 500 about the same centre.
    const auto fit = [m](float& near, float& far, float size, float anchorAt) {
        const float extent = far - near;
        float d = 0.0f;
        if (extent > size)
            d = extent - size;
        else if (extent < size / m)
            d = extent - size / m;
        near += anchorAt * d;
        far -= (1.0f - anchorAt) * d;
    };
    fit(area.left, area.right, w, anchor.x);
    fit(area.top, area.bottom, h, anchor.y);
    FitRectToAspect(area, ratio, false, anchor);
    // Moves both edges by the same amount, so the size settled above is kept while the view is
    // pushed back inside.
    if (v.left > area.left) {
        const float shift = v.left - area.left;
        area.left += shift;
        area.right += shift;
    } else if (v.right < area.right) {
        const float shift = area.right - v.right;
        area.left -= shift;
        area.right -= shift;
    }
    if (v.top > area.top) {
        const float shift = v.top - area.top;
        area.top += shift;
        area.bottom += shift;
    } else if (v.bottom < area.bottom) {
        const float shift = area.bottom - v.bottom;
        area.top -= shift;
        area.bottom -= shift;
    }
}

// The player's moves.

bool CBaseScene2D::PassesUserGuards() const {
    // Guards common to dragging and zooming. A missing hook blocks nothing, but a blocked zoom or
    // a running camera animation refuses in either case.
    ISceneGuardHook* guard = GetSceneGuardHook();
    if (guard != nullptr && guard->IsZoomSceneOpen(*this))
        return false;
    if (zoomBlocked_ || cameraAnimating_)
        return false;
    return true;
}

bool CBaseScene2D::CanUserDrag() const {
    const SceneZoomOptions options = GetZoomOptions();
    // With the view practically as large as the visible area there is nowhere to drag to. The test
    // compares squared lengths, so 0.25 means half a scene unit: differences of 0.3 and 0.3 sum to
    // 0.18 and refuse the drag.
    const float dw = RectWidth(options.visible) - cameraSize_.x;
    const float dh = RectHeight(options.visible) - cameraSize_.y;
    if (dw * dw + dh * dh <= 0.25f)
        return false;
    if (!PassesUserGuards() || !options.allowUserDragging)
        return false;
    if (IsOwnerDialogOpen())
        return false;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->GetOpenDialogCount() != 0)
        return false;
    ISceneGuardHook* guard = GetSceneGuardHook();
    return guard == nullptr || (!guard->IsHiddenObjectInstanceBlocking(*this) && !guard->IsDiaryShown());
}

bool CBaseScene2D::CanUserZoom() const {
    // With a limit of 1 the view cannot get smaller than the visible rectangle, so there is
    // nothing to zoom.
    if (GetMaxZoomFactor() <= 1.0f)
        return false;
    if (!PassesUserGuards() || !GetZoomOptions().allowUserZooming)
        return false;
    if (IsOwnerDialogOpen())
        return false;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->GetOpenDialogCount() != 0)
        return false;
    ISceneGuardHook* guard = GetSceneGuardHook();
    return guard == nullptr || (!guard->IsHiddenObjectInstanceBlocking(*this) && !guard->IsDiaryShown());
}

// Two behaviours in one: with an object under the gesture the view scrolls when the pointer nears
// a screen edge, and without one the drag pans the camera directly. A live blocker that the hook
// confirms stops both.
void CBaseScene2D::DragUpdate(const std::shared_ptr<CHierarchyObject>& object, const SGestureEventInfo& event) {
    ISceneGuardHook* guard = GetSceneGuardHook();
    if (guard != nullptr)
        for (const auto& entry : zoomBlockers_)
            if (const std::shared_ptr<CHierarchyObject> blocker = entry.lock())
                if (guard->IsBlockingZoom(*blocker))
                    return;
    if (object) {
        // A follower of the pointer feeds the edge scrolling itself.
        if (IsPointerFollowed())
            return;
        // Such a widget must not scroll the scene, so a scroll left from an earlier event is
        // switched off too.
        if (guard != nullptr && guard->IsDragWidget(*object)) {
            SetEdgeScroll(kEdgeScrollNone, 0.0f);
            return;
        }
        // Our gesture records carry no extent: the box is the gesture's point.
        SetEdgeScrollFromPoint(event.position);
        return;
    }
    vec2 translation;
    if (event.kind == kGestureDrag)
        translation = static_cast<const SDragGestureEventInfo&>(event).translation;
    else if (event.kind == kGestureGrab)
        translation = static_cast<const SGrabGestureEventInfo&>(event).translation;
    // Negated so that the scene follows the finger: a drag to the right moves the camera left. The
    // result is added to the present position, so a translation counts as the step since the
    // previous event.
    const vec2 delta = ScreenToLocalVector({-translation.x, -translation.y});
    rect area = NormalizeRect({cameraPosition_.x + delta.x, cameraPosition_.y + delta.y,
                               cameraPosition_.x + delta.x + cameraSize_.x,
                               cameraPosition_.y + delta.y + cameraSize_.y});
    ClampCameraRect(area, {0.5f, 0.5f});
    MoveCameraTo({area.left, area.top}, {RectWidth(area), RectHeight(area)}, 0.0f);
}

// Picks a direction and a strength from the outer tenth of the game resolution. At a height of 768
// the band is 76.8, so y = 19.2 scrolls up with strength 0.75; the strength is 0 at the band's
// inner border, 1 at the screen edge and larger beyond it. Vertical bands are tested first, so a
// corner scrolls up or down.
void CBaseScene2D::SetEdgeScrollFromPoint(const vec2& p) {
    const vec2 g = GetGameResolution();
    const float bandX = 0.1f * g.x;
    const float bandY = 0.1f * g.y;
    if (p.y < bandY)
        SetEdgeScroll(kEdgeScrollUp, 1.0f - p.y / bandY);
    else if (p.y > 0.9f * g.y)
        SetEdgeScroll(kEdgeScrollDown, (p.y - 0.9f * g.y) / bandY);
    else if (p.x < bandX)
        SetEdgeScroll(kEdgeScrollLeft, 1.0f - p.x / bandX);
    else if (p.x > 0.9f * g.x)
        SetEdgeScroll(kEdgeScrollRight, (p.x - 0.9f * g.x) / bandX);
    else
        SetEdgeScroll(kEdgeScrollNone, 0.0f);
}

// Runs on every Update while a direction is set, even when the pointer rests. CanUserDrag is asked
// anew, so an opened dialog holds the scroll without clearing the direction.
void CBaseScene2D::UpdateEdgeScroll(float seconds) {
    if (edgeScrollDirection_ == kEdgeScrollNone || seconds == 0.0f || !CanUserDrag())
        return;
    // A speed of 300, strength 0.75 and a frame of 0.02 seconds make 4.5 scene units.
    const float step = GetScrollSpeed() * edgeScrollStrength_ * seconds;
    vec2 offset;
    switch (edgeScrollDirection_) {
    case kEdgeScrollUp:
        offset.y = -step;
        break;
    case kEdgeScrollDown:
        offset.y = step;
        break;
    case kEdgeScrollLeft:
        offset.x = -step;
        break;
    default:
        offset.x = step;
        break;
    }
    rect area = GetCameraRect();
    area.left += offset.x;
    area.right += offset.x;
    area.top += offset.y;
    area.bottom += offset.y;
    // The clamp stops the scroll at the scene's edge. Zero seconds matter: an animated move would
    // set cameraAnimating_ and make the next frame's CanUserDrag fail.
    ZoomToRect(area, 0.0f, true);
}

// Refused when an object lies under the gesture. Otherwise it records the camera and the pinch
// point as a fraction of the view, and PinchUpdate works from these two alone.
bool CBaseScene2D::BeginPinch(const std::shared_ptr<CHierarchyObject>& object, const SGestureEventInfo& event) {
    if (!CanUserZoom() || object)
        return false;
    pinchStartRect_ = NormalizeRect(GetCameraRect());
    const vec2 local = ScreenToLocal(event.position);
    pinchAnchor_ = {(local.x - cameraPosition_.x) / cameraSize_.x, (local.y - cameraPosition_.y) / cameraSize_.y};
    return true;
}

// Measures from the rectangle recorded at the start, so the scale is the total since then and
// rounding does not pile up. For a start of 400 wide at 400 and an anchor of 0.25 the fixed point
// is 500; scale 2 gives a width of 200 and a left edge of 450.
void CBaseScene2D::PinchUpdate(const SGestureEventInfo& event) {
    const float scale = static_cast<const SPinchGestureEventInfo&>(event).scale;
    // Its reciprocal is needed below, so an event with zero scale leaves the camera alone.
    if (scale == 0.0f)
        return;
    const float s = 1.0f / scale;
    const rect& start = pinchStartRect_;
    const vec2 anchorPoint{start.left + pinchAnchor_.x * RectWidth(start),
                           start.top + pinchAnchor_.y * RectHeight(start)};
    const vec2 size{RectWidth(start) * s, RectHeight(start) * s};
    rect area{anchorPoint.x - pinchAnchor_.x * size.x, anchorPoint.y - pinchAnchor_.y * size.y, 0.0f, 0.0f};
    area.right = area.left + size.x;
    area.bottom = area.top + size.y;
    ClampCameraRect(area, pinchAnchor_);
    MoveCameraTo({area.left, area.top}, {RectWidth(area), RectHeight(area)}, 0.0f);
}

// The permission is decided once here and held in the flags; the change events only look at these.
void CBaseScene2D::OnGestureBegan(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) {
    if (event.kind == kGestureDrag || event.kind == kGestureGrab)
        dragActive_ = CanUserDrag();
    else if (event.kind == kGesturePinch)
        pinchActive_ = BeginPinch(widget, event);
}

void CBaseScene2D::OnGestureChanged(const std::shared_ptr<CHierarchyObject>& widget,
                                    const SGestureEventInfo& event) {
    if (event.kind == kGestureDrag) {
        if (dragActive_)
            DragUpdate(widget, event);
    } else if (event.kind == kGesturePinch) {
        if (pinchActive_)
            PinchUpdate(event);
    } else if (event.kind == kGestureGrab) {
        ISceneGuardHook* guard = GetSceneGuardHook();
        // While an item is being dragged the widget is withheld, so DragUpdate takes the panning
        // branch instead of the edge scroll.
        const std::shared_ptr<CHierarchyObject> candidate =
            guard != nullptr && guard->IsItemBeingDragged() ? nullptr : widget;
        // A grab may also report its beginning through this callback, so the permission is decided
        // here as well as in OnGestureBegan.
        if (event.state == kGestureBegan)
            dragActive_ = CanUserDrag();
        else if (event.state == kGestureChanged && dragActive_)
            DragUpdate(candidate, event);
    }
}

void CBaseScene2D::EndGesture(const SGestureEventInfo& event) {
    if (event.kind == kGestureDrag || event.kind == kGestureGrab) {
        if (dragActive_) {
            dragActive_ = false;
            // A follower of the pointer drives the edge scroll itself, so its scroll goes on after
            // the gesture. Otherwise the direction alone is cleared; the strength is kept, which
            // has no effect without a direction.
            if (!IsPointerFollowed())
                SetEdgeScroll(kEdgeScrollNone, edgeScrollStrength_);
        }
    } else if (event.kind == kGesturePinch) {
        pinchActive_ = false;
    }
}

void CBaseScene2D::OnGestureEnded(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo& event) {
    EndGesture(event);
}

void CBaseScene2D::OnGestureCancelled(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo& event) {
    EndGesture(event);
}

// Settings read by the texture system and the render-to-texture action.

void CBaseScene2D::SetRenderTextureDownscale(std::int32_t downscale) {
    // Asks for one rendering into the shared texture; Render clears the request when it has queued
    // it. The range 1 to 16 keeps the divisor there nonzero.
    renderTextureRequested_ = true;
    renderTextureDownscale_ = std::clamp(downscale, 1, 16);
}

float CBaseScene2D::GetAtlasDownscaleFactor() const {
    if (textureDownscalePolicy_ == kDownscaleNone)
        return 1.0f;
    if (textureDownscalePolicy_ == kDownscaleHalf)
        return 0.5f;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IDeviceTypeInfo> device = core != nullptr ? core->GetDeviceTypeInfo() : nullptr;
    // The device lookup and parsing run again only for another device object or while the cached
    // factor is still negative, the mark for not yet computed.
    if (device != atlasCacheDevice_ || atlasCacheFactor_ < 0.0f) {
        atlasCacheDevice_ = device;
        atlasCacheFactor_ = device ? DeviceFactor(*device, "AtlasDownscaleFactor.SceneType(", sceneType_) : 1.0f;
    }
    return atlasCacheFactor_;
}

// Loaded load information takes precedence and is asked on every call; only the factor read from
// the device is cached, until the device object changes.
float CBaseScene2D::GetDeviceMaxZoomFactor() const {
    IKyve* core = GetEngineCore();
    if (core != nullptr)
        if (const std::shared_ptr<ILoadInfo> loadInfo = core->GetLoadInfo(); loadInfo && loadInfo->IsLoaded())
            return loadInfo->GetZoomFactor(sceneType_);
    const std::shared_ptr<IDeviceTypeInfo> device = core != nullptr ? core->GetDeviceTypeInfo() : nullptr;
    if (device != maxZoomCacheDevice_) {
        maxZoomCacheDevice_ = device;
        maxZoomCacheFactor_ = device ? DeviceFactor(*device, "MaxZoomFactor.SceneType(", sceneType_) : 1.0f;
    }
    return maxZoomCacheFactor_;
}

// Null until some scene's Render has created the texture.
std::shared_ptr<IGfxRenderTexture> CBaseScene2D::GetRenderTexture() { return RenderTextureSlot(); }

// Life cycle.

void CBaseScene2D::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    // The graphics scene is made anew for the hierarchy, and is null without a renderer; the other
    // methods test it for that reason.
    CHierarchyObject::SetHierarchy(hierarchy);
    const std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    gfxScene_ = renderer ? renderer->CreateScene2D() : nullptr;
}

void CBaseScene2D::OnLoaded() {
    CHierarchyObject::OnLoaded();
    // The rectangle is refreshed before Unzoom, which reads the visible area through it.
    if (const std::shared_ptr<CZoomingRectangle> rectangle = externalZoomingRectangle_.Lock())
        rectangle->UpdateVisibleRect();
    Unzoom(0.0f);
    if (gfxScene_)
        SetScene(gfxScene_, true);
}

void CBaseScene2D::OnEnter() {
    CHierarchyObject::OnEnter();
    if (const std::shared_ptr<IWidgetsInputManager> dispatcher = GestureDispatcher()) {
        // The flag records a registration that took place, so that OnLeave and Destroy undo it
        // once between them.
        dispatcher->AddInputListener(GetSelf(), {kGestureDrag, kGesturePinch});
        registeredForGestures_ = true;
    }
}

void CBaseScene2D::OnLeave() {
    if (registeredForGestures_)
        if (const std::shared_ptr<IWidgetsInputManager> dispatcher = GestureDispatcher())
            dispatcher->RemoveInputListener(this);
    registeredForGestures_ = false;
    CHierarchyObject::OnLeave();
    // Returns to the start view now, so the next visit does not open on the old zoom.
    Unzoom(0.0f);
}

void CBaseScene2D::Destroy() {
    // Covers a scene destroyed without OnLeave; after a normal leave the flag is already false and
    // this is skipped.
    if (registeredForGestures_)
        if (const std::shared_ptr<IWidgetsInputManager> dispatcher = GestureDispatcher())
            dispatcher->RemoveInputListener(this);
    registeredForGestures_ = false;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // The graphics scene is emptied at once only when the whole hierarchy is being cleared.
    if (gfxScene_ && hierarchy != nullptr && hierarchy->IsClearing())
        gfxScene_->Clear();
    CHierarchyObject::Destroy();
}

// Detaches from the old enclosing scene before attaching to the present one, so the graphics scene
// is not left linked to both. Either link needs graphics scenes on both sides; parentScene_ is
// updated regardless, and is empty for an outermost scene.
void CBaseScene2D::RelinkParentScene() {
    const std::shared_ptr<CBaseScene2D> old = parentScene_.lock();
    if (old && old->gfxScene_ && gfxScene_)
        old->gfxScene_->RemoveScene(gfxScene_);
    const std::shared_ptr<CBaseScene2D> found = DynamicCast<CBaseScene2D>(GetScene());
    if (found && found->gfxScene_ && gfxScene_)
        found->gfxScene_->AddScene(gfxScene_);
    parentScene_ = found;
}

void CBaseScene2D::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    // The base takes the new parent first, as RelinkParentScene then searches for the enclosing
    // scene through GetScene.
    CHierarchyObject::SetParent(parent);
    RelinkParentScene();
    if (gfxScene_)
        SetScene(gfxScene_, true);
}

void CBaseScene2D::OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) {
    CHierarchyObject::OnAncestorChanged(movedObject, depth);
    // A move higher up can change the enclosing scene although this object's own parent is the
    // same.
    RelinkParentScene();
}

void CBaseScene2D::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    // Animation and edge scroll both move the camera, so the matrix is rebuilt after them, once
    // for the frame. A running animation makes CanUserDrag fail and thereby keeps the edge scroll
    // out.
    UpdateCameraAnimation(seconds);
    UpdateEdgeScroll(seconds);
    if (transformDirty_)
        UpdateTransform();
}

void CBaseScene2D::Render() {
    CHierarchyObject::Render();
    const std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer || !gfxScene_)
        return;
    // Kept between frames: a warm frame allocates nothing.
    std::vector<std::shared_ptr<IGfxRenderTarget>>& targets = renderTargets_;
    targets.clear();
    std::shared_ptr<IGfxRenderTexture>& texture = RenderTextureSlot();
    // The slot is shared, so the first scene to get here fixes the texture's name and size, and
    // later requests reuse it. A reference of 1920 x 1080 with downscale 4 makes it 480 x 270.
    if (renderTextureRequested_ && !renderTextureName_.empty() && !IsEditHierarchy() && !texture) {
        const vec2 reference = GetReferenceSize();
        const float downscale = static_cast<float>(renderTextureDownscale_);
        texture = renderer->CreateRenderTexture(renderTextureName_, static_cast<int>(reference.x / downscale),
                                                static_cast<int>(reference.y / downscale), 0);
        if (texture) {
            texture->Create();
            Matrix4x4 view;
            // Shrinks the drawing by the same factor as the texture, so the full view still fits
            // into it.
            view.m[0] = 1.0f / downscale;
            view.m[5] = 1.0f / downscale;
            texture->SetViewMatrix(view);
            RegisterShutdownCallback([] { RenderTextureSlot().reset(); });
        }
    }
    // The request is consumed here and the texture rendered once per request. Without a texture
    // the flag stays set and the next frame tries again.
    if (texture && renderTextureRequested_) {
        targets.push_back(texture);
        texture->RequestRender();
        renderTextureRequested_ = false;
    }
    // A nested scene draws within its enclosing scene's targets.
    if (!parentScene_.lock()) {
        // Counted after the render texture was added, so that a texture alone does not pass for a
        // window and the default target is still used.
        const std::size_t before = targets.size();
        if (const CHierarchy* hierarchy = GetOwningHierarchy())
            for (const std::weak_ptr<CRenderWindow>& entry : hierarchy->GetRenderWindows())
                if (const std::shared_ptr<CRenderWindow> window = entry.lock())
                    if (window->GetGfxRenderWindow())
                        targets.push_back(window->GetGfxRenderWindow());
        // Without windows of its own the scene draws to the default target.
        if (targets.size() == before)
            targets.push_back(nullptr);
    }
    std::vector<std::shared_ptr<IGfxScene>>& scenes = renderScenes_;
    scenes.clear();
    // The scene's own entry comes first, and the list is then handed to GatherScenes; every target
    // gets the same list.
    scenes.push_back(gfxScene_);
    gfxScene_->GatherScenes(scenes);
    for (const std::shared_ptr<IGfxRenderTarget>& target : targets)
        renderer->AddScenes(target, nullptr, scenes);
    // The renderer holds what it needs until its frame pass.
    targets.clear();
    // Clearing drops the shared references at the end of the frame but keeps the vectors' storage
    // for the next one.
    scenes.clear();
}

} // namespace Velto
