/*
 * Advances timed animations of 2D objects: fades, rotations and walks along paths. Feed uses up
 * the start delay, then hands the frame time to the subclass's Step, which changes the target
 * directly. Complete jumps to the end and finishes the animation, while PoseAtEnd writes the end
 * state and leaves the stored progress alone. A fader or rotator without a target counts as done.
 */
#include "minigames/framework/forwarder.h"

#include "hierarchy/hierarchy_object_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velto {

void CForwarder::Feed(float seconds) {
    if (delay_ <= 0.0f) {
        Step(seconds);
        return;
    }
    const float before = delay_;
    delay_ -= seconds;
    if (delay_ >= 0.0f)
        return;
    // The part of the frame beyond the delay still counts: with 0.2 left and a frame of 0.5, Step
    // gets 0.3.
    delay_ = 0.0f;
    Step(seconds - before);
}

// Fader.

CSimpleFader::CSimpleFader(const std::shared_ptr<CHierarchyObject2D>& target, bool fadeIn, float duration)
    : fadeIn_(fadeIn), duration_(duration) {
    SetTarget(target);
}

void CSimpleFader::Step(float seconds) {
    elapsed_ += seconds;
    // A duration of 0 or less goes straight to the end instead of dividing by it.
    const float t = duration_ > 0.0f ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
    const float alpha = fadeIn_ ? t : 1.0f - t;
    if (const auto target = GetTarget()) {
        color value = target->GetColor();
        value.a = alpha;
        target->SetColor(value);
        if (!fadeIn_ && alpha <= 0.0f)
            target->Hide();
    }
}

bool CSimpleFader::IsDone() const { return !GetTarget() || elapsed_ >= duration_; }

void CSimpleFader::PoseAtEnd() {
    if (const auto target = GetTarget()) {
        color value = target->GetColor();
        value.a = fadeIn_ ? 1.0f : 0.0f;
        target->SetColor(value);
    }
}

void CSimpleFader::Complete() {
    // Equal non-zero values put t at 1 whatever the real duration was, so a step of 0 writes the
    // final alpha and hides a faded-out target.
    elapsed_ = 1.0f;
    duration_ = 1.0f;
    Step(0.0f);
}

// Rotator.

CRotator::CRotator(const std::shared_ptr<CHierarchyObject2D>& target, float angle, float duration) {
    // Avoids a division by zero: an angle of 90 then turns at 9000 per second.
    if (duration == 0.0f)
        duration = 0.01f;
    speed_ = angle / duration;
    if (target) {
        SetTarget(target);
        endAngle_ = target->GetRotationAbsolute() + angle;
    }
}

bool CRotator::IsDone() const {
    const auto target = GetTarget();
    if (!target)
        return true;
    const float rotation = target->GetRotationAbsolute();
    // The sign of the speed tells which side of the end angle is past it; an angle of 0 is done at
    // once.
    return (speed_ >= 0.0f && rotation >= endAngle_) || (speed_ <= 0.0f && rotation <= endAngle_);
}

void CRotator::Step(float seconds) {
    const auto target = GetTarget();
    if (!target || IsDone())
        return;
    target->SetRotationAbsolute(speed_ * seconds + target->GetRotationAbsolute());
    if (IsDone()) {
        // A long frame can overshoot, so the exact end angle is written.
        target->SetRotationAbsolute(endAngle_);
        Detach();
    }
}

void CRotator::PoseAtEnd() {
    if (const auto target = GetTarget(); target && !IsDone())
        target->SetRotationAbsolute(endAngle_);
}

void CRotator::Complete() {
    if (const auto target = GetTarget())
        target->SetRotationAbsolute(endAngle_);
    Detach();
}

// Paths.

vec2 CPath::Delta(float from, float to) const {
    const float end = Duration();
    const vec2 a = PositionAt(std::min(from, end));
    const vec2 b = PositionAt(std::min(to, end));
    return {b.x - a.x, b.y - a.y};
}

CLinePath::CLinePath(float duration, const vec2& offset) : length_(offset.Length()) {
    vec2 direction;
    direction.SetNormalized(offset);
    // A duration of 0 or less gives no speed and so a path of no duration.
    const float speed = duration > 0.0f ? length_ / duration : 0.0f;
    velocity_ = {direction.x * speed, direction.y * speed};
}

vec2 CLinePath::PositionAt(float seconds) const { return {velocity_.x * seconds, velocity_.y * seconds}; }

// An offset of zero length gives no speed, hence a duration of 0, and AddSegment drops such a
// path.
float CLinePath::Duration() const {
    const float speed = velocity_.Length();
    return speed == 0.0f ? 0.0f : length_ / speed;
}

// Walker.

CPathWalker::CPathWalker(const std::shared_ptr<CHierarchyObject2D>& target) { SetTarget(target); }

void CPathWalker::AddSegment(const std::shared_ptr<CPath>& path) {
    if (path && path->Duration() != 0.0f)
        segments_.push_back(path);
}

void CPathWalker::Step(float seconds) {
    // One frame can span several segments: with two of 1 second each, a step of 1.5 walks the
    // first whole and half of the second.
    while (seconds > 0.0f && !segments_.empty()) {
        const CPath& segment = *segments_.front();
        const float remaining = segment.Duration() - segmentTime_;
        const float step = seconds > remaining ? remaining : seconds;
        if (const auto target = GetTarget())
            target->Move(segment.Delta(segmentTime_, segmentTime_ + step));
        segmentTime_ += step;
        // The small-step test drops a segment whose summed time rounding keeps just short of its
        // duration, so the loop cannot stall on it.
        if (segment.Duration() <= segmentTime_ || step < 0.0001f) {
            segments_.pop_front();
            segmentTime_ = 0.0f;
        }
        seconds -= step;
    }
}

void CPathWalker::Complete() { Step(std::numeric_limits<float>::max()); }

void CPathWalker::PoseAtEnd() {
    // Starting from zero yields just the offset still to go; the segments and their time stay as
    // they are.
    if (const auto target = GetTarget())
        target->Move(RemainingFrom(vec2{0.0f, 0.0f}));
}

vec2 CPathWalker::RemainingFrom(const vec2& start) const {
    vec2 end = start;
    // Only the front segment can be partly walked; later ones count from their start.
    float from = segmentTime_;
    for (const std::shared_ptr<CPath>& segment : segments_) {
        const vec2 delta = segment->Delta(from, segment->Duration());
        end.x += delta.x;
        end.y += delta.y;
        from = 0.0f;
    }
    return end;
}

vec2 CPathWalker::GetEndPositionAbsolute() const {
    const auto target = GetTarget();
    return target ? RemainingFrom(target->GetPositionAbsolute()) : vec2{};
}

vec2 CPathWalker::GetEndPosition() const {
    const auto target = GetTarget();
    return target ? RemainingFrom(target->GetPosition()) : vec2{};
}

} // namespace Velto
