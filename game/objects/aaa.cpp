/*
 * Registers CAaa with the reflection system as a plain CHierarchyObject subclass.
 */
#include "game/objects/aaa.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CAaa, CHierarchyObject, "CAaa", 0);

CAaa::~CAaa() = default;

} // namespace Velto
