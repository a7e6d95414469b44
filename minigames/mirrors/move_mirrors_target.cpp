/*
 * Registers what can be set on a target: the laser colour it wants and the two action groups for
 * that laser's arrival and departure. The lit flag is not registered; it is run-time state that
 * starts false.
 */
#include "minigames/mirrors/move_mirrors_target.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CMoveMirrorsMGTarget, CMinigameObject, "CMoveMirrorsMGTarget", 0);

bool CMoveMirrorsMGTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = SetFieldDescription(classInfo->AddField(CreateColorField(
                                 "", "Proper color", VELTO_FIELD_OFFSET(CMoveMirrorsMGTarget, properColor_))),
                             "Proper laser color") != nullptr;
    // Both groups are tried even after a failure, because ok is tested last.
    for (const char* event : {"OnCorrectLaserEnter", "OnCorrectLaserLeave"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CMoveMirrorsMGTarget::CMoveMirrorsMGTarget() = default;
CMoveMirrorsMGTarget::~CMoveMirrorsMGTarget() = default;

} // namespace Velto
