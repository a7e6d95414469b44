#pragma once
// CMMHOPickItem: a hidden-object pick item standing on a generation tile of the match-many
// board. It never falls and never forms a group of its own, but goes with a group or a blast
// that reaches it; then one item still to find in the hidden-object instance is found and the
// item's "PickUp scenario" flies from the board to that item's list entry. While it stands it
// walls itself in with barricades every few seconds.
#include "minigames/matchmany/mm_object.h"
#include "minigames/matchmany/mm_tile.h"

namespace Velto {

class CParticleEffect2D;

class CMMHOPickItem : public CMMObject, public IMMBarricadeBuilder {
public:
    CMMHOPickItem();
    ~CMMHOPickItem() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    // Finds an item only the first time the countdown really starts: a group and a blast
    // reaching it in the same turn find one item, not two.
    void StartDestruction(float delay) override;
    // The barricades around its tile now, and the timer drawn afresh.
    void BuildBarricadesNow() override;

    float GetTimeBetweenBarricades() const { return timeBetweenBarricades_; }
    float GetBarricadeTimer() const { return barricadeTimer_; }
    bool HasCollected() const { return collected_; }
    std::shared_ptr<CParticleEffect2D> GetBarricadeEffect() const;
    std::shared_ptr<CScenario> GetPickUpScenario() const;

    // The first (start) or last (end) 2D value of the scenario's first track: its first or
    // last 2D action and its first or last key that takes a 2D value.
    static void SetScenarioStartPoint(const std::shared_ptr<CScenario>& scenario, const vec2& point);
    static void SetScenarioEndPoint(const std::shared_ptr<CScenario>& scenario, const vec2& point);

private:
    // Nothing of its own while the board is missing, not ready or frozen.
    bool IsFrozen() const;
    void DrawBarricadeTimer();

    float timeBetweenBarricades_ = 5.0f;
    reference_ptr<CParticleEffect2D> barricadeEffect_;
    reference_ptr<CScenario> pickUpScenario_;
    float barricadeTimer_ = 0.0f;
    bool collected_ = false;
};

} // namespace Velto
