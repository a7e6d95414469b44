#include "support/mm_explosive_stand_in.h"

#include "reflection/class_registration.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CMMExplosiveStandIn, CMMObject, "CMMExplosiveItem", 0);

} // namespace Velto::Test
