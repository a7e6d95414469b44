/*
 * Empties one referenced container from a script: Execute resolves the target, clears its state
 * and then has it show the result without a fade. It reports false when the reference gives no
 * object.
 */
#include "minigames/colours/mix_colors_clear_state_action.h"

#include "minigames/colours/mix_colors_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CMixColorsMinigameClearStateAction, CActionLogic, "CMixColorsMinigameClearStateAction", 0);

bool CMixColorsMinigameClearStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMixColorsMinigameClearStateAction;
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CMixColorsMGObject>("", "Target", VELTO_FIELD_OFFSET(C, target_))) !=
           nullptr;
}

CMixColorsMinigameClearStateAction::CMixColorsMinigameClearStateAction() = default;
CMixColorsMinigameClearStateAction::~CMixColorsMinigameClearStateAction() = default;

bool CMixColorsMinigameClearStateAction::Execute() {
    const std::shared_ptr<CMixColorsMGObject> target = target_.Lock();
    if (!target)
        return false;
    // The state goes first because mixers and measures look up their current colour when they show
    // a change; the reverse order would display the old contents.
    target->ClearState();
    target->ShowStateChange(true);
    return true;
}

} // namespace Velto
