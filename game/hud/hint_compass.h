#pragma once
// CHintCompass: a HUD panel whose arrow turns towards the target of each shown hint at a set
// speed, holds still for a while, then trembles about that direction until the next hint.
#include "core/math_types.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>

namespace Velto {

struct SHintData;

class CHintCompass : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CHintCompass();
    ~CHintCompass() override;

    void Update(float seconds) override;
    // The arrow turns towards the absolute position.
    virtual void SetTarget(const vec2& position);
    // Towards the object the step names; kinds without one leave the arrow where it is.
    virtual void PointAtHint(const std::shared_ptr<SHintData>& step);

    std::shared_ptr<CPanel> GetArrow() const { return arrowPanel.Lock(); }
    float GetTurnAngle() const { return turnAngle_; }
    float GetTurnDuration() const { return turnDuration_; }
    bool IsTurning() const { return elapsed_ < turnDuration_; }

    reference_ptr<CPanel> arrowPanel;
    // Full turns a second.
    float rotationSpeed = 0.2f;
    // Seconds; negative holds still for good.
    float standStillTime = 1.0f;
    // Radians a second.
    float clockwiseTremble = 1.0f;
    float counterclockwiseTremble = 1.0f;

private:
    float startAngle_ = 0.0f;
    float turnAngle_ = 0.0f;
    float elapsed_ = 0.0f;
    float turnDuration_ = 0.0f;
    float standStillLeft_ = 0.0f;
    // Idle until the first target: an arrow that points nowhere has nothing to tremble about.
    bool targeted_ = false;
};

} // namespace Velto
