/*
 * Registers the reflection classes first and then the hierarchy classes, each through its own
 * function.
 */
#include "core/engine/engine_classes.h"

#include "hierarchy/hierarchy_classes.h"
#include "reflection/reflection_classes.h"

namespace Velto {

void RegisterEngineClasses() {
    RegisterReflectionClasses();
    RegisterHierarchyClasses();
}

} // namespace Velto
