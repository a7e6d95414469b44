/*
 * Answers the hint system on behalf of a charcoal target that it holds by reference. Each query
 * resolves the reference first and keeps the result for the whole call, so a target that has gone
 * leads to the fallback value and not to a null access. Having a hint depends on the target
 * running, while completing and showing are passed on and return the target's own verdict.
 */
#include "game/charcoal/charcoal_target_hint_hook.h"

#include "game/charcoal/charcoal_target.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CCharcoalTargetHintHook, CHintLogicObjectHook, "CCharcoalTargetHintHook", 12);

bool CCharcoalTargetHintHook::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCharcoalTargetHintHook;
    return ApplyFieldFlags(classInfo->AddField(CreateReferenceField<CCharcoalTarget>("", "Charcoal",
                                                                                      VELTO_FIELD_OFFSET(C, target_))),
                           kFieldFlagReported) != nullptr;
}

CCharcoalTargetHintHook::CCharcoalTargetHintHook() = default;

CCharcoalTargetHintHook::~CCharcoalTargetHintHook() = default;

std::shared_ptr<CCharcoalTarget> CCharcoalTargetHintHook::GetTarget() const { return target_.Lock(); }

void CCharcoalTargetHintHook::SetTarget(const std::shared_ptr<CCharcoalTarget>& target) { target_ = target; }

std::string CCharcoalTargetHintHook::GetTargetName() const {
    const std::shared_ptr<CCharcoalTarget> target = GetTarget();
    return target ? target->GetName() : GetName();
}

std::string CCharcoalTargetHintHook::GetTargetPath() const {
    const std::shared_ptr<CCharcoalTarget> target = GetTarget();
    return target ? target->GetFullPath() : GetFullPath();
}

bool CCharcoalTargetHintHook::HasHint() {
    const std::shared_ptr<CCharcoalTarget> target = GetTarget();
    return target && target->IsRunning();
}

// The running state is not tested here. With a resolving target the result is whatever RevealAll
// returns, even at a moment when HasHint would answer false.
bool CCharcoalTargetHintHook::Complete() {
    const std::shared_ptr<CCharcoalTarget> target = GetTarget();
    return target && target->RevealAll();
}

bool CCharcoalTargetHintHook::ShowHint() {
    const std::shared_ptr<CCharcoalTarget> target = GetTarget();
    return target && target->ShowHint();
}

} // namespace Velto
