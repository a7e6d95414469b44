/*
 * Gives the class its reflected type info, parented to CScenario.
 */
#include "scene/scenario_ex.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CScenarioEx, CScenario, "CScenarioEx", 0);

} // namespace Velto
