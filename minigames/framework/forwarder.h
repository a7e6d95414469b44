#pragma once
// CForwarder: one timed animation of a 2D object that a minigame feeds with the frame time
// (the minigame's forwarder list). It holds its object weakly, so a deleted piece never stays
// alive because of an animation. The concrete forwarders (faders, rotators, path walkers)
// derive from it.
#include <memory>

namespace Velto {

class CHierarchyObject2D;

class CForwarder {
public:
    virtual ~CForwarder() = default;
    // Jumps to the end state at once.
    virtual void Complete() = 0;
    virtual bool IsDone() const = 0;
    virtual void Detach() { target_.reset(); }
    virtual void Step(float seconds) = 0;

    float GetDelay() const { return delay_; }
    void SetDelay(float seconds) { delay_ = seconds; }
    std::shared_ptr<CHierarchyObject2D> GetTarget() const { return target_.lock(); }
    void SetTarget(const std::shared_ptr<CHierarchyObject2D>& target) { target_ = target; }

    // One frame of the minigame's feeding: a pending delay counts down first and only the
    // part of the frame beyond it steps; a delay that ends exactly with the frame steps by 0.
    void Feed(float seconds);

private:
    float delay_ = 0.0f;
    std::weak_ptr<CHierarchyObject2D> target_;
};

} // namespace Velto
