/*
 * Gives the easing of a running turn and decides whether a click may turn a piece.
 */
#include "minigames/flow/flow_turn.h"

#include "core/kyve_interface.h"
#include "input/cursor.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_objects_library.h"
#include "scene/scene_math.h"

namespace Velto {

float FlowTurnProgress(float elapsed, float duration) {
    const float t = elapsed / duration;
    // The curve runs in seconds from 0 to duration, and the division brings it back to 0 to 1.
    return CatmullRom(-0.02f, 0.0f, duration, duration + 0.02f, t) / duration;
}

bool FlowClickAllowed(const CBaseMinigame* minigame, std::int32_t button) {
    if (minigame == nullptr || !minigame->IsActive() || minigame->IsFinished() || minigame->IsTimeFrozen())
        return false;
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr;
    // With no core or cursor at hand the click is not refused here.
    if (cursor && !cursor->GetCurrentCursor().visible)
        return false;
    return button == 0 || button == 3;
}

} // namespace Velto
