/*
 * Answers a hit by showing the next texture stage, and hands over to CMMObject's destruction once
 * none is left or the win plays.
 */
#include "minigames/matchmany/mm_obstacle.h"

#include "minigames/matchmany/match_many_minigame.h"
#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CMMObstacle, CMMObject, "CMMObstacle", 0);

CMMObstacle::CMMObstacle() = default;
CMMObstacle::~CMMObstacle() = default;

void CMMObstacle::OnLoaded() {
    CMMObject::OnLoaded();
    if (GetCurrentTexStage() > 0)
        SetTexture(GetTextureStageName(GetCurrentTexStage()));
}

void CMMObstacle::StartDestruction(float delay) {
    const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
    const std::int32_t stage = GetCurrentTexStage();
    // With three stages, hits move 0 to 1 to 2; the next finds 2 == 3 - 1 and takes the base
    // countdown.
    if (stage == GetTextureStageCount() - 1 || (minigame && minigame->IsWinScenarioPlaying())) {
        CMMObject::StartDestruction(delay);
        return;
    }
    SetCurrentTexStage(stage + 1);
    SetTexture(GetTextureStageName(stage + 1));
}

} // namespace Velto
