/*
 * Passes hint requests on to a rope held through a reference field. Requests that act on the rope
 * or ask for a hint go through one check for an active target, while name and path need only a
 * target that exists.
 */
#include "game/rope/rope_hint_hook.h"

#include "game/rope/rope_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CRopeHintHook, CHintLogicObjectHook, "CRopeHintHook", 0);

bool CRopeHintHook::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRopeHintHook;
    // False when the field could not be added.
    return classInfo->AddField(CreateReferenceField<CRopeObject>("", "Target", VELTO_FIELD_OFFSET(C, target_))) !=
           nullptr;
}

CRopeHintHook::CRopeHintHook() = default;

CRopeHintHook::~CRopeHintHook() = default;

std::shared_ptr<CRopeObject> CRopeHintHook::GetTarget() const { return target_.Lock(); }

void CRopeHintHook::SetTarget(const std::shared_ptr<CRopeObject>& target) { target_ = target; }

// An inactive rope looks the same as a missing one to the callers.
std::shared_ptr<CRopeObject> CRopeHintHook::ActiveTarget() const {
    std::shared_ptr<CRopeObject> target = GetTarget();
    return target && target->IsActive() ? target : nullptr;
}

// An inactive rope still gives its name here; the hook's own name is used only when there is no
// rope.
std::string CRopeHintHook::GetTargetName() const {
    const std::shared_ptr<CRopeObject> target = GetTarget();
    return target ? target->GetName() : GetName();
}

std::string CRopeHintHook::GetTargetPath() const {
    const std::shared_ptr<CRopeObject> target = GetTarget();
    return target ? target->GetFullPath() : GetFullPath();
}

bool CRopeHintHook::HasHint() {
    const std::shared_ptr<CRopeObject> target = ActiveTarget();
    return target && target->HasHint();
}

// False means either that no active rope was there or that the rope itself refused.
bool CRopeHintHook::Complete() {
    const std::shared_ptr<CRopeObject> target = ActiveTarget();
    return target && target->Complete();
}

bool CRopeHintHook::ShowHint() {
    const std::shared_ptr<CRopeObject> target = ActiveTarget();
    return target && target->ShowHint();
}

} // namespace Velto
