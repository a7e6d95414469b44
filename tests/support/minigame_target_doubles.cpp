#include "support/minigame_target_doubles.h"

#include "reflection/class_registration.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CStageMinigameDouble, CBaseMinigame, "CStageMinigame", 0);

bool CStageMinigameDouble::StartNextStage() {
    calls.push_back("next stage");
    if (!IsActive() || IsFinished() || stagesLeft <= 0)
        return false;
    --stagesLeft;
    return true;
}

void RegisterMinigameTargetDoubles() {
    CBaseMinigame::StaticClassInfo();
    CStageMinigameDouble::StaticClassInfo();
}

} // namespace Velto::Test
