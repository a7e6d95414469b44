/*
 * Registers the laser source's colour for editing: RegisterMembers binds the name "Emiter color"
 * to the member's offset, not to its setter, and succeeds only if a described field comes back.
 */
#include "minigames/mirrors/move_mirrors_emiter.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CMoveMirrorsMGEmiter, CMinigameObject, "CMoveMirrorsMGEmiter", 0);

bool CMoveMirrorsMGEmiter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(classInfo->AddField(CreateColorField(
                                   "", "Emiter color", VELTO_FIELD_OFFSET(CMoveMirrorsMGEmiter, emiterColor_))),
                               "Color of the laser") != nullptr;
}

CMoveMirrorsMGEmiter::CMoveMirrorsMGEmiter() = default;
CMoveMirrorsMGEmiter::~CMoveMirrorsMGEmiter() = default;

} // namespace Velto
