/*
 * Fires one trigger when the hierarchy is entered and remembers in a registered field that it did.
 * The base class handles the enter first, even when the trigger then stays silent.
 */
#include "game/objects/level_actions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CLevelActions, CHierarchyObject, "CLevelActions", 0);

namespace {
constexpr const char* kLevelEnterTrigger = "On level enter";
} // namespace

bool CLevelActions::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLevelActions;
    bool ok = SetFieldDescription(classInfo->AddField(CreateBoolField("", "On enter only once",
                                                                      VELTO_FIELD_OFFSET(C, onEnterOnlyOnce))),
                                  "Call on enter trigger only once") != nullptr;
    ok = ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "OnEnterAlreadyInvoked",
                                                             VELTO_FIELD_OFFSET(C, alreadyInvoked))),
                         kFieldFlagReported) != nullptr &&
         ok;
    return classInfo->AddTrigger(CreateVoidTriggerDef(kLevelEnterTrigger)) != nullptr && ok;
}

CLevelActions::CLevelActions() = default;

CLevelActions::~CLevelActions() = default;

void CLevelActions::OnEnter() {
    CHierarchyObject::OnEnter();
    // With both defaults the first enter finds alreadyInvoked false and fires; the second stops
    // here. With onEnterOnlyOnce off each enter fires and still sets the flag, so turning the
    // setting on later blocks the next enter.
    if (onEnterOnlyOnce && alreadyInvoked)
        return;
    // Set before firing, so a save made by a bound function already holds it.
    alreadyInvoked = true;
    FireTrigger(kLevelEnterTrigger);
}

} // namespace Velto
