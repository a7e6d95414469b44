/*
 * Registers CActionKey with the reflection system as a CHierarchyObject subclass.
 */
#include "scene/action_key.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CActionKey, CHierarchyObject, "CActionKey", 0);

} // namespace Velto
