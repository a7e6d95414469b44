#pragma once
// CObjectFlightAction: moves one 2D object in a straight line at a constant speed to a
// position or to another object, after an optional delay; then fires "OnFinished" and, when
// asked, destroys itself. Movable panels own one as a child while they glide to a place.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CObjectFlightAction : public CHierarchyObject {
public:
    CObjectFlightAction();
    ~CObjectFlightAction() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The object stays where it is and nothing fires.
    virtual void Stop() { flying_ = false; }
    // Asks the hierarchy to destroy this action.
    virtual void KillSelf();
    // False does nothing; true starts from the target's current place.
    virtual void StartFlight(bool start);
    virtual void Start() { StartFlight(true); }
    virtual void SetTargetObject(const std::shared_ptr<CHierarchyObject2D>& object) { target_ = object; }
    virtual void SetDestinationObject(const std::shared_ptr<CHierarchyObject2D>& object) { destination_ = object; }
    virtual void SetDestinationPos(const vec2& position) { destinationPos_ = position; }
    virtual void SetDestroyOnFinish(bool destroy) { destroyOnFinish_ = destroy; }
    virtual void SetDestinationShift(const vec2& shift) { destinationShift_ = shift; }
    virtual void SetFlightSpeed(float unitsPerSecond) { speed_ = unitsPerSecond; }
    virtual void SetAbsoluteMode(bool absolute) { absolute_ = absolute; }

    // Places the target exactly on the goal, fires "OnFinished"; only while flying.
    void Finish();
    // "Destination Pos" follows the destination object when it resolves.
    void UpdateDestination();

    bool IsFlying() const { return flying_; }
    const vec2& GetDestinationPos() const { return destinationPos_; }
    float GetFlightSpeed() const { return speed_; }
    bool IsAbsoluteMode() const { return absolute_; }
    bool DestroysOnFinish() const { return destroyOnFinish_; }

    void Update(float seconds) override;
    bool IsAnimating() const override { return flying_; }
    using CHierarchyObject::IsAnimating;
    void StopAnimations() override;

private:
    vec2 PositionOf(const CHierarchyObject2D& object) const;
    void Place(CHierarchyObject2D& object, const vec2& position) const;

    reference_ptr<CHierarchyObject2D> target_;
    reference_ptr<CHierarchyObject2D> destination_;
    // What the two references resolve to, read every frame of a flight without a counted lock.
    CLiveReference<CHierarchyObject2D> liveTarget_;
    CLiveReference<CHierarchyObject2D> liveDestination_;
    vec2 destinationPos_{};
    vec2 destinationShift_{};
    bool destroyOnFinish_ = false;
    float speed_ = 100.0f;
    float delay_ = 0.0f;
    bool absolute_ = true;
    bool flying_ = false;
    vec2 currentPos_{};
    float delayLeft_ = 0.0f;
};

} // namespace Velto
