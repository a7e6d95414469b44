#pragma once
// CForwarder: one timed animation of a 2D object that a minigame feeds with the frame time
// (the minigame's forwarder list). It holds its object weakly, so a deleted piece never stays
// alive because of an animation. The concrete forwarders fade (CSimpleFader), turn (CRotator)
// and walk an object along paths (CPathWalker over CPath segments).
#include "core/math_types.h"

#include <list>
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
    // Puts the target where the animation ends, leaving the animation where it is (for a save).
    virtual void PoseAtEnd() {}

    float GetDelay() const { return delay_; }
    void SetDelay(float seconds) { delay_ = seconds; }
    std::shared_ptr<CHierarchyObject2D> GetTarget() const { return target_.lock(); }
    void SetTarget(const std::shared_ptr<CHierarchyObject2D>& target) { target_ = target; }

    // One frame of the minigame's feeding: a pending delay counts down first and only the
    // part of the frame beyond it steps; a delay that ends exactly with the frame waits for
    // the next one.
    void Feed(float seconds);

private:
    float delay_ = 0.0f;
    std::weak_ptr<CHierarchyObject2D> target_;
};

// Fades the target's alpha in or out over a duration; a finished fade-out hides it.
class CSimpleFader final : public CForwarder {
public:
    CSimpleFader(const std::shared_ptr<CHierarchyObject2D>& target, bool fadeIn, float duration);
    void Complete() override;
    bool IsDone() const override;
    void Step(float seconds) override;
    // Only the alpha: the hide of a finished fade-out is the fade's own.
    void PoseAtEnd() override;

private:
    bool fadeIn_;
    float elapsed_ = 0.0f;
    float duration_;
};

// Turns the target's absolute rotation by a relative angle at a constant speed.
class CRotator final : public CForwarder {
public:
    // A duration of exactly 0 turns within one short step.
    CRotator(const std::shared_ptr<CHierarchyObject2D>& target, float angle, float duration);
    void Complete() override;
    bool IsDone() const override;
    void Step(float seconds) override;
    void PoseAtEnd() override;
    float GetEndAngle() const { return endAngle_; }
    float GetSpeed() const { return speed_; }

private:
    float endAngle_ = 0.0f;
    float speed_ = 0.0f;
};

// One timed segment of a walk: an offset from its start at each moment.
class CPath {
public:
    virtual ~CPath() = default;
    virtual vec2 PositionAt(float seconds) const = 0;
    virtual float Duration() const = 0;
    virtual std::shared_ptr<CPath> Clone() const = 0;
    // The move between two moments, both clamped to the path's end.
    vec2 Delta(float from, float to) const;
};

// A straight line walked at constant speed.
class CLinePath final : public CPath {
public:
    CLinePath(float duration, const vec2& offset);
    vec2 PositionAt(float seconds) const override;
    float Duration() const override;
    std::shared_ptr<CPath> Clone() const override { return std::make_shared<CLinePath>(*this); }

private:
    vec2 velocity_{};
    float length_ = 0.0f;
};

// Moves its target along its segments in turn, by differences only, so other moves of the
// piece during the walk add up with it.
class CPathWalker final : public CForwarder {
public:
    explicit CPathWalker(const std::shared_ptr<CHierarchyObject2D>& target);
    // A path of duration 0 adds nothing.
    void AddSegment(const std::shared_ptr<CPath>& path);
    void Complete() override;
    bool IsDone() const override { return segments_.empty(); }
    void Step(float seconds) override;
    void PoseAtEnd() override;
    // Where the remaining moves leave the target if nothing else moves it; (0, 0) without one.
    vec2 GetEndPositionAbsolute() const;
    vec2 GetEndPosition() const;

private:
    vec2 RemainingFrom(const vec2& start) const;

    std::list<std::shared_ptr<CPath>> segments_;
    float segmentTime_ = 0.0f;
};

} // namespace Velto
