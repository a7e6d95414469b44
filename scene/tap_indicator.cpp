/*
 * Registers both classes and runs the indicator's short life. OnLoaded connects the source's end
 * trigger to OnTargetEnd by name, or marks the indicator as ended when that is impossible. Every
 * such path only sets ended_; the deletion itself is left to Update.
 */
#include "scene/tap_indicator.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CTapIndicator, CHierarchyObject2D, "CTapIndicator", 0);
VELTO_RTTI_CLASS(CLink, CHierarchyObject, "CLink", 0);

namespace {

const std::string kIndicatorOnPlay = "OnPlay";
const std::string kOnTargetEnd = "OnTargetEnd";

} // namespace

bool CTapIndicator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CHierarchyObject>(
                  "", "End event source", VELTO_FIELD_OFFSET(CTapIndicator, endEventSource))) != nullptr;
    // The trigger below has the same name as this event field, so Play serves both with one
    // constant. Here and below, ok stands last in the condition so that a failed registration does
    // not skip the later ones.
    ok = SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", kIndicatorOnPlay)),
                                       kFieldFlagEditorKind1),
                       FindClassListProvider("CActionLogic")) != nullptr &&
         ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef(kOnTargetEnd, &CTapIndicator::OnTargetEnd)) != nullptr && ok;
    ok = classInfo->AddTrigger(CreateVoidTriggerDef(kIndicatorOnPlay)) != nullptr && ok;
    return ok;
}

void CTapIndicator::Play() {
    // Triggered code may drop the last other reference to this object; the local one keeps it
    // alive until the event actions have run.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    FireTrigger(kIndicatorOnPlay);
    RunEventActions(kIndicatorOnPlay);
}

void CTapIndicator::OnLoaded() {
    CHierarchyObject2D::OnLoaded();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // In the editor nothing is connected and ended_ stays false, so the indicator is not removed
    // while being edited.
    if (hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    const std::shared_ptr<CHierarchyObject> source = endEventSource.Lock();
    if (!source) {
        ended_ = true;
        return;
    }
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    // OnStop is tried only if OnEnd cannot be connected, so at most one of the two is connected
    // here.
    if (source->ConnectTrigger("OnEnd", self, kOnTargetEnd, false))
        return;
    if (source->ConnectTrigger("OnStop", self, kOnTargetEnd, false))
        return;
    // With neither trigger no end would ever be reported, so the indicator ends now instead of
    // staying forever.
    ended_ = true;
}

void CTapIndicator::Update(float seconds) {
    CHierarchyObject2D::Update(seconds);
    if (!ended_)
        return;
    // Deletion comes last, after the base update, so no member is used afterwards. Without a
    // hierarchy the object stays, and the next update tries again.
    if (CHierarchy* hierarchy = GetOwningHierarchy())
        hierarchy->DeleteObject(GetSelf());
}

bool CLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(classInfo->AddField(CreateBoolField("", "Shared", VELTO_FIELD_OFFSET(CLink, shared))),
                                  "Select this flag to indicate that this object is shared among different "
                                  "locations.") != nullptr;
    ok = SetFieldDescription(classInfo->AddField(CreateStringField("", "Target", VELTO_FIELD_OFFSET(CLink, target))),
                             "Target object name.") != nullptr &&
         ok;
    return ok;
}

} // namespace Velto
