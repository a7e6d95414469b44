#include "support/minigame_target_doubles.h"

#include "reflection/class_registration.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CBaseMinigameDouble, CGameObject, "CBaseMinigame", 0);
VELTO_RTTI_CLASS(CStageMinigameDouble, CBaseMinigameDouble, "CStageMinigame", 0);

void CBaseMinigameDouble::Start() {
    calls.push_back("start");
    active = true;
}

void CBaseMinigameDouble::Reset() { calls.push_back("reset"); }

void CBaseMinigameDouble::Finish() {
    calls.push_back("finish");
    if (!active || finished)
        return;
    finished = true;
    active = false;
}

bool CStageMinigameDouble::StartNextStage() {
    calls.push_back("next stage");
    if (!active || finished || stagesLeft <= 0)
        return false;
    --stagesLeft;
    return true;
}

void RegisterMinigameTargetDoubles() {
    CBaseMinigameDouble::StaticClassInfo();
    CStageMinigameDouble::StaticClassInfo();
}

} // namespace Velto::Test
