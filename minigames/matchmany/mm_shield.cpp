/*
 * Turns a loaded shield's input off after the base class's loading, which therefore can't switch
 * it back.
 */
#include "minigames/matchmany/mm_shield.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CMMShield, CMMObject, "CMMShield", 0);

CMMShield::CMMShield() = default;
CMMShield::~CMMShield() = default;

void CMMShield::OnLoaded() {
    CMMObject::OnLoaded();
    SetNoInput(true);
}

} // namespace Velto
