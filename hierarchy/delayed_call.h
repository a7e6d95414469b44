#pragma once
// A call of a hierarchy object's function to run later, and the queue the
// project keeps for such calls. The record holds its target, so the target
// lives until the call has run.
#include <functional>
#include <memory>

namespace Velto {

class CHierarchyObject;

class CDelayedCall {
public:
    CDelayedCall(std::shared_ptr<CHierarchyObject> target, std::function<void()> call);

    // A negative delay keeps the record without one: the queue applies its default.
    void SetDelay(float seconds);
    bool HasDelay() const { return hasDelay_; }
    float GetDelay() const { return delay_; }
    const std::shared_ptr<CHierarchyObject>& GetTarget() const { return target_; }

    void Run() const;

private:
    std::shared_ptr<CHierarchyObject> target_;
    std::function<void()> call_;
    float delay_ = 0.0f;
    bool hasDelay_ = false;
};

// The project's delayed-call queue (first in, first out; run from the
// project's update).
class IDelayedCallQueue {
public:
    virtual ~IDelayedCallQueue() = default;
    // Ignored while the queue is disabled.
    virtual void Add(const std::shared_ptr<CDelayedCall>& call) = 0;
};

} // namespace Velto
