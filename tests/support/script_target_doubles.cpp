/*
 * Adds no registrations of its own: the minigame doubles' registration does all the work.
 */
#include "support/script_target_doubles.h"

#include "reflection/class_registration.h"
#include "support/minigame_target_doubles.h"

namespace Velto::Test {

void RegisterScriptTargetDoubles() {
    RegisterMinigameTargetDoubles();
}

} // namespace Velto::Test
