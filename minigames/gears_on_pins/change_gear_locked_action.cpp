/*
 * Both gear variants share one implementation of the action, written once as a template and
 * instantiated for each variant. The registered classes add just their type information,
 * constructors and destructors.
 */
#include "minigames/gears_on_pins/change_gear_locked_action.h"

#include "minigames/gears_on_pins/gear_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CGears2MGChangeGearLockedAction, CActionLogic, "CGears2MGChangeGearLockedAction", 0);
VELTO_RTTI_CLASS(CGears3MGChangeGearLockedAction, CActionLogic, "CGears3MGChangeGearLockedAction", 0);

template <class V>
TChangeGearLockedAction<V>::TChangeGearLockedAction() = default;
template <class V>
TChangeGearLockedAction<V>::~TChangeGearLockedAction() = default;

template <class V>
bool TChangeGearLockedAction<V>::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = TChangeGearLockedAction<V>;
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(classInfo->AddField(CreateBoolField("", "Value", VELTO_FIELD_OFFSET(C, value_))),
                                  "Value of 'Gear locked' field to be set by this action") != nullptr;
    // AddField stands left of the && so that this field is registered even when the first one
    // failed; a failure of either still makes the result false.
    ok = classInfo->AddField(CreateReferenceField<Gear>("", "Target", VELTO_FIELD_OFFSET(C, target_))) != nullptr && ok;
    return ok;
}

template <class V>
bool TChangeGearLockedAction<V>::Execute() {
    CActionLogic::Execute();
    const std::shared_ptr<Gear> gear = target_.Lock();
    if (!gear)
        return false;
    // The gear reads the flag afresh whenever it is asked for gestures or drives a spread, so the
    // change needs no further call here.
    gear->SetGearLocked(value_);
    return true;
}

// The member bodies are visible in this file alone, so a further variant needs its own line here
// to link.
template class TChangeGearLockedAction<SGears2Variant>;
template class TChangeGearLockedAction<SGears3Variant>;

CGears2MGChangeGearLockedAction::CGears2MGChangeGearLockedAction() = default;
CGears2MGChangeGearLockedAction::~CGears2MGChangeGearLockedAction() = default;
CGears3MGChangeGearLockedAction::CGears3MGChangeGearLockedAction() = default;
CGears3MGChangeGearLockedAction::~CGears3MGChangeGearLockedAction() = default;

} // namespace Velto
