/*
 * Asks the base and the stage minigame classes for their class info, base first.
 */
#include "support/minigame_target_doubles.h"

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/stage_minigame.h"

namespace Velto::Test {

void RegisterMinigameTargetDoubles() {
    CBaseMinigame::StaticClassInfo();
    CStageMinigame::StaticClassInfo();
}

} // namespace Velto::Test
