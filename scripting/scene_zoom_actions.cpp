/*
 * Both actions get their scene from ResolveActionScene and answer false when it gives none. One
 * passes a zooming rectangle on to the scene; the other compares the scene's present factor with a
 * wanted one and zooms only when the comparison calls for it.
 */
#include "scripting/scene_zoom_actions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CSetZoomingRectangleAction, CActionLogic, "CSetZoomingRectangleAction", 0);
VELTO_RTTI_CLASS(CEnsureSceneZoomAction, CActionLogic, "CEnsureSceneZoomAction", 0);

std::shared_ptr<CBaseScene2D> ResolveActionScene(const CHierarchyObject& action,
                                                 const reference_ptr<CBaseScene2D>& target) {
    if (std::shared_ptr<CBaseScene2D> scene = target.Lock())
        return scene;
    // Reached only when the reference gives nothing. If what GetScene returns is not a
    // CBaseScene2D, the cast gives null and the callers stop.
    return DynamicCast<CBaseScene2D>(action.GetScene());
}

bool CSetZoomingRectangleAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSetZoomingRectangleAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(
                  CreateReferenceField<CBaseScene2D>("", "Target Scene", VELTO_FIELD_OFFSET(C, targetScene))) != nullptr;
    ok = classInfo->AddField(CreateReferenceField<CZoomingRectangle>("", "ZoomingRectangle to set",
                                                                     VELTO_FIELD_OFFSET(C, zoomingRectangle))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField("", "Time of action", VELTO_FIELD_OFFSET(C, timeOfAction))) != nullptr &&
         ok;
    return ok;
}

bool CSetZoomingRectangleAction::Execute() {
    const std::shared_ptr<CBaseScene2D> scene = ResolveActionScene(*this, targetScene);
    if (!scene)
        return false;
    // An unset rectangle is passed on as null and is not treated as a failure; only the scene is
    // required.
    scene->SetZoomingRectangle(zoomingRectangle.Lock(), timeOfAction);
    return true;
}

bool CEnsureSceneZoomAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CEnsureSceneZoomAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(
                  CreateReferenceField<CBaseScene2D>("", "Target Scene", VELTO_FIELD_OFFSET(C, targetScene))) != nullptr;
    ok = classInfo->AddField(CreateFloatField("", "Zoom Factor", VELTO_FIELD_OFFSET(C, zoomFactor))) != nullptr && ok;
    ok = classInfo->AddField(CreateFloatField("", "Time", VELTO_FIELD_OFFSET(C, time))) != nullptr && ok;
    ok = SetFieldDescription(classInfo->AddField(CreateBoolField("", "Zoom Should Be Greater",
                                                                 VELTO_FIELD_OFFSET(C, zoomShouldBeGreater))),
                             "If checked zooming will be performed if actual scene have factor less than Zoom Factor "
                             "property, otherwise if greater") != nullptr &&
         ok;
    return ok;
}

bool CEnsureSceneZoomAction::Execute() {
    const std::shared_ptr<CBaseScene2D> scene = ResolveActionScene(*this, targetScene);
    if (!scene)
        return false;
    const rect visible = scene->GetZoomOptions().visible;
    // The factor is a ratio of heights: a visible height of 1200 over a camera height of 1000
    // gives 1.2. Against a zoomFactor of 1.1 that ends the action when zoomShouldBeGreater is set
    // and zooms when it is clear; a ratio of 1.0 does the reverse. When both factors are equal,
    // the set flag still zooms and the clear one does not.
    const float current = RectHeight(visible) / scene->GetCameraSize().y;
    // Set: already zoomed in beyond the factor; clear: not zoomed in beyond it.
    if (zoomShouldBeGreater == (zoomFactor < current))
        return true;
    // The midpoint of the visible rectangle is used, so the zoom is made around what is in the
    // middle of the view now: left 100 and right 500 give x 300.
    const vec2 centre{(visible.left + visible.right) * 0.5f, (visible.top + visible.bottom) * 0.5f};
    scene->ZoomAroundPoint(centre, time, vec2{zoomFactor, zoomFactor}, true);
    return true;
}

} // namespace Velto
