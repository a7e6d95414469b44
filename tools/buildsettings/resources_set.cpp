/*
 * Registers the resources set as a class on top of CBuildSettings_Videos; it adds no fields of its
 * own.
 */
#include "tools/buildsettings/resources_set.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CBuildSettings_ResourcesSet, CBuildSettings_Videos, "CBuildSettings_ResourcesSet", 0);

CBuildSettings_ResourcesSet::CBuildSettings_ResourcesSet() = default;
CBuildSettings_ResourcesSet::~CBuildSettings_ResourcesSet() = default;

} // namespace Velto
