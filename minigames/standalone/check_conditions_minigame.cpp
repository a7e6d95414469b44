/*
 * Finishes a minigame once a group of conditions holds. RegisterMembers registers that group and
 * the flag that goes with it as fields; each Update runs the base update, then tests the group
 * with the flag and calls Finish, which acts only while the minigame is active.
 */
#include "minigames/standalone/check_conditions_minigame.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/group_condition.h"

namespace Velto {

VELTO_RTTI_CLASS(CCheckConditionsMinigame, CBaseMinigame, "CCheckConditionsMinigame", 0);

bool CCheckConditionsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    const bool flag =
        SetFieldDescription(classInfo->AddField(CreateFlagField("", "All conditions must be true",
                                                                VELTO_FIELD_OFFSET(CCheckConditionsMinigame, objectFlags_),
                                                                kAllConditionsMustBeTrue)),
                            "Indicates that all of the conditions must be true to finish the Minigame.") != nullptr;
    const bool group =
        SetFieldDescription(AddConditionGroupField(classInfo, kConditionsName),
                            "When those Conditions are fulfilled, the minigame is solved.") != nullptr;
    // Both results are computed before they are combined, so a failed flag field does not keep the
    // condition group from being registered.
    return flag && group;
}

CCheckConditionsMinigame::CCheckConditionsMinigame() = default;
CCheckConditionsMinigame::~CCheckConditionsMinigame() = default;

void CCheckConditionsMinigame::SetAllConditionsRequired(bool on) {
    if (on)
        objectFlags_ |= kAllConditionsMustBeTrue;
    else
        objectFlags_ &= ~kAllConditionsMustBeTrue;
}

bool CCheckConditionsMinigame::ConditionsHold() {
    return CheckConditionGroup(kConditionsName, AreAllConditionsRequired() ? 1 : 0);
}

void CCheckConditionsMinigame::Update(float seconds) {
    // Holds this object until return, since the base update or Finish may drop its last other
    // owner.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CBaseMinigame::Update(seconds);
    // Tested after the base update, because that call may itself have changed either state.
    if (!IsActive() || IsFinished())
        return;
    if (ConditionsHold())
        Finish();
}

void CCheckConditionsMinigame::Finish() {
    if (IsActive())
        CBaseMinigame::Finish();
}

} // namespace Velto
