#pragma once
// A small point-mass physics layer for scene panels: a CPhysicsObject2D panel is moved by
// the body under its "PhysicsBody" group, one explicit Euler step of 1/60 s per frame;
// CSpringJoint2D objects join two 2D objects and pull the bodies at their ends along the
// line between them. Bodies sleep at rest and wake on a force, a drag's end or a load.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/effects.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Velto {

class CPhysicsBody2D;
class CPhysicsBodyPoint2D;
class CSpringJoint2D;

// One component: x += v·dt, then v += a·dt. Inline: a board of falling objects steps each one
// a frame, where a call per component costs more than the sums.
inline void IntegrateEuler(float acceleration, float dt, float& position, float& velocity) {
    position = position + velocity * dt;
    velocity = velocity + acceleration * dt;
}

class CPhysicsObject2D : public CPanel, public IPhysicsObjectTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CPhysicsObject2D();
    ~CPhysicsObject2D() override;

    virtual void SetBody(const std::shared_ptr<CPhysicsBody2D>& body);
    virtual void AddJoint(const std::shared_ptr<CSpringJoint2D>& joint);
    virtual void AddForce(const vec2& force);
    virtual void AddConstantForce(const vec2& force);

    void ApplyImpulse(const vec2& impulse) override { AddForce(impulse); }

    void Update(float seconds) override;
    void OnLoaded() override;
    // The drag itself moves the panel; its end only wakes the body.
    void DragEnd(SDragGestureEventInfo& info) override;
    // Taps as any widget, and drags: the player pulls the panel about.
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    std::shared_ptr<CPhysicsBody2D> GetBody() const { return body_.lock(); }
    // The last update's step had nothing to move and the next has none: no body, or a point
    // body of this panel that sleeps (a body's wake walks its panel again).
    bool HasNothingToStep() const;

    // One step per frame, whatever the frame's length.
    static constexpr float kStep = 1.0f / 60.0f;

private:
    // The body while it lives; the frame's step reads it without taking a hold.
    CPhysicsBody2D* LiveBody() const { return body_.expired() ? nullptr : bodyRaw_; }

    std::weak_ptr<CPhysicsBody2D> body_;
    CPhysicsBody2D* bodyRaw_ = nullptr;
    // The body the step reaches without a lock, the point body it calls directly (null for
    // another kind), and the stamps they were found under (see CPhysicsBody2D::SpringsCurrent).
    CPhysicsBody2D* stepBody_ = nullptr;
    CPhysicsBodyPoint2D* pointBody_ = nullptr;
    std::uint64_t stepGeneration_ = 0;
    std::uint64_t stepStamp_ = 0;
};

class CPhysicsBody2D : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    CPhysicsBody2D();
    ~CPhysicsBody2D() override;

    // The base does nothing.
    virtual void Simulate(float step, float stepsPerSecond, float elapsed);
    virtual void AddJoint(const std::shared_ptr<CSpringJoint2D>& joint);
    // The panel it moves is walked again: an object may pass by its update while its body sleeps.
    virtual void Wake();
    virtual void AddForce(const vec2& force);
    virtual void AddConstantForce(const vec2& force);
    void OnLoaded() override;
    // The object's update steps the body; its own has nothing to do.
    void Update(float seconds) override;

    bool IsAwake() const { return awake_; }
    const std::vector<vec2>& GetOneShotForces() const { return oneShotForces_; }
    const std::vector<vec2>& GetConstantForces() const { return constantForces_; }
    std::shared_ptr<CHierarchyObject2D> GetPanel() const { return panel_.lock(); }

protected:
    // What the step reads of one live joint, made from the joint and its ends: the objects
    // whose positions are the ends (the joint itself for a missing one), whether each is the
    // body's panel, and the spring's numbers.
    struct SSpring {
        const CHierarchyObject2D* endA = nullptr;
        const CHierarchyObject2D* endB = nullptr;
        float k = 0.0f;
        float b = 0.0f;
        float x0 = 0.0f;
        bool aIsPanel = false;
        bool bIsPanel = false;
    };
    CHierarchyObject2D* LivePanel() const { return panel_.expired() ? nullptr : panelRaw_; }
    // The springs and the panel as the step reads them, made again when an object was
    // created or deleted anywhere (the GUID registry's generation) or a body, object or
    // joint changed (the physics stamp) since they were last made.
    bool SpringsCurrent() const;
    void RebuildSprings();

    std::weak_ptr<CHierarchyObject2D> panel_;
    CHierarchyObject2D* panelRaw_ = nullptr;
    std::vector<std::weak_ptr<CSpringJoint2D>> joints_;
    std::vector<SSpring> springs_;
    CHierarchyObject2D* springPanel_ = nullptr;
    std::uint64_t springGeneration_ = 0;
    std::uint64_t springStamp_ = 0;
    bool awake_ = false;
    // Summed into the next step, then emptied (the capacity stays).
    std::vector<vec2> oneShotForces_;
    std::vector<vec2> constantForces_;
};

class CPhysicsBodyPoint2D final : public CPhysicsBody2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CPhysicsBodyPoint2D();
    ~CPhysicsBodyPoint2D() override;

    void Simulate(float step, float, float) override { Step(step); }
    // The step itself, called by the object without the virtual call.
    void Step(float step);
    void Update(float seconds) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // Loads do not notify, so the inverse mass is worked out here too.
    void OnLoaded() override;

    float GetInverseMass() const { return inverseMass_; }

    // Units per second, absolute.
    vec2 velocity{0.0f, 0.0f};
    float mass = 1.0f;

private:
    void UpdateInverseMass();

    float inverseMass_ = 1.0f;
};

class CSpringJoint2D final : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CSpringJoint2D();
    ~CSpringJoint2D() override;

    void OnLoaded() override;
    // The bodies keep the joint's numbers and ends: a field set anew has them made again.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // End B's absolute position minus end A's; a missing end is the joint's own position.
    vec2 GetDelta() const;
    // Along the direction to the other end: k·w·(d − x0) − b·u, so a stretched spring
    // shortens, a compressed one lengthens, and the speed along it is damped.
    float GetAcceleration(float inverseMass, float speed) const;
    // One end's live object: the reference's target while it stays the one resolved last,
    // else resolved afresh; null when missing or not a 2D object.
    const CHierarchyObject2D* EndObject(int end) const { return ends_[end].Get(end == 0 ? nodeA : nodeB); }

    float k = 2.0f;
    float b = 1.0f;
    float x0 = 0.0f;
    bool initRestFromPosition = true;
    bool initialized = false;
    reference_ptr<CHierarchyObject2D> nodeA;
    reference_ptr<CHierarchyObject2D> nodeB;

private:
    vec2 EndPosition(const reference_ptr<CHierarchyObject2D>& end) const;

    mutable CLiveReference<CHierarchyObject2D> ends_[2];
};

} // namespace Velto
