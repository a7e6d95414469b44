/*
 * Places an object within the scene's default visible rectangle from two alignment values.
 * Creation, loading, a change to either field and a recomputed transform all lead to Dock, which
 * works out the leftover space, converts the point to screen space and sets it. docking_ breaks
 * the loop that the placement itself would start.
 */
#include "scene/dock_object_2d.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"

namespace Velto {

VELTO_RTTI_CLASS(CDockObject2D, CHierarchyObject2D, "CDockObject2D", 0);

bool CDockObject2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Horizontal Align",
                                                                 VELTO_FIELD_OFFSET(CDockObject2D, horizontalAlign))),
                              kFieldFlag40) != nullptr;
    // The call stands before ok, so the second field is registered even when the first failed.
    ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Vertical Align",
                                                            VELTO_FIELD_OFFSET(CDockObject2D, verticalAlign))),
                         kFieldFlag40) != nullptr &&
         ok;
    return ok;
}

void CDockObject2D::Dock() {
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (!scene || docking_)
        return;
    const rect visible = scene->GetDefaultZoomOptions().visible;
    // With 800 visible and a width of 200 the free space is 600: left adds 0, centre 300, right
    // 600. A larger object gives a negative value and overhangs both sides equally when centred.
    const float freeX = RectWidth(visible) - GetWidth();
    const float freeY = RectHeight(visible) - GetHeight();
    const float dx = horizontalAlign == kAlignCentre ? freeX * 0.5f : horizontalAlign == kAlignRight ? freeX : 0.0f;
    const float dy = verticalAlign == kAlignCentre ? freeY * 0.5f : verticalAlign == kAlignBottom ? freeY : 0.0f;
    // Placing recomputes the transform, which calls back here: the second
    // placement would set the same position, so it is skipped.
    docking_ = true;
    SetPositionAbsolute(scene->LocalToScreen({visible.left + dx, visible.top + dy}));
    docking_ = false;
}

void CDockObject2D::OnLoaded() {
    CHierarchyObject2D::OnLoaded();
    Dock();
}

void CDockObject2D::OnCreated(bool createdWhileLoading) {
    CHierarchyObject2D::OnCreated(createdWhileLoading);
    // While loading, docking is left to OnLoaded.
    if (!createdWhileLoading)
        Dock();
}

void CDockObject2D::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject2D::OnNotification(field);
    // These names must match the ones given in RegisterMembers.
    if (field && (field->GetName() == "Horizontal Align" || field->GetName() == "Vertical Align"))
        Dock();
}

void CDockObject2D::OnTransformUpdated() { Dock(); }

} // namespace Velto
