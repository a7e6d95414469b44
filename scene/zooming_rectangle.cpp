/*
 * Keeps a set of zoom options in step with a 2D object, so that its visible rectangle matches the
 * area the object covers. Creation, the end of loading, transform updates and changes of width or
 * height all lead to UpdateVisibleRect, which works the rectangle out afresh from the current
 * position and size and stores it in zoomOptions_.
 */
#include "scene/zooming_rectangle.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"

namespace Velto {

VELTO_RTTI_CLASS(CZoomingRectangle, CHierarchyObject2D, "CZoomingRectangle", 0);

CZoomingRectangle::CZoomingRectangle() {
    // Only deformation is authored: a zooming rectangle never lets the player
    // drag or zoom and takes its maximum zoom from the device.
    zoomOptions_.allowDeformation = false;
    zoomOptions_.allowUserDragging = false;
    zoomOptions_.allowUserZooming = false;
}

CZoomingRectangle::~CZoomingRectangle() = default;

bool CZoomingRectangle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("Zooming options");
    const bool ok = classInfo->AddField(CreateBoolField("Zooming options", "Allow deformation",
                                                        VELTO_FIELD_OFFSET(CZoomingRectangle,
                                                                           zoomOptions_.allowDeformation))) != nullptr;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

void CZoomingRectangle::UpdateVisibleRect() {
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    vec2 corner = GetPositionAbsolute();
    // Without a scene there is nothing to convert by, and the absolute position is used as it is.
    if (scene)
        corner = scene->ScreenToLocal(corner);
    // Only the corner is converted; the size is added unchanged. A corner at (10, 20) with width
    // 300 and height 200 gives {10, 20, 310, 220}.
    rect visible{corner.x, corner.y, corner.x + GetWidth(), corner.y + GetHeight()};
    if (!zoomOptions_.allowDeformation && scene) {
        const rect sceneVisible = scene->GetDefaultZoomOptions().visible;
        // A default view of zero height has no aspect to divide out, so the rectangle then keeps
        // its own shape.
        if (RectHeight(sceneVisible) != 0.0f)
            FitRectToAspect(visible, RectWidth(sceneVisible) / RectHeight(sceneVisible), false);
    }
    zoomOptions_.visible = visible;
}

void CZoomingRectangle::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CHierarchyObject2D::SetHierarchy(hierarchy);
}

void CZoomingRectangle::OnCreated(bool createdWhileLoading) {
    CHierarchyObject2D::OnCreated(createdWhileLoading);
    // During loading this step is left to OnLoaded.
    if (!createdWhileLoading)
        UpdateVisibleRect();
}

void CZoomingRectangle::OnLoaded() {
    CHierarchyObject2D::OnLoaded();
    UpdateVisibleRect();
}

void CZoomingRectangle::OnTransformUpdated() { UpdateVisibleRect(); }

void CZoomingRectangle::OnNotification(const std::shared_ptr<CClassField>& field) {
    if (field && field->GetName() == "Rotation") {
        // A zooming rectangle cannot be rotated.
        SetRotation(0.0f);
        // Returning here keeps the rotation change from the base class.
        return;
    }
    CHierarchyObject2D::OnNotification(field);
    if (field && (field->GetName() == "Width" || field->GetName() == "Height"))
        UpdateVisibleRect();
}

} // namespace Velto
