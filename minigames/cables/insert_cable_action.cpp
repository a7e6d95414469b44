/*
 * Registers the two editable fields of each insert-cable action, the minigame it refers to and a
 * link number, so that both can be found by name through the class info.
 */
#include "minigames/cables/insert_cable_action.h"

#include "minigames/cables/cables2_minigame.h"
#include "minigames/cables/cables_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CInsertCableAction, CActionLogic, "CInsertCableAction", 0);
VELTO_RTTI_CLASS(CInsertCable2Action, CActionLogic, "CInsertCable2Action", 0);

bool CInsertCableAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInsertCableAction;
    CClassTypeInfo::BeginGroup("");
    // A lookup has to use the text exactly as registered: "Miniagme" for this action, "Minigame"
    // for CInsertCable2Action.
    bool ok = classInfo->AddField(CreateReferenceField<CCablesMinigame>("", "Miniagme", VELTO_FIELD_OFFSET(C, minigame_))) !=
              nullptr;
    // AddField stands to the left of &&, so the second field is added even when the first one
    // failed. The result is true only if both were added.
    return classInfo->AddField(CreateIntField("", "Link Number", VELTO_FIELD_OFFSET(C, linkNumber_))) != nullptr && ok;
}

CInsertCableAction::CInsertCableAction() = default;
CInsertCableAction::~CInsertCableAction() = default;

bool CInsertCable2Action::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInsertCable2Action;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CCables2Minigame>("", "Minigame", VELTO_FIELD_OFFSET(C, minigame_))) !=
              nullptr;
    return classInfo->AddField(CreateIntField("", "Link Number", VELTO_FIELD_OFFSET(C, linkNumber_))) != nullptr && ok;
}

CInsertCable2Action::CInsertCable2Action() = default;
CInsertCable2Action::~CInsertCable2Action() = default;

} // namespace Velto
