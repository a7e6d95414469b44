#pragma once
// CHintPresenter: what shows a found hint to the player, held by the hint system by value; its
// settings are edited as the hint system's properties. This is its least form: the settings
// are kept, and nothing is shown yet. The hint effects replace it in place.
#include "core/math_types.h"
#include "game/hud/pa_hint_logic.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject;
class CHierarchyObject2D;

class CHintPresenter {
public:
    // Shows the path's last step, starting at the marker when there is one. Shows nothing yet.
    void PresentHint(const HintPath& /*path*/, const std::shared_ptr<CHierarchyObject2D>& /*marker*/) {}
    void ShowAtPoints(const std::vector<vec2>& /*points*/) {}
    void CancelEffects() {}
    // The effects that follow moving objects, and the starts still waiting.
    void UpdateFollowers() {}
    void UpdatePendingStarts(float /*seconds*/) {}
    bool HasPendingStarts() const { return false; }

    reference_ptr<CHierarchyObject> hoHintScenario;
    reference_ptr<CHierarchyObject> itemHintScenario;
    reference_ptr<CHierarchyObject> itemInInventoryHintScenario;
    reference_ptr<CHierarchyObject> activeElementHintScenario;
    reference_ptr<CHierarchyObject> hoSwitcherHintScenario;
    reference_ptr<CHierarchyObject> minigameSwitcherHintScenario;
    reference_ptr<CHierarchyObject> locationSwitcherHintScenario;
    reference_ptr<CHierarchyObject> flyToLocationSwitcherScenario;
    reference_ptr<CHierarchyObject> zoomSwitcherHintScenario;
    reference_ptr<CHierarchyObject> glimmeringScenario;
    bool floatingHintEffect = false;
    // Screen units a second, and the shortest flight in seconds.
    float floatingHintEffectSpeed = 100.0f;
    float floatingHintEffectMinTime = 1.0f;
    float commentShowTime = 8.0f;
};

} // namespace Velto
