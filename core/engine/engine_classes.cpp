#include "core/engine/engine_classes.h"

#include "reflection/reflection_classes.h"

namespace Velto {

void RegisterEngineClasses() { RegisterReflectionClasses(); }

} // namespace Velto
