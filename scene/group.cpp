#include "scene/group.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CGroup, CHierarchyObject, "CGroup", 0);

} // namespace Velto
