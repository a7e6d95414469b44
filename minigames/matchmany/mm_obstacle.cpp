#include "minigames/matchmany/mm_obstacle.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CMMObstacle, CMMObject, "CMMObstacle", 0);

CMMObstacle::CMMObstacle() = default;
CMMObstacle::~CMMObstacle() = default;

} // namespace Velto
