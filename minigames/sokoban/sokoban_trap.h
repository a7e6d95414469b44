#pragma once
// CSokobanTrap: a piece that watches a field of squares around it ("Trap Layout"). A movable
// piece stepping into the field triggers it; when the player's walk has ended it attacks along
// the row or column of the square that triggered it and hits the first blocking piece on that
// line, after an optional particle effect has flown there. A hit piece hears "OnAttacked" and
// is deactivated unless it is immune.
#include "minigames/sokoban/sokoban_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CParticleEffect2D;
class CSokobanCell;
struct SEventCallInfo;

class CSokobanTrap : public CSokobanObject {
public:
    CSokobanTrap();
    ~CSokobanTrap() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // A game saved while an attack flew keeps its spark under the trap; no flight survives the
    // load, so the first update after it retires the spark.
    void OnLoaded() override;
    void Update(float seconds) override;
    void Destroy() override;
    std::int32_t GetKind() const override { return kTrap; }
    void SetUp() override;

    virtual void Attack();
    virtual bool IsAttacking() const { return attacksInFlight_ > 0; }

    void ReloadTrapLayout();
    // Whether the square lies in the field, seen from the trap's current square; the trap's own
    // activity is its callers' concern.
    bool CoversCell(std::int32_t column, std::int32_t row) const;
    // False where CoversCell is sure to be: the square lies outside the field's box.
    bool FieldBoxHolds(std::int32_t column, std::int32_t row) const {
        const std::int64_t dc = static_cast<std::int64_t>(column) - GetColumn();
        const std::int64_t dr = static_cast<std::int64_t>(row) - GetRow();
        return dc >= influenceLow_.first && dc <= influenceHigh_.first && dr >= influenceLow_.second &&
               dr <= influenceHigh_.second;
    }
    void Trigger(const std::shared_ptr<CSokobanCell>& cell);
    void EndTrigger();
    void ScarePlayer();
    // A clone's flight ended; only the clones this trap made count.
    void OnAttactEffectFlightEnd(const SEventCallInfo& info);

    bool IsTriggered() const { return triggered_; }
    const std::shared_ptr<CSokobanCell>& GetTriggerCell() const { return triggerCell_; }
    const std::shared_ptr<CSokobanObject>& GetAttackTarget() const { return attackTarget_; }
    const std::vector<SokobanOffset>& GetInfluenceCells() const { return influenceCells_; }
    float GetAttackSpeed() const { return attackSpeed_; }
    std::int32_t GetAttacksInFlight() const { return attacksInFlight_; }

private:
    void Hit();

    std::string trapLayout_;
    bool triggered_ = false;
    std::vector<SokobanOffset> influenceCells_;
    // The box around the field's squares (low above high when there are none).
    SokobanOffset influenceLow_{1, 1};
    SokobanOffset influenceHigh_{0, 0};
    reference_ptr<CParticleEffect2D> attackEffect_;
    float attackSpeed_ = 1.0f;
    std::int32_t attacksInFlight_ = 0;
    std::shared_ptr<CSokobanCell> triggerCell_;
    std::shared_ptr<CSokobanObject> attackTarget_;
    // The clones in the air, so a stray sender cannot land an attack or remove an object.
    std::vector<std::weak_ptr<CParticleEffect2D>> clones_;
    bool retireLoadedSparks_ = false;
};

} // namespace Velto
