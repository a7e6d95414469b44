#include "minigames/matchmany/mm_gem.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CMMGem, CMMObject, "CMMGem", 0);

CMMGem::CMMGem() = default;
CMMGem::~CMMGem() = default;

} // namespace Velto
