#include "support/script_target_doubles.h"

#include "reflection/class_registration.h"
#include "support/effect_target_doubles.h"
#include "support/minigame_target_doubles.h"

namespace Velto::Test {

void RegisterScriptTargetDoubles() {
    RegisterEffectTargetDoubles();
    RegisterMinigameTargetDoubles();
}

} // namespace Velto::Test
