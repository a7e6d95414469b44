/*
 * Makes the base class's description reachable through one explicit call.
 */
#include "reflection/reflection_classes.h"

#include "reflection/rtti_class.h"

namespace Velto {

void RegisterReflectionClasses() {
    CRttiClass::StaticClassInfo();
}

} // namespace Velto
