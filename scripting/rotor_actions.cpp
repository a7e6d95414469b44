/*
 * Registers three fields and, when run, passes the two times to the referenced rotor's starting
 * animation.
 */
#include "scripting/rotor_actions.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CInvokeRotorStartingAnimAction, CActionLogic, "CInvokeRotorStartingAnimAction", 0);

bool CInvokeRotorStartingAnimAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInvokeRotorStartingAnimAction;
    CClassTypeInfo::BeginGroup("");
    // Each result is kept in a local, so a failed field does not stop the next from being added.
    const bool target =
        classInfo->AddField(CreateReferenceField<CRotor>("", "Target Rotor", VELTO_FIELD_OFFSET(C, targetRotor))) !=
        nullptr;
    const bool move = classInfo->AddField(CreateFloatField("", "Move Time", VELTO_FIELD_OFFSET(C, moveTime))) != nullptr;
    // AddField stands first in the chain; placed after move or target, it would be skipped when
    // either was false.
    return classInfo->AddField(CreateFloatField("", "Delay Time", VELTO_FIELD_OFFSET(C, delayTime))) != nullptr &&
           move && target;
}

bool CInvokeRotorStartingAnimAction::Execute() {
    const std::shared_ptr<CRotor> rotor = targetRotor.Lock();
    if (!rotor)
        return false;
    rotor->StartStartingAnimation(moveTime, delayTime);
    return true;
}

} // namespace Velto
