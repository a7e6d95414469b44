#pragma once
// CHintPresenter: what shows a found hint to the player, held by the hint system by value; its
// settings are edited as the hint system's properties. An effect is a template (a scenario
// whose track 0 moves an object, or a particle effect) cloned under a parent, placed on its
// target, optionally flown from a start to the target, kept on moving targets while it runs,
// started late when effects are chained, and faded or stopped at once when the hint is
// cancelled. Clones belong to their parents: every list holds weak pointers only, so an effect
// that deleted itself drops out on the next update.
#include "core/math_types.h"
#include "game/hud/pa_hint_logic.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject;
class CHierarchyObject2D;
class CKey;
class CScenario;
class CTrack;

class CHintPresenter {
public:
    static constexpr const char* kTempParentName = "HintTempObjectsParent";
    static constexpr float kCancelFadeSeconds = 0.7f;
    static constexpr float kCameraSeconds = 0.25f;

    // The hierarchy object whose comments these are (the hint system); held weakly.
    void SetOwner(const std::shared_ptr<CHierarchyObject>& owner) { owner_ = owner; }

    // Shows the path's last step, starting at the marker when there is one.
    void PresentHint(const HintPath& path, const std::shared_ptr<CHierarchyObject2D>& marker);
    // A chain of "AE hint scenario" effects through the points, and through the objects.
    void ShowAtPoints(const std::vector<vec2>& points);
    void ShowAtObjects(const std::vector<std::shared_ptr<CHierarchyObject>>& objects);
    void CancelEffects();
    // The "Glimmering scenario" beside the object, under its own parent: no cancel stops it.
    // A scenario's copy is kept once it has played, out of saves, and played again beside
    // the next object: a glimmer every few seconds makes no copy after the first.
    void GlimmerObject(const std::shared_ptr<CHierarchyObject>& object);
    // The kept copy; empty before the first glimmer of a scenario.
    std::shared_ptr<CScenario> GetKeptGlimmer() const { return keptGlimmer_.lock(); }

    // The parent of every floating effect, made once under the HUD's parent; empty without a HUD.
    std::shared_ptr<CHierarchyObject> GetTempObjectsParent();
    // The started clone; empty when the template plays nothing. No parent: the temporary one.
    std::shared_ptr<CHierarchyObject> PlayEffectOn(const reference_ptr<CHierarchyObject>& effectTemplate,
                                                   const std::shared_ptr<CHierarchyObject>& target,
                                                   const std::shared_ptr<CHierarchyObject>& parent = nullptr);
    // Seconds from now until the effect reaches its target; 0 when it does not fly.
    float ShowEffect(const reference_ptr<CHierarchyObject>& effectTemplate,
                     const std::shared_ptr<CHierarchyObject>& target, const std::shared_ptr<CHierarchyObject>& start,
                     const vec2& endPoint, const vec2& startPoint, bool useAuthoredStart, float delay,
                     bool addHudPosition);
    float ShowEffect(const reference_ptr<CHierarchyObject>& effectTemplate,
                     const std::shared_ptr<CHierarchyObject>& target, const std::shared_ptr<CHierarchyObject>& start,
                     float delay) {
        return ShowEffect(effectTemplate, target, start, {}, {}, true, delay, true);
    }
    void StartOrDelay(const std::shared_ptr<CScenario>& scenario, float delay);

    // Every frame, in this order.
    void UpdateFollow();
    void UpdatePending(float seconds);
    bool HasPendingStarts() const { return !pending_.empty(); }
    std::size_t GetCancelledEffectCount() const { return cancelled_.size(); }
    // The object the last shown hint points at; empty without one.
    std::shared_ptr<CHierarchyObject> GetLastTarget() const { return lastTarget_.lock(); }

    std::size_t GetFollowedKeyCount() const { return followedKeys_.size(); }
    std::size_t GetFollowedEffectCount() const { return followedEffects_.size(); }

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

private:
    // By index: a saved hierarchy keeps its keys in a compact store, without key objects.
    struct SFollowedKey {
        std::uint32_t index = 0;
        std::weak_ptr<CTrack> track;
        std::weak_ptr<CHierarchyObject> target;
    };
    struct SFollowedEffect {
        std::weak_ptr<CScenario> scenario;
        std::weak_ptr<CHierarchyObject> target;
        std::weak_ptr<CHierarchyObject2D> animated;
    };
    struct SPendingStart {
        std::weak_ptr<CScenario> scenario;
        float secondsLeft = 0.0f;
    };
    struct SCancelledEffect {
        std::weak_ptr<CScenario> scenario;
        float secondsLeft = 0.0f;
    };

    std::shared_ptr<CHierarchyObject> PlayScenarioOn(const std::shared_ptr<CScenario>& effectTemplate,
                                                     const std::shared_ptr<CHierarchyObject>& target,
                                                     const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CHierarchyObject> PlayParticleOn(const std::shared_ptr<CHierarchyObject>& effectTemplate,
                                                     const std::shared_ptr<CHierarchyObject>& target,
                                                     const std::shared_ptr<CHierarchyObject>& parent);
    // The kept copy moved under the parent and started on the target; false when there is
    // none that can play there (a copy of another template or hierarchy is dropped).
    bool ReplayKeptGlimmer(const std::shared_ptr<CHierarchyObject>& target,
                           const std::shared_ptr<CHierarchyObject>& parent);
    void DropKeptGlimmer();
    void ShowSwitcherHint(const std::shared_ptr<CHierarchyObject>& switcher,
                          const std::shared_ptr<CHierarchyObject>& marker);
    void ShowPathComment(const HintPath& path);
    void Comment(const std::string& text);
    void CameraStep(const std::shared_ptr<CHierarchyObject>& a, const std::shared_ptr<CHierarchyObject>& b);

    std::weak_ptr<CHierarchyObject> owner_;
    std::weak_ptr<CHierarchyObject> lastTarget_;
    std::vector<SFollowedKey> followedKeys_;
    std::vector<SFollowedEffect> followedEffects_;
    std::vector<SPendingStart> pending_;
    // Effects stopped by a cancel: a stopped scenario never reaches its end to delete itself,
    // so each goes once its widgets have faded out.
    std::vector<SCancelledEffect> cancelled_;
    std::weak_ptr<CHierarchyObject> tempParent_;
    std::weak_ptr<CScenario> keptGlimmer_;
    std::weak_ptr<CHierarchyObject> keptGlimmerTemplate_;
};

} // namespace Velto
