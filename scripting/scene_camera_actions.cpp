/*
 * Publishes the fields of six scene actions in RegisterMembers and reads them back in Execute. The
 * zoom actions and the background swap lock their scene reference, stop with false when it gives
 * nothing, and otherwise work on the scene directly or through a property. The render-to-texture
 * action has no reference; it searches its owning hierarchy by texture name instead. File-local
 * helpers add the fields and carry a running success flag through each registration.
 */
#include "scripting/scene_camera_actions.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CZoomToPointAction, CActionLogic, "CZoomToPointAction", 0);
VELTO_RTTI_CLASS(CUnzoomAction, CActionLogic, "CUnzoomAction", 0);
VELTO_RTTI_CLASS(CBlockZoomingAction, CActionLogic, "CBlockZoomingAction", 0);
VELTO_RTTI_CLASS(CUnblockZoomingAction, CActionLogic, "CUnblockZoomingAction", 0);
VELTO_RTTI_CLASS(CSwapBackgroundAction, CActionLogic, "CSwapBackgroundAction", 0);
VELTO_RTTI_CLASS(CRenderToTextureAction, CActionLogic, "CRenderToTextureAction", 0);

namespace {

constexpr const char* kCameraTarget = "Target";
constexpr const char* kTargetDescription = "The scene to apply the zoom to.";
constexpr const char* kCameraTime = "Time";
constexpr const char* kTimeDescription = "Duration of the zooming effect.";
constexpr const char* kBlockZooming = "Block zooming";
constexpr const char* kBlockZoomingDescription = "When selected, zooming will be disabled after the animation ends.";
constexpr const char* kCurrentBackground = "Current Background";

// Adds the field before looking at ok, because && evaluates left to right: an earlier failure is
// remembered but does not keep later fields from being added. The description is set first, and
// the field that SetFieldDescription returns is the one added.
bool AddCameraField(const std::shared_ptr<CClassTypeInfo>& classInfo, bool ok, std::shared_ptr<CClassField> field,
         const char* description = nullptr) {
    if (field && description != nullptr)
        field = SetFieldDescription(field, description);
    return classInfo->AddField(field) != nullptr && ok;
}

// Begins the group as well as adding the scene field, so the zoom actions call it first and do not
// begin a group themselves.
bool AddSceneTarget(const std::shared_ptr<CClassTypeInfo>& classInfo, std::uint16_t offset) {
    CClassTypeInfo::BeginGroup("");
    return AddCameraField(classInfo, true, CreateReferenceField<CBaseScene2D>("", kCameraTarget, offset), kTargetDescription);
}

// Shared by the block and unblock actions, which differ only in the flag. The locked pointer keeps
// the scene alive across the call.
bool SetBlocked(const reference_ptr<CBaseScene2D>& target, bool blocked) {
    const std::shared_ptr<CBaseScene2D> scene = target.Lock();
    if (!scene)
        return false;
    scene->SetZoomBlocked(blocked);
    return true;
}

} // namespace

bool CZoomToPointAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CZoomToPointAction;
    bool ok = AddSceneTarget(classInfo, VELTO_FIELD_OFFSET(C, target));
    ok = AddCameraField(classInfo, ok, CreateVec2Field("", "Position", VELTO_FIELD_OFFSET(C, position)),
             "Select a position on the screen that should be in the center after zooming.");
    ok = AddCameraField(classInfo, ok, CreateFloatField("", kCameraTime, VELTO_FIELD_OFFSET(C, time)), kTimeDescription);
    ok = AddCameraField(classInfo, ok, CreateBoolField("", kBlockZooming, VELTO_FIELD_OFFSET(C, blockZooming)),
             kBlockZoomingDescription);
    return ok;
}

bool CZoomToPointAction::Execute() {
    const std::shared_ptr<CBaseScene2D> scene = target.Lock();
    if (!scene)
        return false;
    scene->ZoomToPoint(position, time);
    // The flag can only ask for a block. When it is clear, the action makes no call to lift an
    // earlier one; that is left to CUnblockZoomingAction.
    if (blockZooming)
        scene->SetZoomBlocked(true);
    return true;
}

bool CUnzoomAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CUnzoomAction;
    bool ok = AddSceneTarget(classInfo, VELTO_FIELD_OFFSET(C, target));
    ok = AddCameraField(classInfo, ok, CreateFloatField("", kCameraTime, VELTO_FIELD_OFFSET(C, time)), kTimeDescription);
    ok = AddCameraField(classInfo, ok, CreateBoolField("", kBlockZooming, VELTO_FIELD_OFFSET(C, blockZooming)),
             kBlockZoomingDescription);
    return ok;
}

bool CUnzoomAction::Execute() {
    const std::shared_ptr<CBaseScene2D> scene = target.Lock();
    if (!scene)
        return false;
    // Takes only a time, with no point to aim at; blocking then follows the same rule as in
    // CZoomToPointAction.
    scene->Unzoom(time);
    if (blockZooming)
        scene->SetZoomBlocked(true);
    return true;
}

bool CBlockZoomingAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return AddSceneTarget(classInfo, VELTO_FIELD_OFFSET(CBlockZoomingAction, target));
}

bool CBlockZoomingAction::Execute() { return SetBlocked(target, true); }

bool CUnblockZoomingAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return AddSceneTarget(classInfo, VELTO_FIELD_OFFSET(CUnblockZoomingAction, target));
}

bool CUnblockZoomingAction::Execute() { return SetBlocked(target, false); }

bool CSwapBackgroundAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    // The reference is to CWideScene2D, so AddSceneTarget, which makes a CBaseScene2D reference,
    // cannot serve here. No description is passed, and the field is added without one.
    return AddCameraField(classInfo, true,
               CreateReferenceField<CWideScene2D>("", kTargetName, VELTO_FIELD_OFFSET(CSwapBackgroundAction, target)));
}

bool CSwapBackgroundAction::Execute() {
    const std::shared_ptr<CWideScene2D> scene = target.Lock();
    if (!scene)
        return false;
    const std::shared_ptr<IProperty> background = scene->FindProperty(kCurrentBackground, "");
    std::int32_t current = 0;
    // A value of 0 becomes 1, and 1 becomes 0. If the property is not found or GetInt fails,
    // nothing is written, yet the action still answers true because the scene itself was resolved.
    if (background && background->GetInt(current))
        background->SetInt((current + 1) % 2);
    return true;
}

bool CRenderToTextureAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRenderToTextureAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddCameraField(classInfo, true, CreateStringField("", "Texture Name", VELTO_FIELD_OFFSET(C, textureName)));
    ok = AddCameraField(classInfo, ok,
             ApplyFieldFlags(CreateIntField("", "Render Texture Downscale", VELTO_FIELD_OFFSET(C, downscale)),
                             kFieldFlag40));
    return ok;
}

bool CRenderToTextureAction::Execute() {
    CHierarchy* tree = GetOwningHierarchy();
    // Without an owning hierarchy the collection is null, and the action answers true just as it
    // does when no name matches.
    const std::shared_ptr<CHierarchyObjectCollection> scenes =
        tree != nullptr ? tree->CollectObjectsOfClass(CBaseScene2D::StaticClassInfo()) : nullptr;
    if (!scenes)
        return true;
    for (const std::shared_ptr<CHierarchyObject>& object : scenes->GetObjects()) {
        const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(object);
        // The search ends at the first match: of two scenes with the same texture name, the one
        // later in the collection is not touched.
        if (scene && scene->GetRenderTextureName() == textureName) {
            scene->SetRenderTextureDownscale(downscale);
            break;
        }
    }
    return true;
}

} // namespace Velto
