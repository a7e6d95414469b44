#pragma once
// CBaseScene2D: the object near a hierarchy's root that owns the hierarchy's
// graphics scene, draws it into the hierarchy's targets and carries the
// camera: a rectangle in scene units mapped onto the reference size (the
// project's screen resolution). Code moves the camera (zoom actions, hints,
// zoom scenes), the player pans it by dragging and zooms it by pinching, and
// dragging an object near the screen border scrolls it.
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "scene/scene_zoom_options.h"
#include "scene/screen_mapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CZoomingRectangle;
class IDeviceTypeInfo;
class IGfxRenderTarget;
class IGfxRenderTexture;
class IGfxScene;
struct SGestureEventInfo;

class CBaseScene2D : public CHierarchyObject, public IGfxSceneSource {
public:
    CBaseScene2D();
    ~CBaseScene2D() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The scene's own operations.
    virtual vec2 GetSceneSize() const;
    virtual vec2 GetCameraPosition() const { return cameraPosition_; }
    virtual void SetCameraPosition(const vec2& position);
    virtual vec2 GetCameraSize() const { return cameraSize_; }
    virtual void SetCameraSize(const vec2& size);
    virtual vec2 GetZoom() const;
    virtual void SetZoom(const vec2& zoom);
    virtual SceneZoomOptions GetDefaultZoomOptions() const;
    virtual bool IsDeformationAllowed() const;
    // The rectangle the scene's content is laid out on, in scene units: its whole size from the
    // corner.
    virtual rect GetSceneRect() const;

    // Conversions between scene units and reference-size (screen) units.
    vec2 GetReferenceSize() const;
    vec2 ScreenToLocal(const vec2& point) const;
    vec2 LocalToScreen(const vec2& point) const;
    // What the two conversions read, taken once (see SScreenMapping).
    SScreenMapping GetScreenMapping() const { return {cameraPosition_, cameraSize_, GetReferenceSize()}; }
    vec2 ScreenToLocalVector(const vec2& vector) const;
    vec2 LocalToScreenVector(const vec2& vector) const;
    bool ContainsScreenPoint(const vec2& point) const;
    vec2 GetVisibleRectScale() const;
    rect GetCameraRect() const { return MakeRect(cameraPosition_, cameraSize_); }

    // Camera moves; a time of 0 or less applies at once.
    bool MoveCameraTo(const vec2& position, const vec2& size, float seconds);
    void ZoomToRect(const rect& area, float seconds, bool clamp);
    void ZoomAroundPoint(const vec2& centre, float seconds, const vec2& zoom, bool clamp);
    void ZoomAroundPoint(const vec2& centre, float seconds, float zoom, bool clamp) {
        ZoomAroundPoint(centre, seconds, vec2{zoom, zoom}, clamp);
    }
    void ZoomToMaxAt(const vec2& centre, float seconds);
    // The point comes to the centre at the scene's zoom factor.
    void ZoomToPoint(const vec2& point, float seconds) { ZoomToMaxAt(point, seconds); }
    void ComputeZoomRect(const vec2& point, const vec2& zoom, bool clamp, rect& outRect) const;
    void ZoomAtPoint(const vec2& point, float seconds, const vec2& zoom, bool clamp);
    void Unzoom(float seconds);
    void ShowPoint(const vec2& point, float seconds);
    // Screen points: the camera pans (and zooms out only when it must) so that the points and
    // a margin of a sixth of the screen height around them are in view; nothing moves when
    // they already are.
    void EnsureVisible(const vec2& screenPoint, float seconds) { EnsureVisibleBoth(screenPoint, screenPoint, seconds); }
    void EnsureVisibleBoth(const vec2& first, const vec2& second, float seconds);
    void ShowPoints(const vec2& first, const vec2& second, float seconds);
    void SetZoomingRectangle(const std::shared_ptr<CZoomingRectangle>& rectangle, float seconds);
    // The rectangle set last; empty when none is set.
    std::shared_ptr<CZoomingRectangle> GetZoomingRectangle() const;
    void SetVisibleRectOverride(const rect& area, float seconds);
    void ClearVisibleRectOverride(float seconds, bool move);
    void SetZoomBlocked(bool blocked) { zoomBlocked_ = blocked; }
    bool IsZoomBlocked() const { return zoomBlocked_; }
    void AddZoomBlocker(const std::shared_ptr<CHierarchyObject>& blocker);
    // Objects that may answer IPointerFollower; each is held once, weakly.
    void AddPointerFollower(const std::shared_ptr<CHierarchyObject>& follower);
    void RemovePointerFollower(const std::shared_ptr<CHierarchyObject>& follower);
    // Whether a registered follower follows the pointer now.
    bool IsPointerFollowed() const;
    void SetEdgeScrollFromPoint(const vec2& screenPoint);
    bool IsCameraAnimating() const { return cameraAnimating_; }
    EdgeScrollDirection GetEdgeScrollDirection() const { return edgeScrollDirection_; }
    float GetEdgeScrollStrength() const { return edgeScrollStrength_; }
    void SetEdgeScroll(EdgeScrollDirection direction, float strength) {
        edgeScrollDirection_ = direction;
        edgeScrollStrength_ = strength;
    }
    bool IsDragActive() const { return dragActive_; }
    bool IsPinchActive() const { return pinchActive_; }

    // The override, else the external zooming rectangle's options, else the defaults.
    SceneZoomOptions GetZoomOptions() const;
    SceneZoomOptions GetVisibleRect() const { return GetZoomOptions(); }
    float GetMaxZoomFactor() const;
    // Fits the rectangle to what the camera may show, keeping the anchor (a
    // relative point of the rectangle) in place as far as it can.
    void ClampCameraRect(rect& area, const vec2& anchor) const;
    bool CanUserDrag() const;
    bool CanUserZoom() const;

    // Asks the next render to draw into the render texture as well.
    void SetRenderTextureDownscale(std::int32_t downscale);
    std::int32_t GetRenderTextureDownscale() const { return renderTextureDownscale_; }
    const std::string& GetRenderTextureName() const { return renderTextureName_; }
    // Set until the next render has drawn into the texture.
    bool IsRenderTextureRequested() const { return renderTextureRequested_; }
    float GetAtlasDownscaleFactor() const;
    float GetDeviceMaxZoomFactor() const;
    std::int32_t GetSceneType() const { return sceneType_; }
    // The process-wide render texture, empty until a scene asked for it.
    static std::shared_ptr<IGfxRenderTexture> GetRenderTexture();

    // The graphics scene and the enclosing scene's.
    std::shared_ptr<IGfxScene2D> GetGfxScene() const override { return gfxScene_; }
    std::shared_ptr<CBaseScene2D> GetParentScene() const { return parentScene_.lock(); }

    // Hierarchy-object overrides.
    Matrix4 GetWorldMatrix() const override;
    void Update(float seconds) override;
    void Render() override;
    void OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) override;
    void OnEnter() override;
    void OnLeave() override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;
    void OnLoaded() override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnGestureBegan(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureChanged(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureEnded(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureCancelled(const std::shared_ptr<CHierarchyObject>& widget,
                            const SGestureEventInfo& event) override;

protected:
    void UpdateCameraAnimation(float seconds);
    void UpdateEdgeScroll(float seconds);
    void UpdateTransform() const;
    void DragUpdate(const std::shared_ptr<CHierarchyObject>& object, const SGestureEventInfo& event);
    bool BeginPinch(const std::shared_ptr<CHierarchyObject>& object, const SGestureEventInfo& event);
    void PinchUpdate(const SGestureEventInfo& event);
    // The project's values, with the fallbacks of a scene without an owner.
    vec2 GetNativeResolution() const;
    vec2 GetGameResolution() const;
    float GetScrollSpeed() const;
    bool IsOwnerDialogOpen() const;
    bool IsEditHierarchy() const;
    // Ours removed from the old enclosing scene, added to the new one.
    void RelinkParentScene();
    void MarkCameraChanged();
    // The guards both user moves share (every test but the first and the sixth).
    bool PassesUserGuards() const;
    void EndGesture(const SGestureEventInfo& event);

    std::string renderTextureName_;
    bool renderTextureRequested_ = false;
    std::shared_ptr<IGfxScene2D> gfxScene_;
    vec2 cameraPosition_{0.0f, 0.0f};
    vec2 cameraSize_{1024.0f, 768.0f};
    mutable Matrix4 transform_;
    mutable bool transformDirty_ = true;
    bool cameraAnimating_ = false;
    float animationDuration_ = 0.0f;
    float animationElapsed_ = 0.0f;
    vec2 startPosition_;
    vec2 startSize_;
    vec2 targetPosition_;
    vec2 targetSize_;
    reference_ptr<CZoomingRectangle> externalZoomingRectangle_;
    SceneZoomOptions overrideZoomOptions_;
    bool zoomBlocked_ = false;
    EdgeScrollDirection edgeScrollDirection_ = kEdgeScrollNone;
    bool pinchActive_ = false;
    bool dragActive_ = false;
    bool overrideActive_ = false;
    std::vector<std::weak_ptr<CHierarchyObject>> zoomBlockers_;
    std::vector<std::weak_ptr<CHierarchyObject>> pointerFollowers_;
    float edgeScrollStrength_ = 0.0f;
    rect pinchStartRect_;
    vec2 pinchAnchor_;
    std::weak_ptr<CBaseScene2D> parentScene_;
    std::int32_t renderTextureDownscale_ = 1;
    mutable std::shared_ptr<IDeviceTypeInfo> atlasCacheDevice_;
    mutable float atlasCacheFactor_ = -1.0f;
    mutable std::shared_ptr<IDeviceTypeInfo> maxZoomCacheDevice_;
    mutable float maxZoomCacheFactor_ = 1.0f;
    std::int32_t sceneType_ = kSceneLocation;
    std::int32_t textureDownscalePolicy_ = kDownscaleFromDevice;
    bool registeredForGestures_ = false;
    std::vector<std::shared_ptr<IGfxRenderTarget>> renderTargets_;
    std::vector<std::shared_ptr<IGfxScene>> renderScenes_;
};

} // namespace Velto
