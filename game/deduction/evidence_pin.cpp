/*
 * Registers the pin class and turns its input off whenever it is given a hierarchy.
 */
#include "game/deduction/evidence_pin.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CEvidencePin, CGameObject, "CEvidencePin", 0);

void CEvidencePin::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CGameObject::SetHierarchy(hierarchy);
    SetNoInput(true);
}

} // namespace Velto
